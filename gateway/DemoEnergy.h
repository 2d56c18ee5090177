#pragma once

#include <QString>
#include <map>
#include <optional>

// The energy a demo simulates, as the gateway reports it: the energy values of the flow
// overview (the key of all energy elements, Base64 of UTF-8 JSON with "A" to "F", following
// the sun of the time of day) and the EV chargers (under "cid" and 2^50 + 99 + 100 × n,
// Base64 of UTF-8 JSON with "status", "currentCurrent" and "fast"), which follow the charger
// rows' actions ("ocpp-<n>-<action>", value "1"). Charger 1 charges; others wait for a car.
class DemoEnergy
{
public:
    // The value of such a key at local time secondsOfDay; nothing for any other key.
    std::optional<QString> status(const QString &key, int secondsOfDay);
    // Applies a charger action; false (nothing changed) for any other group.
    bool command(const QString &group, const QString &value);

private:
    struct Charger
    {
        int status = 0;
        double current = 0;
        bool fast = false;
    };
    Charger &charger(int number);

    std::map<int, Charger> m_chargers;
};
