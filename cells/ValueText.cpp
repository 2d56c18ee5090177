#include "cells/ValueText.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "pages/TorvixBaseCell.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int significantDigits = 8;

// A decimal number as its digits d0 d1 d2 ... and the power of ten of d0.
struct Digits
{
    std::string digits;
    int exponent = 0;
};

Digits exactDigits(double magnitude)
{
    // 17 significant digits tell every double apart.
    const std::string e = QString::number(magnitude, 'e', 16).toStdString();
    const std::size_t mark = e.find('e');
    Digits d;
    for (std::size_t i = 0; i < mark; ++i) {
        if (e[i] != '.')
            d.digits += e[i];
    }
    d.exponent = std::stoi(e.substr(mark + 1));
    return d;
}

// Keeps the first keep digits, halves away from zero; keep below 0 leaves nothing (zero).
void roundTo(Digits &d, int keep)
{
    if (keep >= int(d.digits.size())) {
        d.digits.append(std::size_t(keep) - d.digits.size(), '0');
        return;
    }
    if (keep < 0) {
        d.digits = std::string(1, '0');
        return;
    }
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (!up)
        return;
    int i = keep - 1;
    for (; i >= 0 && d.digits[std::size_t(i)] == '9'; --i)
        d.digits[std::size_t(i)] = '0';
    if (i >= 0) {
        ++d.digits[std::size_t(i)];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
        if (d.digits.empty()) // kept nothing: the carry is the one digit
            d.digits = "1";
    }
}

bool allZero(const std::string &digits)
{
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

QString scientific(const Digits &d, bool negative, const QString &point)
{
    std::string mantissa = d.digits.substr(0, significantDigits);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    QString text = negative ? QStringLiteral("-") : QString();
    text += QChar(mantissa[0]);
    if (mantissa.size() > 1)
        text += point + QString::fromStdString(mantissa.substr(1));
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
    if (allZero(d.digits))
        d.exponent = 0;
    roundTo(d, significantDigits);
    if (d.exponent + 1 > significantDigits)
        return scientific(d, negative, decimalPoint);
    // Every digit from the first before the separator to the last after it.
    const int intDigits = d.exponent + 1;
    roundTo(d, intDigits + decimals);
    const int shownInt = std::max(d.exponent + 1, 1);
    std::string all;
    for (int power = shownInt - 1; power >= -decimals; --power) {
        const int index = d.exponent - power;
        all += index >= 0 && index < int(d.digits.size()) ? d.digits[std::size_t(index)] : '0';
    }
    QString text = QString::fromStdString(all.substr(0, std::size_t(shownInt)));
    if (decimals > 0)
        text += decimalPoint + QString::fromStdString(all.substr(std::size_t(shownInt)));
    if (negative && !allZero(all))
        text.prepend(QLatin1Char('-'));
    return text;
}

void ValueFormat::read(const QString &options)
{
    bool found = false;
    const QString unitText = GetOptionValue(options, QStringLiteral("units"), &found);
    if (found)
        units = decodeUnitMacros(unitText);
    const QString preText = GetOptionValue(options, QStringLiteral("preunits"), &found);
    if (found)
        preunits = decodeUnitMacros(preText);
    const auto number = [&options](const char *key, double current) {
        bool present = false;
        const QString text = GetOptionValue(options, QLatin1String(key), &present);
        return present ? StrToFloatSafe(text, current) : current;
    };
    const double newFactor = number("factor", factor);
    if (newFactor != 0)
        factor = newFactor;
    shift = number("shift", shift);
    decimals = StrToIntSafe(GetOptionValue(options, QStringLiteral("decimals")), decimals);
}

QString ValueFormat::text(double raw, const QString &decimalPoint) const
{
    const QString number = formatValueNumber(shown(raw), decimals, decimalPoint);
    return number.isEmpty() ? QString() : preunits + number + units;
}

QString localDecimalPoint()
{
    return QLocale().decimalPoint();
}
