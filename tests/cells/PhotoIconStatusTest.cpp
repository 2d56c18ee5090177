// What a floor-plan icon shows of a pushed value, kind by kind through the kinds' table.
#include "cells/RowKindTable.h"
#include "core/StatusStore.h"
#include "model/TorvixPageComponent.h"
#include "widgets/IPhotoIcon.h"

#include <gtest/gtest.h>

namespace {

// Writes down what the icon is asked to show, one line per call.
class RecordingIcon : public IPhotoIcon
{
public:
    // arg() writes a bool as 1 or 0, which is why the expected lines read "onoff 1" and "onoff 0".
    void showOnOff(bool on) override { shown << QStringLiteral("onoff %1").arg(on); }
    void showIconCode(int code) override { shown << QStringLiteral("code %1").arg(code); }
    void showDimLevel(int level) override { shown << QStringLiteral("dim %1").arg(level); }
    void showNumber(double value) override { shown << QStringLiteral("number %1").arg(value); }
    void showTime(qint64 seconds) override { shown << QStringLiteral("time %1").arg(seconds); }
    void showChannel(int channel, qint64 level) override
    {
        shown << QStringLiteral("channel %1 %2").arg(channel).arg(level);
    }
    void showThermostat(std::optional<int> mode, std::optional<int> heatCool) override
    {
        // A state that was not in the value is written as "-", so a missing state differs from a
        // state of 0.
        const auto text = [](std::optional<int> n) { return n ? QString::number(*n) : "-"; };
        shown << QStringLiteral("thermostat %1 %2").arg(text(mode), text(heatCool));
    }
    void showFreeText(const QString &value) override { shown << "text " + value; }
    void showCover(const QString &address) override { shown << "cover " + address; }
    void showInView(const QString &data) override { shown << "view " + data; }

    // The calls in the order they came. The tests compare the whole list, so a call too many, a
    // missing one or a changed order fails.
    QStringList shown;
};

class PhotoIconStatusTest : public ::testing::Test
{
protected:
    // The status store is shared between tests. Emptying it before and after keeps values from one
    // test out of the next.
    void SetUp() override { statusStore() = StatusStore(); }
    void TearDown() override { statusStore() = StatusStore(); }
};

TEST_F(PhotoIconStatusTest, WhatAnIconShowsByKind)
{
    struct Case
    {
        const char *kind, *statusgroup, *extra, *key, *value;
        // The role says which of the component's values the key stands for: 0 is the main one, 1
        // the second value of a control, and for "rgb" 0 to 2 are the channels.
        int role;
        QStringList shown;
    };
    // "iconState=3,heatCoolState=2" and "iconState=4" in base64.
    const char *thermostatState = "aWNvblN0YXRlPTMsaGVhdENvb2xTdGF0ZT0y";
    const char *modeOnly = "aWNvblN0YXRlPTQ=";
    // A switch is on for 1 but not for 2, while a dimmer at 42 is on and reports its level as a
    // second call. A decimal comma is read as a point, and "x" as 0. A colour channel must come
    // with its own key and role, and its level is passed on unclipped, as 300 shows. Both icons of
    // a row may hang on one key, so a single status gives "code 12" and "code 13"; a value that
    // fails the rule shows nothing.
    const Case cases[] = {
        {"switch", "1/1/1", "", "1/1/1", "1", 0, {"onoff 1"}},
        {"switch", "1/1/1", "", "1/1/1", "2", 0, {"onoff 0"}},
        // Only the icon's own key in role 0 is its value.
        {"switch", "1/1/1", "", "1/1/1", "1", 1, {}},
        {"switch", "1/1/1", "", "1/1/2", "1", 0, {}},
        {"dimmer", "1/1/1", "", "1/1/1", "42", 0, {"onoff 1", "dim 42"}},
        {"dimmer", "1/1/1", "", "1/1/1", "0", 0, {"onoff 0", "dim 0"}},
        {"humid", "2", "", "2", "40,5", 0, {"number 40.5"}},
        {"freevalue", "2", "", "2", "x", 0, {"number 0"}},
        {"tempcontrol", "2", "ct=3", "2", "21.5", 0, {"number 21.5"}},
        {"freecontrol", "2", "ct=3", "3", "22", 1, {}},
        {"time", "4", "", "4", "3000000000", 0, {"time 3000000000"}},
        {"flextext", "5", "", "5", "open", 0, {"text open"}},
        {"albumcover", "5", "", "5", "http://x/a.jpg", 0, {"cover http://x/a.jpg"}},
        {"weatherinfo", "5", "", "5", "data", 0, {"view data"}},
        {"semelement", "0", "", "cid844424930131972", "[1]", 0, {"view [1]"}},
        {"semelement", "0", "", "844424930131972", "[2]", 0, {"view [2]"}},
        {"semelement", "0", "", "cid844424930131972", "[3]", 1, {}},
        {"ocppcharger", "2", "", "cid1125899906842923", "busy", 0, {}},
        {"rgb", "", "RSt=7,GSt=8,BSt=9", "8", "128", 1, {"channel 1 128"}},
        {"rgb", "", "RSt=7,GSt=8,BSt=9", "9", "300", 2, {"channel 2 300"}},
        {"rgb", "", "RSt=7,GSt=8,BSt=9", "9", "5", 1, {}},
        {"rtc", "", "", "rtc2", thermostatState, 0, {"thermostat 3 2"}},
        {"rtc", "", "", "rtc2", modeOnly, 0, {"thermostat 4 -"}},
        {"rtc", "", "", "rtc3", modeOnly, 0, {}},
        {"iconrow",
         "",
         "nroficons=2,icon0stat=78-eq-1-i,icon0icim=12-0-0,icon1stat=78-eq-1-i,"
         "icon1icim=13-0-0",
         "78",
         "1",
         0,
         {"code 12", "code 13"}},
        {"iconrow", "", "nroficons=1,icon0stat=78-eq-1-i,icon0icim=12-0-0", "78", "0", 0, {}},
        {"scene", "5", "", "5", "1", 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2=%3 role %4")
                         .arg(c.kind, c.key, c.value)
                         .arg(c.role)
                         .toStdString());
        TorvixPageComponent node;
        node.cType = c.kind;
        node.statusgroup = c.statusgroup;
        // Every component gets the value 2, which makes "rtc2" the key of the thermostat rows;
        // "rtc3" is another thermostat and is ignored.
        node.value = QStringLiteral("2");
        node.extra = c.extra;
        // A new icon for each case, so the list holds nothing from the case before.
        RecordingIcon icon;
        // The status is given as key, value and role, the same key and role that the kind's reads
        // ask for.
        RowKindOf(node.cType).showStatus(icon, node, {c.key, c.value, c.role});
        EXPECT_EQ(icon.shown, c.shown);
    }
}

// Some kinds keep what their icon was handed in the node, where their popup cell reads it.
TEST_F(PhotoIconStatusTest, ValuesKeptForThePopupCell)
{
    RecordingIcon icon;
    TorvixPageComponent dimmer, control, charger, thermostat;
    dimmer.cType = "dimmer";
    dimmer.statusgroup = "1";
    RowKindOf(dimmer.cType).showStatus(icon, dimmer, {"1", "42", 0});
    // The level is shown by the icon and also stored as a number in the component, so a popup
    // opened later starts from 42.
    EXPECT_EQ(dimmer.currentFValue(), 42);

    control.cType = "freecontrol";
    control.statusgroup = "2";
    control.extra = "ct=3";
    RowKindOf(control.cType).showStatus(icon, control, {"3", "22.5", 1});
    // Role 1 goes to the second value. The icon itself shows nothing for it, as the table above
    // expects, so the component is where it ends up.
    EXPECT_EQ(control.currentFValue2(), 22.5);

    charger.cType = "ocppcharger";
    charger.statusgroup = "2";
    RowKindOf(charger.cType).showStatus(icon, charger, {"cid1125899906842923", "busy", 0});
    // The charger's icon shows nothing either; its status is kept as plain text.
    EXPECT_EQ(charger.currentSValue(), "busy");

    thermostat.cType = "rtc";
    // The value gives the key: 2 makes the component answer to "rtc2".
    thermostat.value = "2";
    RowKindOf(thermostat.cType).showStatus(icon, thermostat, {"rtc2", "aWNvblN0YXRlPTQ=", 0});
    // The stored text is already decoded from base64, so its reader gets the plain options.
    EXPECT_EQ(thermostat.FSValue1, "iconState=4");
}

} // namespace
