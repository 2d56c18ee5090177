/*
 * Turns numeric codes into texts for display by picking an English key and passing it through
 * Translate. Each function settles codes outside its range itself, with an empty string or "*",
 * except the time offset, which formats whatever number it gets.
 */
#include "core/LocalisedNames.h"

#include "core/Localisation.h"

#include <array>

QString ComponentTypeName(int code)
{
    switch (code) {
    case 0:
        return Translate(QStringLiteral("Switch"));
    case 1:
        return Translate(QStringLiteral("Dimmer"));
    // Three codes share one caption, so the name cannot be turned back into its code.
    case 2:
    case 3:
    case 4:
        return Translate(QStringLiteral("Send value"));
    case 5:
        return Translate(QStringLiteral("Color control"));
    case -1:
        return Translate(QStringLiteral("Scenario"));
    case -5:
        return Translate(QStringLiteral("Script"));
    case -6:
        return Translate(QStringLiteral("Start script"));
    case -7:
        return Translate(QStringLiteral("Restart script"));
    case -8:
        return Translate(QStringLiteral("Stop script"));
    case 31:
        return Translate(QStringLiteral("HVAC mode"));
    case 32:
        return Translate(QStringLiteral("Temperature"));
    case 36:
        return Translate(QStringLiteral("Shutter"));
    default:
        return {};
    }
}

QString HvacModeName(int mode)
{
    if (mode < 0 || mode > 4)
        return {};
    // The number is part of the key, so each mode needs its own entry in the strings file; without
    // one the English text appears.
    return Translate(QStringLiteral("HVAC mode ") + QString::number(mode));
}

QString ShortMonthName(int month)
{
    static const std::array<const char *, 12> names{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (month < 1 || month > 12)
        return QStringLiteral("*");
    // Months count from 1 and the array from 0: month 12 reads names[11], "Dec".
    return Translate(QString::fromLatin1(names[month - 1]));
}

QString ShortDayName(int day)
{
    static const std::array<const char *, 7> names{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    if (day < 1 || day > 7)
        return QStringLiteral("*");
    return Translate(QString::fromLatin1(names[day - 1]));
}

QString TimeOffsetText(int value)
{
    // Translate keeps the lower-case initial of this key, which suits a word that follows a
    // number.
    const QString mins = Translate(QStringLiteral("mins"));
    switch (value) {
    case 128:
        return QStringLiteral(" +/- 0 ") + mins;
    case 8:
        return QStringLiteral(" -2 ") + Translate(QStringLiteral("hours"));
    case 68:
        return QStringLiteral(" -1 ") + Translate(QStringLiteral("hour"));
    case 188:
        return QStringLiteral(" +1 ") + Translate(QStringLiteral("hour"));
    case 248:
        return QStringLiteral(" +2 ") + Translate(QStringLiteral("hours"));
    default:
        // 158 gives " +30 mins" and 98 gives " -30 mins", where the minus sign comes from the
        // number itself. The cases above catch zero and the whole hours, such as 68, which is 60
        // below 128.
        return (value < 128 ? QStringLiteral(" ") : QStringLiteral(" +")) +
               QString::number(value - 128) + QLatin1Char(' ') + mins;
    }
}
