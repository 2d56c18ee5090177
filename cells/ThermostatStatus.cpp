/*
 * Translates between the texts exchanged with the gateway and the values, pictures and commands
 * the thermostat views use. A status request goes out under a key built from the component's
 * value; the reply is decoded, stored in the component and returned as text, which can then be
 * merged into a status. In the other direction, a control and the current state select a command,
 * which is packed into a group text and sent. The remaining functions are plain lookups, and apart
 * from the text stored in the component nothing is kept here between calls.
 */
#include "cells/ThermostatStatus.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "model/IKanzo.h"
#include "widgets/TorvixBaseCell.h"

#include <QByteArray>
#include <QLocale>
#include <QStringDecoder>
#include <climits>

namespace {

bool isOne(const QString &options, const char *key)
{
    return GetOptionValue(options, QLatin1String(key)) == QLatin1String("1");
}

// Only the key's presence counts, so noMode hides the mode buttons even when its value is 0.
bool present(const QString &options, const char *key)
{
    bool found = false;
    GetOptionValue(options, QLatin1String(key), &found);
    return found;
}

// A real option; a value that does not parse keeps the default.
double realOption(const QString &options, const char *key, double defaultValue)
{
    return StrToFloatSafe(GetOptionValue(options, QLatin1String(key)), defaultValue);
}

// Both bounds are excluded, and NaN fails the comparisons, so it counts as unknown as well.
bool validTemperature(double t)
{
    return t > -100 && t < 200;
}

// Uses the application's default locale, so 21.46 reads "21.5" or "21,5" depending on the
// language.
QString temperatureText(double t, const QString &unit)
{
    return QLocale().toString(t, 'f', 1) + unit;
}

} // namespace

ThermostatOptions readThermostatOptions(const QString &extra)
{
    ThermostatOptions o;
    // Values 1 and 2 both show the button; only 2 selects the second picture type.
    const QString eco = GetOptionValue(extra, QStringLiteral("ECObutton"));
    o.showOnOffIcon = isOne(extra, "OFFbutton");
    o.showEcoIcon = eco == QLatin1String("1") || eco == QLatin1String("2");
    o.showEcoType = eco == QLatin1String("2") ? 2 : 1;
    o.showFanIcon = isOne(extra, "FANbutton");
    o.showAwayIcon = isOne(extra, "Awaybutton");
    o.showBPIcon = isOne(extra, "BPbutton");
    o.heatfan = isOne(extra, "heatfan");
    o.coolfan = isOne(extra, "coolfan");
    o.showCurrentTemp = isOne(extra, "showCurrentTemp");
    o.canManualHeatCoolChange = isOne(extra, "canManualHeatCoolChange");
    // Unlike the switches around it, this one is on unless the value is exactly 0.
    o.showUnit = GetOptionValue(extra, QStringLiteral("showUnit")) != QLatin1String("0");
    o.fahrenheit = isOne(extra, "CF");
    o.showTempCA = isOne(extra, "showTempCA");
    o.showTempSA = isOne(extra, "showTempSA");
    o.showMode = !present(extra, "noMode");
    o.showHeatCoolState = !present(extra, "noHCS");
    o.HVACcontrol = isOne(extra, "hvaccontrol");
    // The option keys count from 1 and the array from 0: HVAC1button fills entry 0.
    for (int n = 0; n < 6; ++n)
        o.showHVACB[size_t(n)] =
            GetOptionValue(extra, QStringLiteral("HVAC%1button").arg(n + 1)) == QLatin1String("1");
    // A step of nothing (or less) would never reach the chosen set point.
    o.stepSize = realOption(extra, "stepSize", 0.5);
    // Written as a negation so that NaN also falls back to the default.
    if (!(o.stepSize > 0))
        o.stepSize = 0.5;
    // The two ends are not compared here; the ring functions accept them in either order.
    o.tempMax = realOption(extra, "maxComfTemp", 26);
    o.tempMin = realOption(extra, "minComfTemp", 16);
    return o;
}

void applyThermostatStatus(ThermostatStatus &status, const QString &text, bool *setPointGiven)
{
    // A missing key yields nothing and leaves its field alone, so a partial status text changes
    // only what it names.
    const auto item = [&text](const char *key) -> std::optional<QString> {
        bool found = false;
        const QString value = GetOptionValue(text, QLatin1String(key), &found);
        return found ? std::optional<QString>(value) : std::nullopt;
    };
    if (const auto v = item("canOperate"))
        status.canOperate = *v == QLatin1String("1");
    // The fallback -2 stands for unknown and must stay distinct from -1, which fanSpeedText shows
    // as automatic.
    if (const auto v = item("currentFanSpeed"))
        status.currentFanSpeed = StrToIntSafe(*v, -2);
    if (const auto v = item("setFanSpeed"))
        status.setFanSpeed = StrToIntSafe(*v, -2);
    // An unreadable state becomes 1, which selects no mode button and gets the picture for unknown
    // states.
    if (const auto v = item("iconState"))
        status.iconState = StrToIntSafe(*v, 1);
    if (const auto v = item("heatCoolState"))
        status.heatCoolState = StrToIntSafe(*v, 0);
    if (const auto v = item("HVACcontrolMode"))
        status.HVACcontrol_v = StrToIntSafe(*v, 0);
    if (const auto v = item("currentTemp"))
        status.currentTemp = StrToFloatSafe(*v, unknownTemperature);
    const auto setPoint = item("setPoint");
    if (setPoint)
        status.setPoint = StrToFloatSafe(*setPoint, unknownTemperature);
    // Reports that the key was present, even if its value could not be read; without this the
    // caller could not tell a new set point from the one left in status.
    if (setPointGiven)
        *setPointGiven = setPoint.has_value();
}

std::optional<QString> decodeThermostatStatus(const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    // The strict option rejects the whole value at the first illegal character instead of skipping
    // it. Surrounding white space would count as illegal, so it is trimmed first.
    const auto decoded = QByteArray::fromBase64Encoding(value.trimmed().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(*decoded);
    // The decoder does its work when its result is converted to the QString above, so the error
    // can only be asked for afterwards.
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QString cellUnitText(const ThermostatOptions &options)
{
    if (!options.showUnit)
        return {};
    return options.fahrenheit ? QStringLiteral(" °F") : QStringLiteral(" °C");
}

// Differs from cellUnitText in having no space before the sign and in keeping a bare degree sign
// when the unit is switched off.
QString popupUnitText(const ThermostatOptions &options)
{
    if (!options.showUnit)
        return QStringLiteral("°");
    return options.fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C");
}

TemperatureTexts temperatureTexts(const ThermostatStatus &status, const QString &unit)
{
    const QString unknown = QStringLiteral("-") + unit;
    // An unknown set point hides the room temperature too: a room at 20 without a valid set point
    // shows a dash in both places.
    const bool known = validTemperature(status.setPoint);
    TemperatureTexts texts;
    texts.setPoint = known ? temperatureText(status.setPoint, unit) : unknown;
    texts.room = known && validTemperature(status.currentTemp)
                     ? temperatureText(status.currentTemp, unit)
                     : unknown;
    return texts;
}

bool fanApplies(const ThermostatOptions &options, int heatCoolState)
{
    // State 0 counts as heating here, as it does in heatCoolToggle.
    return heatCoolState < 0 ? options.coolfan : options.heatfan;
}

QString thermostatStatusKey(const QString &componentValue)
{
    return QStringLiteral("rtc") + componentValue;
}

std::optional<int> thermostatId(const QString &componentValue)
{
    // INT_MIN marks text that is not a number, so that one value cannot serve as an id; 0 and
    // negative numbers can.
    const int id = StrToIntSafe(componentValue, INT_MIN);
    if (componentValue.isEmpty() || id == INT_MIN)
        return std::nullopt;
    return id;
}

QString thermostatGroup(int rtcid, ThermostatCommand command)
{
    // Id 7 with command 4 and argument -1 gives "rtc7,4,-1,0.0".
    return QStringLiteral("rtc%1,%2,%3,0.0").arg(rtcid).arg(command.command).arg(command.argument);
}

void sendThermostatCommand(int rtcid, ThermostatCommand command, QObject *target)
{
    // Without a Kanzo object the command is dropped silently, and the caller is not told.
    if (IKanzo *kanzo = Kanzo())
        kanzo->setValueForGroup(thermostatGroup(rtcid, command), QString(), QStringLiteral("x"),
                                target);
}

ThermostatCommand heatCoolToggle(int heatCoolState)
{
    // Only the sign matters: -2 and -1 switch to 1, while 0, 1 and 2 switch to -1.
    return {RtcCommand::HeatCool, heatCoolState < 0 ? 1 : -1};
}

namespace {
// Indexed by button number less one and read in both directions, so the values must stay distinct;
// of two equal ones hvacButtonOfMode would find only the first.
constexpr std::array<int, 6> hvacModes{6, 0, 1, 3, 14, 9};
}

int hvacModeOfButton(int button)
{
    // Failure is -1 because 0 is a real mode, that of button 2.
    return button >= 1 && button <= 6 ? hvacModes[size_t(button - 1)] : -1;
}

int hvacButtonOfMode(int mode)
{
    for (int n = 1; n <= 6; ++n) {
        if (hvacModes[size_t(n - 1)] == mode)
            return n;
    }
    // Here 0 can mean no button, as the buttons count from 1.
    return 0;
}

QString hvacPicture(int button)
{
    if (button < 1 || button > 6)
        return {};
    return QStringLiteral("hvac02%1").arg(button);
}

namespace {

// The states only a picture stands for, alike in every view; "rtc006" for the unknown ones.
QString otherStatePicture(int iconState)
{
    switch (iconState) {
    case 7:
        return QStringLiteral("rtc003");
    case 8:
        return QStringLiteral("rtc005");
    case 9:
        return QStringLiteral("rtc010");
    default:
        return QStringLiteral("rtc006");
    }
}

} // namespace

QString cellStatePicture(int iconState, int ecoType)
{
    switch (iconState) {
    case 2:
        return QStringLiteral("rtc008");
    case 3:
        return QStringLiteral("rtc004");
    case 4:
        return QStringLiteral("im475");
    case 5:
        return ecoType == 2 ? QStringLiteral("im226") : QStringLiteral("im474");
    case 6:
        return QStringLiteral("im476");
    // State 0 ends up here and gets the picture for unknown states, whereas designStatePicture
    // gives it the same picture as state 4.
    default:
        return otherStatePicture(iconState);
    }
}

// Agrees with popupModeIndex on states 2, 3, 5 and 6, but the comfort states 0 and 4 highlight
// nothing here.
int cellHighlightedButton(int iconState)
{
    switch (iconState) {
    case 2:
        return 1;
    case 3:
        return 5;
    case 5:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

ButtonFace cellHeatCoolFace(int heatCoolState)
{
    // The outer tests are open-ended: -3 looks like -2, and 3 looks like 2. popupHeatCoolPicture
    // instead matches -2 and 2 exactly, so there -3 looks like -1.
    if (heatCoolState <= -2)
        return {QStringLiteral("rtc007"), QStringLiteral("KnB1")};
    if (heatCoolState == -1)
        return {QStringLiteral("rtc007"), QStringLiteral("KnD1")};
    if (heatCoolState == 0)
        return {QStringLiteral("rtc002"), QStringLiteral("KnD1")};
    if (heatCoolState == 1)
        return {QStringLiteral("rtc009"), QStringLiteral("KnD1")};
    return {QStringLiteral("rtc009"), QStringLiteral("KnR1")};
}

QString designStatePicture(int iconState, int ecoType)
{
    switch (iconState) {
    case 0:
    case 4:
        return QStringLiteral("rtc021d1");
    case 2:
        return QStringLiteral("rtc008d1");
    case 3:
        return QStringLiteral("rtc004d1");
    case 5:
        return ecoType == 2 ? QStringLiteral("rtc023d1") : QStringLiteral("rtc022d1");
    case 6:
        return QStringLiteral("rtc020d1");
    default:
        return otherStatePicture(iconState);
    }
}

bool isTintedState(int iconState)
{
    return iconState >= 2 && iconState <= 9;
}

QString popupHeatCoolPicture(int heatCoolState)
{
    if (heatCoolState == -2)
        return QStringLiteral("rtc030d1");
    if (heatCoolState == 2)
        return QStringLiteral("rtc032d1");
    return heatCoolState < 0 ? QStringLiteral("rtc031d1") : QStringLiteral("rtc033d1");
}

std::optional<ThermostatCommand> cellCommand(RtcCellControl control, const RtcCellState &state)
{
    // With HVAC control the command passed in is ignored and the button number alone picks the
    // mode.
    const auto mode = [&state](int button, int command) -> ThermostatCommand {
        if (state.hvacControl)
            return {RtcCommand::HvacMode, hvacModeOfButton(button)};
        return {command, 0};
    };
    switch (control) {
    case RtcCellControl::Minus:
    case RtcCellControl::Plus:
        // The same two buttons step the fan while its panel is open and the set point otherwise.
        return ThermostatCommand{state.fanPanelOpen ? RtcCommand::FanStep
                                                    : RtcCommand::SetPointStep,
                                 control == RtcCellControl::Plus ? 1 : -1};
    case RtcCellControl::Button1:
        return mode(1, RtcCommand::Off);
    case RtcCellControl::Button2:
        return mode(2, RtcCommand::Economy);
    case RtcCellControl::Button3:
        // Outside state 0, or with HVAC control, the button selects its mode. In state 0 it
        // switches between heating and cooling where the options allow that, and otherwise sends
        // nothing.
        if (state.hvacControl || state.iconState != 0)
            return mode(3, RtcCommand::Comfort);
        if (state.canManualHeatCoolChange)
            return heatCoolToggle(state.heatCoolState);
        return std::nullopt;
    case RtcCellControl::Button4:
        return mode(4, RtcCommand::Away);
    case RtcCellControl::Button5:
        return mode(5, RtcCommand::BuildingProtection);
    case RtcCellControl::Button6:
        // The command 0 is only a filler, since mode does not read it under HVAC control.
        if (state.hvacControl)
            return mode(6, 0);
        return std::nullopt;
    }
    return std::nullopt;
}

void requestThermostatStatus(TorvixBaseCell *cell)
{
    TorvixPageComponent *pc = cell->pagecomponent;
    IKanzo *kanzo = Kanzo();
    // An empty component value would leave a key without an id, so nothing is requested for it.
    if (kanzo && pc && !pc->value.isEmpty())
        kanzo->getValueForGroup(thermostatStatusKey(pc->value), valueReplyTo(cell), 0);
}

std::optional<QString> takeThermostatStatus(TorvixBaseCell *cell, const QString &value)
{
    // A reply for a cell that is not visible is dropped before decoding, so the stored text stays
    // as it was.
    if (!cell->isVis())
        return std::nullopt;
    const std::optional<QString> text = decodeThermostatStatus(value);
    // Text that fails to decode does not overwrite the last good status.
    if (text && cell->pagecomponent)
        cell->pagecomponent->FSValue1 = *text;
    return text;
}
