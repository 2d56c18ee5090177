#pragma once

#include <QString>
#include <array>
#include <optional>

class QObject;
class TorvixBaseCell;

// What the three thermostat views (the classic cell, the compact cell of design one and the
// popup with its ring) share: the thermostat's options, its status text, the texts and
// pictures they show for it and the numbered commands they send. The gateway runs a
// thermostat as a whole under a number: the views read one Base64 status text under the key
// "rtc<value>" and send commands as the group text "rtc<id>,<command>,<argument>,0.0".

// -200 stands for a temperature the gateway does not know.
constexpr double unknownTemperature = -200;

struct ThermostatOptions
{
    bool showOnOffIcon = false;  // "OFFbutton"
    bool showEcoIcon = false;    // "ECObutton" 1 or 2
    int showEcoType = 1;         // 2: the night-style economy pictures
    bool showFanIcon = false;    // "FANbutton": the thermostat has a fan
    bool showAwayIcon = false;   // "Awaybutton"
    bool showBPIcon = false;     // "BPbutton": building protection
    bool showCurrentTemp = false;
    bool canManualHeatCoolChange = false;
    bool showUnit = true;
    bool heatfan = false;
    bool coolfan = false;
    bool fahrenheit = false; // "CF": only the unit text changes
    bool showTempCA = false; // picture states also show the room temperature
    bool showTempSA = false; // picture states show the set point
    bool showMode = true;    // cleared by "noMode" with any value
    bool showHeatCoolState = true; // cleared by "noHCS" with any value
    bool HVACcontrol = false;      // "hvaccontrol": HVAC buttons in place of the mode buttons
    std::array<bool, 6> showHVACB{};
    double stepSize = 0.5; // set point change of one step command
    double tempMin = 16;   // the popup ring's lower and upper end
    double tempMax = 26;
};

ThermostatOptions readThermostatOptions(const QString &extra);

struct ThermostatStatus
{
    bool canOperate = true;
    int currentFanSpeed = -2; // -2 unknown
    int setFanSpeed = -2;     // -1 automatic, -2 unknown
    double currentTemp = unknownTemperature;
    double setPoint = unknownTemperature;
    int iconState = 0; // 0 regulating; other values are states shown as pictures
    int heatCoolState = 0; // negative cooling, else heating
    int HVACcontrol_v = 0;

    bool operator==(const ThermostatStatus &) const = default;
};

// Applies the items of a decoded status text. A missing item keeps its field; one that does
// not parse takes its "unknown" value; canOperate is true only for "1". Numbers are read
// with "." or "," whatever the user's locale. setPointGiven (optional) tells whether the text
// had a set point.
void applyThermostatStatus(ThermostatStatus &status, const QString &text,
                           bool *setPointGiven = nullptr);
// The status value the gateway answers: standard Base64 of UTF-8 text. Nothing for an empty
// value or one that is not Base64.
std::optional<QString> decodeThermostatStatus(const QString &value);

// The cells' status cycle: the read of the cell's status key (none for a component without a
// value), and the value read: decoded and kept in the component (for a cell made later)
// while the cell is shown; nothing when hidden or undecodable.
void requestThermostatStatus(TorvixBaseCell *cell);
std::optional<QString> takeThermostatStatus(TorvixBaseCell *cell, const QString &value);

// Unit texts: the cells' " °C" / " °F" (empty without "showUnit"), the popup's "°C" / "°F"
// ("°" alone without "showUnit").
QString cellUnitText(const ThermostatOptions &options);
QString popupUnitText(const ThermostatOptions &options);

// One decimal in the user's locale, then the unit; "-" and the unit while the value is not
// known. A set point outside -100 to 200 makes both unknown; so does a room temperature of
// its own outside that range.
struct TemperatureTexts
{
    QString setPoint;
    QString room;
};
TemperatureTexts temperatureTexts(const ThermostatStatus &status, const QString &unit);

// The fan belongs to the side the thermostat works on now.
bool fanApplies(const ThermostatOptions &options, int heatCoolState);

// The key under which the status is read: "rtc" and the component's value as it is.
QString thermostatStatusKey(const QString &componentValue);
// The thermostat number commands go to; nothing for an empty or non-numeric value, which
// names no thermostat.
std::optional<int> thermostatId(const QString &componentValue);

struct ThermostatCommand
{
    int command = 0;
    int argument = 0;
    bool operator==(const ThermostatCommand &) const = default;
};
// Command numbers.
namespace RtcCommand {
constexpr int Off = 1;
constexpr int Economy = 2;
constexpr int Comfort = 3;
constexpr int SetPointStep = 4;
constexpr int HeatCool = 6;
constexpr int FanStep = 7;
constexpr int Away = 11;
constexpr int BuildingProtection = 12;
constexpr int HvacMode = 99;
} // namespace RtcCommand

// "rtc5,4,1,0.0" for thermostat 5, command 4, argument 1.
QString thermostatGroup(int rtcid, ThermostatCommand command);
// One command through the controller: the group text, an empty datapoint type, value "x".
void sendThermostatCommand(int rtcid, ThermostatCommand command, QObject *target);
// Switches to heating from cooling and back.
ThermostatCommand heatCoolToggle(int heatCoolState);

// HVAC buttons 1 to 6 and the modes they set (KNX HVAC control modes).
int hvacModeOfButton(int button);
// The button of a mode; 0 for none.
int hvacButtonOfMode(int mode);
// "hvac021" .. "hvac026" for buttons 1 to 6; empty for 0.
QString hvacPicture(int button);

// The classic cell's big picture of a picture state, and the mode button it highlights (0
// for none).
QString cellStatePicture(int iconState, int ecoType);
int cellHighlightedButton(int iconState);
// The classic cell's button 3 in the regulating state: picture and background.
struct ButtonFace
{
    QString picture;
    QString background;
};
ButtonFace cellHeatCoolFace(int heatCoolState);
// The state picture of the compact cell and the popup (0 and 4 are comfort).
QString designStatePicture(int iconState, int ecoType);
// States 2 to 9 have pictures that take the views' colour; the others keep their own.
bool isTintedState(int iconState);
QString popupHeatCoolPicture(int heatCoolState);

// The classic cell's controls and what a tap on each sends.
enum class RtcCellControl { Minus, Plus, Button1, Button2, Button3, Button4, Button5, Button6 };
struct RtcCellState
{
    bool fanPanelOpen = false;
    bool hvacControl = false;
    int iconState = 0;
    bool canManualHeatCoolChange = false;
    int heatCoolState = 0;
};
std::optional<ThermostatCommand> cellCommand(RtcCellControl control, const RtcCellState &state);
