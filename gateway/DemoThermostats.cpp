/*
 * Keeps thermostats in a map by number and answers status requests and commands from it. Both go
 * through unit, which makes a missing thermostat, so either may come first. A command only changes
 * stored values; nothing here moves the current temperature toward the set point, and the fan
 * speed reported as current stays as it began.
 */
#include "gateway/DemoThermostats.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr double stepSize = 0.5;

QString number(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

DemoThermostats::Unit &DemoThermostats::unit(int number)
{
    // made is true just once per number, so the offset is applied once: 1 starts at 19.5, 2 at
    // 20.5 and 3 at 20.0.
    const auto [it, made] = m_units.try_emplace(number);
    // Each room a little apart, so that thermostats are told from each other.
    if (made)
        it->second.currentTemp -= 0.5 * ((number + 1) % 3);
    return it->second;
}

std::optional<QString> DemoThermostats::status(const QString &key)
{
    // "rtc" and one to six digits (read by hand: the demo's first page asks at start).
    const QStringView digits = QStringView(key).mid(3);
    // At most six digits keep the number within int.
    if (!key.startsWith(QLatin1String("rtc")) || digits.isEmpty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    const Unit &u = unit(digits.toInt());
    const QString text =
        QStringLiteral("canOperate=1,iconState=%1,heatCoolState=%2,HVACcontrolMode=%3,"
                       "setFanSpeed=%4,currentFanSpeed=%5,setPoint=%6,currentTemp=%7")
            .arg(u.iconState)
            .arg(u.heatCoolState)
            .arg(u.hvacMode)
            .arg(u.setFanSpeed)
            .arg(u.currentFanSpeed)
            .arg(number(u.setPoint), number(u.currentTemp));
    return QString::fromLatin1(text.toUtf8().toBase64());
}

bool DemoThermostats::command(const QString &group)
{
    static const QRegularExpression command(
        QStringLiteral("^rtc(\\d{1,6}),(-?\\d{1,3}),(-?\\d{1,3}),0\\.0$"));
    const QRegularExpressionMatch match = command.match(group);
    if (!match.hasMatch())
        return false;
    Unit &u = unit(match.captured(1).toInt());
    const int argument = match.captured(3).toInt();
    switch (match.captured(2).toInt()) {
    case 1:
        u.iconState = 2;
        break;
    case 2:
        u.iconState = 5;
        break;
    case 3:
        u.iconState = 0;
        break;
    case 4:
        // The argument counts half-degree steps, and the result stays within 5 to 35: from 21.0,
        // -1 gives 20.5 and 3 gives 22.5.
        u.setPoint = std::clamp(u.setPoint + stepSize * argument, 5.0, 35.0);
        break;
    case 6:
        u.heatCoolState = argument;
        break;
    case 7:
        u.setFanSpeed = std::clamp(u.setFanSpeed + argument, -1, 3);
        break;
    case 11:
        u.iconState = 6;
        break;
    case 12:
        u.iconState = 3;
        break;
    case 99:
        u.hvacMode = argument;
        u.iconState = argument == 6 ? 2 : 0;
        break;
    default:
        // An unknown command number changes no value but still counts as handled, because the
        // group is a thermostat's.
        break;
    }
    return true;
}
