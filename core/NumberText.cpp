#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace {

constexpr int significantDigits = 8;
// Room for 17 digits and for up to 9 before and 15 after the separator.
constexpr int maxDigits = 32;

// A decimal number as its digits d0 d1 d2 ... and the power of ten of d0.
struct Digits
{
    char digits[maxDigits];
    int count = 0;
    int exponent = 0;

    std::string_view view() const { return {digits, std::size_t(count)}; }
};

Digits exactDigits(double magnitude)
{
    // 17 significant digits tell every double apart; to_chars rounds them correctly.
    char e[32];
    const std::to_chars_result written =
        std::to_chars(std::begin(e), std::end(e), magnitude, std::chars_format::scientific, 16);
    Digits d;
    const char *c = e;
    for (; c < written.ptr && *c != 'e'; ++c) {
        if (*c != '.')
            d.digits[d.count++] = *c;
    }
    c += c[1] == '+' ? 2 : 1;
    std::from_chars(c, written.ptr, d.exponent);
    return d;
}

// Keeps the first keep digits, halves away from zero; keep below 0 leaves nothing (zero).
void roundTo(Digits &d, int keep)
{
    if (keep >= d.count) {
        std::fill(d.digits + d.count, d.digits + keep, '0');
        d.count = keep;
        return;
    }
    if (keep < 0) {
        d.digits[0] = '0';
        d.count = 1;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (!up)
        return;
    int i = keep - 1;
    for (; i >= 0 && d.digits[i] == '9'; --i)
        d.digits[i] = '0';
    if (i >= 0) {
        ++d.digits[i];
        return;
    }
    // All nines: a one before the zeros, the same count of digits (kept nothing: the one).
    std::copy_backward(d.digits, d.digits + std::max(d.count - 1, 0), d.digits + d.count);
    d.digits[0] = '1';
    d.count = std::max(d.count, 1);
    ++d.exponent;
}

bool allZero(std::string_view digits)
{
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// The digits in powers of ten, without the zeros at the end of the mantissa.
QString scientific(const Digits &d, bool negative, const QString &point)
{
    std::string_view mantissa = d.view().substr(0, significantDigits);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.remove_suffix(1);
    QString text = negative ? QStringLiteral("-") : QString();
    text += QLatin1Char(mantissa[0]);
    if (mantissa.size() > 1)
        text += point + QLatin1String(mantissa.data() + 1, qsizetype(mantissa.size()) - 1);
    return text + QStringLiteral("E+") + QString::number(d.exponent);
}

} // namespace

QString formatValueNumber(double value, int decimals, const QString &decimalPoint)
{
    if (!std::isfinite(value))
        return {};
    decimals = std::clamp(decimals, 0, 15);
    const bool negative = std::signbit(value);
    Digits d = exactDigits(std::fabs(value));
    if (allZero(d.view()))
        d.exponent = 0;
    roundTo(d, significantDigits);
    if (d.exponent + 1 > significantDigits)
        return scientific(d, negative, decimalPoint);
    // Every digit from the first before the separator to the last after it.
    const int intDigits = d.exponent + 1;
    roundTo(d, intDigits + decimals);
    const int shownInt = std::max(d.exponent + 1, 1);
    char all[maxDigits];
    int shown = 0;
    for (int power = shownInt - 1; power >= -decimals; --power) {
        const int index = d.exponent - power;
        all[shown++] = index >= 0 && index < d.count ? d.digits[index] : '0';
    }
    QString text;
    text.reserve(shown + decimalPoint.size() + 1);
    if (negative && !allZero({all, std::size_t(shown)}))
        text += QLatin1Char('-');
    text += QLatin1String(all, shownInt);
    if (decimals > 0) {
        text += decimalPoint;
        text += QLatin1String(all + shownInt, shown - shownInt);
    }
    return text;
}

QStringList numberForms(double value, int decimals, const QString &decimalPoint)
{
    QStringList forms;
    const auto add = [&forms](const QString &form) {
        if (!form.isEmpty() && (forms.isEmpty() || form.size() < forms.last().size()))
            forms << form;
    };
    for (int shown = std::clamp(decimals, 0, 15); shown >= 0; --shown)
        add(formatValueNumber(value, shown, decimalPoint));
    if (forms.isEmpty() || std::fabs(value) < 10)
        return forms;
    const Digits exact = exactDigits(std::fabs(value));
    for (int kept = significantDigits - 1; kept >= 1; --kept) {
        Digits d = exact;
        roundTo(d, kept);
        add(scientific(d, std::signbit(value), decimalPoint));
    }
    return forms;
}
