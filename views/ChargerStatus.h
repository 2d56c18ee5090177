#pragma once

#include <QString>
#include <optional>

// The status of one EV charging point as the gateway publishes it (Base64 of a JSON object
// under the key chargerStatusKey): the OCPP 1.6 connector status, the charging current and
// fast charging.
struct ChargerStatus
{
    int status = 0;        // 0 Available, 1 Preparing, 2 Charging, 3 SuspendedEVSE,
                           // 4 SuspendedEV, 5 Finishing, 6 Reserved, 7 Unavailable, 8 Faulted
    double current = 0;    // ampere
    bool fast = false;
};

// The charger's options: "fastcharge", "fastsetup" and "unplug", each on only when exactly "1".
struct ChargerOptions
{
    bool showfast = false;
    bool fastsetup = false;
    bool showunplug = false;
};
ChargerOptions readChargerOptions(const QString &optionText);

// Reads a status value over the status before: a member that is missing or of another JSON
// type keeps its value. Empty when the value is not Base64 of a JSON object.
std::optional<ChargerStatus> readChargerStatus(const QString &value, const ChargerStatus &before);

// The actions, each a write of "1" to "ocpp-<n>" and its suffix.
enum class ChargerAction { Stop = 0, Start = 1, FastOn = 2, FastOff = 3, Unplug = 4 };
// The group an action writes to; empty for a charger number below 1.
QString chargerActionGroup(int charger, ChargerAction action);

// The status picture ("ocpp01" to "ocpp07").
QString chargerPicture(int status);
// The charging animation and the current show only while charging.
bool chargerIsCharging(int status);
// What a tap on the row does (after its question), or nothing.
std::optional<ChargerAction> chargerTapAction(int status);
// The question before it ("Start charging?" or "Stop charging?", untranslated).
QString chargerTapQuestion(ChargerAction action);

// The action button beside the picture.
enum class ChargerButton { None = 0, Unplug = 1, Fast = 2 };
ChargerButton chargerButton(const ChargerStatus &status, const ChargerOptions &options);
// The button is drawn selected while fast charging is on.
bool chargerButtonSelected(const ChargerStatus &status, ChargerButton button);
// What a click on the button sends; nothing for no button.
std::optional<ChargerAction> chargerButtonAction(ChargerButton button, bool fast);
// The current text: "16 A" for 15.6.
QString chargerCurrentText(double ampere);
