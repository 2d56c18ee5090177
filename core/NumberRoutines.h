#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

// Locale-free number routines: gateway and option values use "." whatever the
// user's locale. The ...Safe routines never throw; they return the default.

struct ConversionError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Every "," becomes "."; then the text is read with "." as decimal separator
// (surrounding spaces and an exponent allowed). Throws ConversionError on bad text.
double StrToFloatAnySep(const QString &text);
double StrToFloatSafe(const QString &text, double defaultValue);
// Decimal with optional sign; "$1F" and "0x1F" hexadecimal forms accepted.
int StrToIntSafe(const QString &text, int defaultValue);
qint64 StrToInt64Safe(const QString &text, qint64 defaultValue);
// A gateway component id (an energy-manager element, a component a row is bound to): an
// unsigned 64-bit decimal number with every digit read, blanks at both ends allowed; none for
// any other text (empty, a sign, a fraction, more than 2^64 - 1).
std::optional<quint64> ComponentIdOf(QStringView text);
// Up to 15 significant digits, always with "." (21.5 gives "21.5", 100 gives "100").
QString FloatToStrDot(double value);
