#include "core/NumberRoutines.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>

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

// The plain decimals that gateways send ("21", "-3.5", "2,5"), read without the locale's
// parser: digits, at most one separator with digits on both sides, no leading zeros, at
// most 15 digits in all. The digits as a whole number and the power of ten of the
// decimals are then exact doubles, so their quotient is the correctly rounded value, the
// one the full conversion gives. nullopt for every other text (and for "-0").
std::optional<double> plainDecimal(QStringView text)
{
    constexpr int maxDigits = 15;
    constexpr double powersOfTen[maxDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text = text.sliced(1);
    qint64 whole = 0;
    int digits = 0;
    int decimals = -1; // no separator yet
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            if (++digits > maxDigits)
                return std::nullopt;
            whole = whole * 10 + (u - u'0');
            if (decimals >= 0)
                ++decimals;
        } else if ((u == u'.' || u == u',') && decimals < 0 && digits > 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    const qsizetype intDigits = decimals < 0 ? digits : digits - decimals;
    if (digits == 0 || decimals == 0 || (intDigits > 1 && text.front() == QLatin1Char('0')) ||
        (negative && whole == 0))
        return std::nullopt;
    const double magnitude =
        decimals > 0 ? double(whole) / powersOfTen[decimals] : double(whole);
    return negative ? -magnitude : magnitude;
}

} // namespace

double StrToFloatAnySep(const QString &text)
{
    if (const std::optional<double> plain = plainDecimal(text))
        return *plain;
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

std::optional<quint64> ComponentIdOf(QStringView text)
{
    while (!text.isEmpty() && text.front().unicode() <= ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back().unicode() <= ' ')
        text.chop(1);
    if (text.isEmpty())
        return std::nullopt;
    quint64 id = 0;
    for (const QChar c : text) {
        const unsigned digit = c.unicode() - '0';
        constexpr quint64 largest = std::numeric_limits<quint64>::max();
        if (digit > 9 || id > (largest - digit) / 10)
            return std::nullopt;
        id = id * 10 + digit;
    }
    return id;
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
