#include "cells/ValueText.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "widgets/TorvixBaseCell.h"

#include <QLocale>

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
    if (number.isEmpty() || (preunits.isEmpty() && units.isEmpty()))
        return number;
    // One space between the number and its unit, also when the options leave it out
    // ("units=lux" reads "300 lux", as "units=*s;lux" does).
    if (units.isEmpty() || units.front().isSpace())
        return preunits + number + units;
    return preunits + number + QLatin1Char(' ') + units;
}

QString localDecimalPoint()
{
    // Rows ask for every value they show; the text is made again only when the locale changed.
    thread_local QLocale locale = QLocale::c();
    thread_local QString point = locale.decimalPoint();
    if (const QLocale current; current != locale) {
        locale = current;
        point = current.decimalPoint();
    }
    return point;
}
