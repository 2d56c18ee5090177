/*
 * Computes the energy flows of a simulated house from the time of day alone and keeps the state of
 * up to nine EV chargers in memory. A status request goes either to the stateless flow calculation
 * or, by its key, to a charger; a command changes that charger, and the next status shows it. Both
 * paths get their charger from the same lookup, which makes it on first use, so neither has to
 * come first.
 */
#include "gateway/DemoEnergy.h"

#include "model/TorvixPageComponent.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>

namespace {

QString base64Json(const QJsonObject &object)
{
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

double rounded(double value)
{
    return std::round(value * 100) / 100;
}

// The flows of a house with solar panels and a battery at that time of day.
QJsonObject energyValues(int secondsOfDay)
{
    const double hour = secondsOfDay / 3600.0;
    // Half a sine wave from 6:00 to 20:00 with its peak at 13:00; the lower bound of 0 keeps the
    // night from giving negative production.
    const double sun = std::max(0.0, std::sin((hour - 6) / 14 * M_PI));
    const double production = 5.2 * sun;
    const double consumption = 0.7 + 0.9 * (hour >= 6.5 && hour < 8.5) +
                               1.6 * (hour >= 17.5 && hour < 21) + 0.3 * std::sin(hour * 3.1);
    const double surplus = production - consumption;
    // The battery takes up to 2 kW of a surplus and gives up to 1.5 kW to a lack.
    const double battery = surplus > 0 ? -std::min(2.0, surplus) : std::min(1.5, -surplus);
    // The flows must balance: grid, production and battery add up to consumption. At 20:00
    // consumption is about 2.08 and production 0, so the battery gives 1.5 and the grid 0.58; a
    // negative grid value is power fed out.
    const double grid = consumption - production - battery;
    const double capacity = 10;
    // A curve of its own, not the sum of the battery flow: 2 at midnight, 9 at noon.
    const double content = capacity * std::clamp(0.2 + 0.7 * std::sin(hour / 24 * M_PI), 0.05, 1.0);
    return {{QStringLiteral("A"), rounded(grid)},        {QStringLiteral("B"), rounded(production)},
            {QStringLiteral("C"), rounded(battery)},     {QStringLiteral("D"), rounded(content)},
            {QStringLiteral("E"), capacity},             {QStringLiteral("F"), rounded(consumption)}};
}

// The charger a status key names, or 0.
int chargerOfKey(const QString &key)
{
    for (int n = 1; n <= 9; ++n) {
        if (key == chargerStatusKey(QString::number(n)))
            return n;
    }
    return 0;
}

} // namespace

DemoEnergy::Charger &DemoEnergy::charger(int number)
{
    auto found = m_chargers.find(number);
    if (found == m_chargers.end())
        found = m_chargers.emplace(number, number == 1 ? Charger{2, 15.6, false} : Charger{})
                    .first;
    return found->second;
}

std::optional<QString> DemoEnergy::status(const QString &key, int secondsOfDay)
{
    if (key == allEnergyElementsKey())
        return base64Json(energyValues(secondsOfDay));
    const int number = chargerOfKey(key);
    if (number == 0)
        return std::nullopt;
    const Charger &c = charger(number);
    // fast overrides the current only in this report, so clearing it brings the stored current
    // back.
    return base64Json({{QStringLiteral("status"), c.status},
                       {QStringLiteral("currentCurrent"), c.fast ? 31.7 : c.current},
                       {QStringLiteral("fast"), c.fast}});
}

bool DemoEnergy::command(const QString &group, const QString &value)
{
    static const QRegularExpression action(QStringLiteral("^ocpp-([1-9])-([1-5])$"));
    const QRegularExpressionMatch match = action.match(group);
    if (!match.hasMatch() || value != QLatin1String("1"))
        return false;
    Charger &c = charger(match.captured(1).toInt());
    switch (match.captured(2).toInt()) {
    case 1: // start
        c.status = 2;
        c.current = 15.6;
        break;
    case 2: // stop
        c.status = 5;
        c.fast = false;
        break;
    case 3:
        c.fast = false;
        break;
    case 4:
        c.fast = true;
        break;
    case 5: // unplug
        c.status = 0;
        c.fast = false;
        break;
    }
    return true;
}
