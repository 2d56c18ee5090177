#pragma once

#include <QString>
#include <map>
#include <optional>

// The thermostats a demo simulates, by number, as the gateway runs them: each starts
// regulating and heating at set point 21.0 with the fan automatic, and follows the numbered
// commands the thermostat views send ("rtc<n>,<command>,<argument>,0.0"). Their status is
// read under "rtc<n>", Base64 of an option text, as the gateway answers it.
class DemoThermostats
{
public:
    // The status of key "rtc<n>"; nothing for any other key.
    std::optional<QString> status(const QString &key);
    // Applies a thermostat command; false (nothing changed) for any other group.
    bool command(const QString &group);

private:
    struct Unit
    {
        int iconState = 0;
        int heatCoolState = 1;
        int hvacMode = 1;
        int setFanSpeed = -1;
        int currentFanSpeed = 2;
        double setPoint = 21.0;
        double currentTemp = 20.5;
    };
    Unit &unit(int number);

    std::map<int, Unit> m_units;
};
