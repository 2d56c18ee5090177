/*
 * Checks how a thermostat's status text and options are read and what the rows and the popup make
 * of them, without widgets. A status arrives as base64, is decoded to text and then applied item
 * by item to an existing ThermostatStatus, from which the temperature texts and pictures follow.
 * The options of a row are read separately and decide on units, buttons, range and step. Further
 * tables fix the commands that the controls send in each state of the row. Tests that format
 * numbers set the locale for their own scope, since the texts depend on it.
 */
#include "cells/ThermostatStatus.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

QString base64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// The user's locale for one test.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    // Initialised before the constructor's body runs, so it holds the default locale from before
    // setDefault; the destructor puts that one back.
    QLocale m_saved = QLocale();
};

// An item that is absent leaves its field alone, while one that is present but unreadable resets
// it to that field's own fallback: -2 for a fan speed, 1 for iconState, 0 for the heat and cool
// state and the HVAC mode. For canOperate anything but 1 counts as false, so "yes" blocks
// operation. Keys match in either case, and unknown items are skipped without stopping the ones
// after them.
TEST(ThermostatStatusTest, StatusItemsKeepWhatIsMissingAndTakeUnknownForWhatDoesNotParse)
{
    struct Case
    {
        const char *text;
        bool canOperate;
        int currentFan, setFan, iconState, heatCool, hvac;
        double currentTemp, setPoint;
    };
    // Each text is applied to the same start: 20 / 21, operable, state 0.
    const Case cases[] = {
        {"", true, 1, 1, 0, 1, 3, 20, 21},
        {"canOperate=0", false, 1, 1, 0, 1, 3, 20, 21},
        {"canOperate=yes", false, 1, 1, 0, 1, 3, 20, 21},
        {"canOperate=1", true, 1, 1, 0, 1, 3, 20, 21},
        {"currentFanSpeed=x,setFanSpeed=-1", true, -2, -1, 0, 1, 3, 20, 21},
        {"iconState=abc,heatCoolState=?,HVACcontrolMode=", true, 1, 1, 1, 0, 0, 20, 21},
        {"setPoint=abc", true, 1, 1, 0, 1, 3, 20, unknownTemperature},
        {"setPoint=21.5,currentTemp=20.26", true, 1, 1, 0, 1, 3, 20.26, 21.5},
        {"setpoint=19,ICONSTATE=5", true, 1, 1, 5, 1, 3, 20, 19},
        {"other=1,setPoint=22,whatever", true, 1, 1, 0, 1, 3, 20, 22},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh status for each case, so that nothing carries over. Operability and iconState
        // stay at their defaults, while the other fields get values that differ from their
        // fallbacks, or a reset would go unnoticed.
        ThermostatStatus s;
        s.currentFanSpeed = s.setFanSpeed = 1;
        s.heatCoolState = 1;
        s.HVACcontrol_v = 3;
        s.currentTemp = 20;
        s.setPoint = 21;
        applyThermostatStatus(s, QString::fromUtf8(c.text));
        EXPECT_EQ(s.canOperate, c.canOperate);
        EXPECT_EQ(s.currentFanSpeed, c.currentFan);
        EXPECT_EQ(s.setFanSpeed, c.setFan);
        EXPECT_EQ(s.iconState, c.iconState);
        EXPECT_EQ(s.heatCoolState, c.heatCool);
        EXPECT_EQ(s.HVACcontrol_v, c.hvac);
        EXPECT_DOUBLE_EQ(s.currentTemp, c.currentTemp);
        EXPECT_DOUBLE_EQ(s.setPoint, c.setPoint);
    }
}

TEST(ThermostatStatusTest, TheStatusIsBase64OfUtf8AndAnythingElseIsDropped)
{
    EXPECT_EQ(decodeThermostatStatus(base64("setPoint=21.5,iconState=0")),
              QStringLiteral("setPoint=21.5,iconState=0"));
    // The umlaut takes two bytes in UTF-8, so this case would fail if the bytes were read as
    // Latin-1.
    EXPECT_EQ(decodeThermostatStatus(base64(QStringLiteral("name=Küche"))),
              QStringLiteral("name=Küche"));
    for (const char *bad : {"", "not base64!", "c2V0*UG9p", "/w=="}) {
        SCOPED_TRACE(bad);
        // Bad input gives no value at all rather than a partial text, so a caller has to check
        // before applying it.
        EXPECT_EQ(decodeThermostatStatus(QString::fromLatin1(bad)), std::nullopt);
    }
}

// The gateway writes "." whatever the locale; the user reads his own separator.
TEST(ThermostatStatusTest, TemperaturesReadTheSameAndShowInTheUsersLocale)
{
    struct Case
    {
        QLocale locale;
        const char *setPoint;
        const char *room;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "21.5 °C", "20.3 °C"},
        {QLocale(QLocale::German, QLocale::Germany), "21,5 °C", "20,3 °C"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Active during both reading and formatting: under the German locale "21.5" must still be
        // read with its point and then shown with a comma.
        LocaleScope scope(c.locale);
        ThermostatStatus s;
        applyThermostatStatus(s, *decodeThermostatStatus(base64("setPoint=21.5,currentTemp=20.26")));
        // The texts have one decimal, so 20.26 becomes 20.3 while the status keeps the exact
        // value.
        const TemperatureTexts texts = temperatureTexts(s, QStringLiteral(" °C"));
        EXPECT_EQ(texts.setPoint, QString::fromUtf8(c.setPoint));
        EXPECT_EQ(texts.room, QString::fromUtf8(c.room));
    }
}

// Values outside the plausible range count as unknown: 199.9 and -99.9 are still shown, while 250
// and -100 are not. The dependence goes one way, as an unknown set point hides the room
// temperature too, but an unknown room temperature leaves the set point visible.
TEST(ThermostatStatusTest, UnknownTemperaturesShowAsADash)
{
    LocaleScope scope(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case
    {
        double setPoint, room;
        const char *setPointText, *roomText;
    };
    const Case cases[] = {
        {21, 20, "21.0°", "20.0°"},
        {250, 20, "-°", "-°"},              // an unknown set point hides both
        {unknownTemperature, 20, "-°", "-°"},
        {21, unknownTemperature, "21.0°", "-°"}, // not "-200.0°"
        {199.9, -99.9, "199.9°", "-99.9°"},
        {-100, 20, "-°", "-°"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setPoint);
        ThermostatStatus s;
        s.setPoint = c.setPoint;
        s.currentTemp = c.room;
        const TemperatureTexts texts = temperatureTexts(s, QStringLiteral("°"));
        EXPECT_EQ(texts.setPoint, QString::fromUtf8(c.setPointText));
        EXPECT_EQ(texts.room, QString::fromUtf8(c.roomText));
    }
}

TEST(ThermostatStatusTest, OptionsWithTheirDefaults)
{
    // Without options the unit, the mode buttons and the heat and cool state are shown, and other
    // extras such as the fan icon are off.
    const ThermostatOptions none = readThermostatOptions(QString());
    EXPECT_TRUE(none.showUnit);
    EXPECT_TRUE(none.showMode);
    EXPECT_TRUE(none.showHeatCoolState);
    EXPECT_FALSE(none.showFanIcon);
    EXPECT_FALSE(none.HVACcontrol);
    EXPECT_EQ(none.showEcoType, 1);
    EXPECT_DOUBLE_EQ(none.stepSize, 0.5);
    EXPECT_DOUBLE_EQ(none.tempMin, 16);
    EXPECT_DOUBLE_EQ(none.tempMax, 26);
    // The row's unit text brings its own leading space and the popup's does not, so neither caller
    // should add one.
    EXPECT_EQ(cellUnitText(none), QStringLiteral(" °C"));
    EXPECT_EQ(popupUnitText(none), QStringLiteral("°C"));

    // Values differ from the defaults so that an option that is not read shows up. Most switches
    // go by their value, as coolfan=0 shows, but noMode and noHCS work by being present, even with
    // 0 or nothing after the equals sign.
    const ThermostatOptions all = readThermostatOptions(QStringLiteral(
        "OFFbutton=1,ECObutton=2,FANbutton=1,Awaybutton=1,BPbutton=1,heatfan=1,coolfan=0,"
        "showCurrentTemp=1,canManualHeatCoolChange=1,showUnit=0,CF=1,showTempCA=1,showTempSA=1,"
        "stepSize=0.2,maxComfTemp=30,minComfTemp=10,noMode=0,noHCS=,hvaccontrol=1,HVAC2button=1,"
        "HVAC6button=1"));
    EXPECT_TRUE(all.showOnOffIcon && all.showEcoIcon && all.showFanIcon && all.showAwayIcon &&
                all.showBPIcon && all.heatfan && all.showCurrentTemp &&
                all.canManualHeatCoolChange && all.fahrenheit && all.showTempCA &&
                all.showTempSA && all.HVACcontrol);
    EXPECT_FALSE(all.coolfan);
    // ECObutton does two things: it shows the button and its number selects the type of picture.
    EXPECT_EQ(all.showEcoType, 2);
    EXPECT_FALSE(all.showUnit);
    EXPECT_FALSE(all.showMode) << "noMode=0 hides the mode buttons too";
    EXPECT_FALSE(all.showHeatCoolState);
    // The buttons are numbered from 1 in the options and from 0 in the array, so HVAC2button sets
    // index 1.
    EXPECT_EQ(all.showHVACB, (std::array<bool, 6>{false, true, false, false, false, true}));
    EXPECT_DOUBLE_EQ(all.stepSize, 0.2);
    EXPECT_DOUBLE_EQ(all.tempMin, 10);
    EXPECT_DOUBLE_EQ(all.tempMax, 30);
    EXPECT_EQ(cellUnitText(all), QString());
    // Switching the unit off empties the row's text, while the popup keeps the degree sign and
    // drops just the letter.
    EXPECT_EQ(popupUnitText(all), QStringLiteral("°"));
    EXPECT_EQ(popupUnitText(readThermostatOptions(QStringLiteral("CF=1"))), QStringLiteral("°F"));

    // A step that is not a positive number would never reach a set point.
    for (const char *step : {"stepSize=abc", "stepSize=0", "stepSize=-1"}) {
        SCOPED_TRACE(step);
        EXPECT_DOUBLE_EQ(readThermostatOptions(QString::fromLatin1(step)).stepSize, 0.5);
    }
}

// The status key keeps the number as it is written, so "07" gives rtc07, while the id is numeric
// and loses the zero: commands to the same thermostat begin with rtc7. A group consists of the id,
// the command, its value and a closing 0.0.
TEST(ThermostatStatusTest, KeysAndCommandGroups)
{
    EXPECT_EQ(thermostatStatusKey(QStringLiteral("07")), QStringLiteral("rtc07"));
    EXPECT_EQ(thermostatId(QStringLiteral("07")), 7);
    EXPECT_EQ(thermostatId(QString()), std::nullopt) << "no thermostat, not thermostat 0";
    EXPECT_EQ(thermostatId(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(thermostatGroup(5, {4, 1}), QStringLiteral("rtc5,4,1,0.0"));
    EXPECT_EQ(thermostatGroup(12, {99, 14}), QStringLiteral("rtc12,99,14,0.0"));
    // The toggle asks for the opposite side: from -1 it sends 1, and 0 is treated like the
    // positive side and sends -1.
    EXPECT_EQ(heatCoolToggle(-1), (ThermostatCommand{6, 1}));
    EXPECT_EQ(heatCoolToggle(0), (ThermostatCommand{6, -1}));
}

// One control can mean different things depending on the row's state. Minus and Plus change the
// set point with command 4, or the fan speed with command 7 while the fan panel is open. HVAC
// control turns the buttons into command 99 with a mode, and the sixth button has a command only
// there.
TEST(ThermostatStatusTest, TheClassicRowsControlsSendTheirCommands)
{
    using C = RtcCellControl;
    struct Case
    {
        C control;
        RtcCellState state;
        // Empty when the control does nothing in that state, as with the third button of a row
        // that is already regulating.
        std::optional<ThermostatCommand> sent;
    };
    const RtcCellState regulating{};
    RtcCellState fanOpen;
    fanOpen.fanPanelOpen = true;
    RtcCellState picture;
    picture.iconState = 2;
    RtcCellState toggling;
    toggling.canManualHeatCoolChange = true;
    // A negative state makes the third button ask for 1, in line with heatCoolToggle.
    toggling.heatCoolState = -1;
    RtcCellState hvac;
    hvac.hvacControl = true;
    const Case cases[] = {
        {C::Minus, regulating, ThermostatCommand{4, -1}},
        {C::Plus, regulating, ThermostatCommand{4, 1}},
        {C::Minus, fanOpen, ThermostatCommand{7, -1}},
        {C::Plus, fanOpen, ThermostatCommand{7, 1}},
        {C::Button1, regulating, ThermostatCommand{1, 0}},
        {C::Button2, regulating, ThermostatCommand{2, 0}},
        {C::Button3, regulating, std::nullopt},
        {C::Button3, picture, ThermostatCommand{3, 0}},
        {C::Button3, toggling, ThermostatCommand{6, 1}},
        {C::Button4, regulating, ThermostatCommand{11, 0}},
        {C::Button5, regulating, ThermostatCommand{12, 0}},
        {C::Button6, regulating, std::nullopt},
        {C::Button1, hvac, ThermostatCommand{99, 6}},
        {C::Button2, hvac, ThermostatCommand{99, 0}},
        {C::Button3, hvac, ThermostatCommand{99, 1}},
        {C::Button4, hvac, ThermostatCommand{99, 3}},
        {C::Button5, hvac, ThermostatCommand{99, 14}},
        {C::Button6, hvac, ThermostatCommand{99, 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.control) << " hvac " << c.state.hvacControl
                                        << " state " << c.state.iconState);
        EXPECT_EQ(cellCommand(c.control, c.state), c.sent);
    }
}

// The classic row and the newer design use different pictures for most states, and the type of
// economy matters for state 5: type 1 gives im474 and type 2 im226 in the row. Unlisted states
// such as 42 or -1 fall back to the picture of state 1 with no button highlighted.
TEST(ThermostatStatusTest, PicturesOfTheStates)
{
    struct Case
    {
        int iconState;
        int ecoType;
        const char *cell;
        int highlighted;
        const char *design;
    };
    const Case cases[] = {
        {1, 1, "rtc006", 0, "rtc006"},     {2, 1, "rtc008", 1, "rtc008d1"},
        {3, 1, "rtc004", 5, "rtc004d1"},   {4, 1, "im475", 0, "rtc021d1"},
        {5, 1, "im474", 2, "rtc022d1"},    {5, 2, "im226", 2, "rtc023d1"},
        {6, 1, "im476", 4, "rtc020d1"},    {7, 1, "rtc003", 0, "rtc003"},
        {8, 1, "rtc005", 0, "rtc005"},     {9, 1, "rtc010", 0, "rtc010"},
        {42, 1, "rtc006", 0, "rtc006"},    {-1, 1, "rtc006", 0, "rtc006"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.iconState);
        EXPECT_EQ(cellStatePicture(c.iconState, c.ecoType), QLatin1String(c.cell));
        EXPECT_EQ(cellHighlightedButton(c.iconState), c.highlighted);
        EXPECT_EQ(designStatePicture(c.iconState, c.ecoType), QLatin1String(c.design));
    }
    // The sign picks the background, so -3 and -1 fall on the negative side and 3 on the positive
    // one.
    EXPECT_EQ(cellHeatCoolFace(-3).background, QStringLiteral("KnB1"));
    EXPECT_EQ(cellHeatCoolFace(-1).picture, QStringLiteral("rtc007"));
    EXPECT_EQ(cellHeatCoolFace(0).picture, QStringLiteral("rtc002"));
    EXPECT_EQ(cellHeatCoolFace(3).background, QStringLiteral("KnR1"));
    // The popup looks at more than the sign: -2 and -5 have different pictures.
    EXPECT_EQ(popupHeatCoolPicture(-2), QStringLiteral("rtc030d1"));
    EXPECT_EQ(popupHeatCoolPicture(-5), QStringLiteral("rtc031d1"));
    EXPECT_EQ(popupHeatCoolPicture(2), QStringLiteral("rtc032d1"));
    EXPECT_EQ(popupHeatCoolPicture(0), QStringLiteral("rtc033d1"));
    // The reverse of the buttons' commands: the fifth button sends mode 14, so mode 14 leads back
    // to 5. A mode without a button gives 0.
    EXPECT_EQ(hvacButtonOfMode(14), 5);
    EXPECT_EQ(hvacButtonOfMode(5), 0);
    EXPECT_EQ(hvacPicture(hvacButtonOfMode(9)), QStringLiteral("hvac026"));
}

} // namespace
