/*
 * Turns the text rules of an icon row into typed values and tests status values against them. A
 * status rule is split once, with its reference read both as a whole and as a real number, so that
 * selects() only has to pick the comparison by kind when a value comes in. Nothing is kept between
 * calls.
 */
#include "cells/IconRowPolicy.h"

#include "core/NumberRoutines.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

std::optional<RowIconPicture> parseRowIconPicture(const QString &rule)
{
    const QStringList parts = rule.split(QLatin1Char('-'));
    if (parts.size() < 3)
        return std::nullopt;
    return RowIconPicture{StrToIntSafe(parts[0], -1), StrToIntSafe(parts[1], -1),
                          parts[2] == QLatin1String("1")};
}

std::optional<RowStatusRule> parseRowStatusRule(const QString &rule)
{
    const QStringList parts = rule.split(QLatin1Char('-'));
    if (parts.size() < 4)
        return std::nullopt;
    RowStatusRule r;
    r.key = parts[0];
    r.comparison = parts[1];
    r.kind = parts[3];
    r.intReference = StrToIntSafe(parts[2], 0);
    r.floatReference = StrToFloatSafe(parts[2], 0);
    return r;
}

namespace {

template <typename T> bool compare(const QString &comparison, T value, T reference)
{
    if (comparison == QLatin1String("gt"))
        return value > reference;
    if (comparison == QLatin1String("lt"))
        return value < reference;
    if (comparison == QLatin1String("eq"))
        return value == reference;
    return value != reference;
}

} // namespace

// Compared in 64 bits, so a value beyond the int range is not cut down to the reference's type.
std::optional<bool> RowStatusRule::selectsInt(qint64 value) const
{
    return compare<qint64>(comparison, value, intReference);
}

std::optional<bool> RowStatusRule::selectsFloat(double value) const
{
    return compare<double>(comparison, value, floatReference);
}

std::optional<bool> RowStatusRule::selects(const QString &value) const
{
    if (kind == QLatin1String("i"))
        return selectsInt(StrToInt64Safe(value, 0));
    if (kind == QLatin1String("f"))
        return selectsFloat(StrToFloatSafe(value, 0));
    return std::nullopt;
}

std::optional<RowIconKey> parseRowIconKey(const QString &key)
{
    // isDigit() also accepts digits of other scripts, whose codes would give a wild index below;
    // the test against '9' keeps it to 0 to 9. Only one digit is taken: "icon12x" gives index 1
    // and sub-key "2x".
    if (key.size() < 5 || !key.startsWith(QLatin1String("icon")) || !key.at(4).isDigit() ||
        key.at(4).unicode() > '9')
        return std::nullopt;
    return RowIconKey{key.at(4).unicode() - '0', key.mid(5)};
}

std::optional<int> rowActionNumber(const QString &value)
{
    static const QRegularExpression decimal(QStringLiteral("^\\s*[-+]?\\d+\\s*$"));
    if (!decimal.match(value).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern lets digits of any length through; toInt() fails on a number outside the int
    // range, which then gives none.
    const int number = value.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

int rowPulseMs(int seconds)
{
    constexpr int longest = 24 * 3600;
    // Limited before the multiplication: a day is 86,400,000 ms and fits an int, while seconds
    // above 2,147,483 would overflow it.
    return (seconds > 0 ? std::min(seconds, longest) : 1) * 1000;
}
