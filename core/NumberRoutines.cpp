#include "core/NumberRoutines.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// Blanks and control characters at both ends.
QString trimmedForNumber(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

// Reads "[sign]digits", "[sign]$hex" or "[sign]0xhex". Hexadecimal forms fill the
// whole width, as colour and mask values do ("$FFFFFFFF" is -1 as a 32-bit number).
template <typename Int> bool parseInteger(const QString &raw, Int &result)
{
    using Unsigned = std::make_unsigned_t<Int>;
    QString text = trimmedForNumber(raw);
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.at(0) == QLatin1Char('-');
        text.remove(0, 1);
    }
    bool ok = false;
    if (text.startsWith(QLatin1Char('$')) ||
        text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = text.mid(text.startsWith(QLatin1Char('$')) ? 1 : 2);
        if (digits.isEmpty() || digits.startsWith(QLatin1Char('+')) ||
            digits.startsWith(QLatin1Char('-')))
            return false;
        const qulonglong value = digits.toULongLong(&ok, 16);
        if (!ok || value > std::numeric_limits<Unsigned>::max())
            return false;
        const Int asSigned = static_cast<Int>(static_cast<Unsigned>(value));
        result =
            negative ? static_cast<Int>(Unsigned(0) - static_cast<Unsigned>(asSigned)) : asSigned;
        return true;
    }
    if (text.isEmpty() || !text.at(0).isDigit())
        return false;
    const qlonglong value = (negative ? QStringLiteral("-") + text : text).toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
        return false;
    result = static_cast<Int>(value);
    return true;
}

} // namespace

double StrToFloatAnySep(const QString &text)
{
    QString normalised = text;
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(normalised.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        throw ConversionError("'" + text.toStdString() + "' is not a valid floating point value");
    return value;
}

double StrToFloatSafe(const QString &text, double defaultValue)
{
    try {
        return StrToFloatAnySep(trimmedForNumber(text));
    } catch (const ConversionError &) {
        return defaultValue;
    }
}

int StrToIntSafe(const QString &text, int defaultValue)
{
    int value = 0;
    return parseInteger(text, value) ? value : defaultValue;
}

qint64 StrToInt64Safe(const QString &text, qint64 defaultValue)
{
    qint64 value = 0;
    return parseInteger(text, value) ? value : defaultValue;
}

QString FloatToStrDot(double value)
{
    // Whole numbers, the most common values, without the general conversion; the same
    // text (no exponent below 1e15, "-0" for minus zero).
    if (std::abs(value) < 1e15 && value == std::trunc(value) && !(value == 0 && std::signbit(value)))
        return QString::number(qint64(value));
    // QString::number never uses the user's locale.
    return QString::number(value, 'g', 15);
}
