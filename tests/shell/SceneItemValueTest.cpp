/*
 * Checks how a SceneItemValue reads and writes a SceneListItem, without any form or gateway. Sets
 * go through the ISceneValue interface into the item's fields, mark the item as changed and, while
 * the preview condition holds, send a preview line. The fixture catches those lines through the
 * item's static hook. Reads are checked the other way round: fields are filled first, then the
 * level, colour, choices and texts made from them are compared.
 */
#include "shell/SceneItemValue.h"

#include "core/LocalisedNames.h"
#include "core/SceneListItem.h"
#include "support/LanguageScope.h"

#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

SceneListItem part(int id, int type)
{
    SceneListItem item;
    item.id = id;
    item.rtype = type;
    return item;
}

// A command item keeps its default id, and its kind goes into rtype as with a part. Its preview
// line differs, though: it starts with "0 -10" and ends with the key and the value, as in "c2,30".
SceneListItem command(const QString &key, int type)
{
    SceneListItem item;
    item.iscommand = true;
    item.rtype = type;
    item.setCommand(key);
    return item;
}

class SceneItemValueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook is static and captures this fixture, so TearDown has to clear it before the
        // fixture goes.
        SceneListItem::previewHook = [this](SceneListItem *, const QString &line) {
            previews << line;
        };
    }
    void TearDown() override { SceneListItem::previewHook = nullptr; }

    QStringList previews;
};

// Each set goes into the item's own fields, as its preview line shows them, and previews the
// item at once.
TEST_F(SceneItemValueTest, SetsGoIntoTheItemsFieldsAndPreviewIt)
{
    // A preview line holds id, type, ival, fval, rval, gval and bval in that order. So a colour
    // temperature of 2700 lands in the red field, and 0xFF0A141E splits into 10, 20 and 30. An
    // HVAC mode stores the index and ignores the entry's text, while a choice command stores the
    // text. A level of 27 on a real-number command means 2.7.
    const struct
    {
        const char *what;
        SceneListItem item;
        std::function<void(ISceneValue &)> set;
        QString line;
    } cases[] = {
        {"switch", part(11, 0), [](ISceneValue &v) { v.setOn(true); }, "11 0 1 0 0 0 0\n"},
        {"dimmer", part(12, 1), [](ISceneValue &v) { v.setLevel(65); }, "12 1 65 0 0 0 0\n"},
        {"colour temperature", part(12, 1), [](ISceneValue &v) { v.setColourTemperature(2700); },
         "12 1 0 0 2700 0 0\n"},
        {"colour", part(13, 5), [](ISceneValue &v) { v.setColour(0xFF0A141E); },
         "13 5 0 0 10 20 30\n"},
        {"HVAC mode by index", part(15, 31), [](ISceneValue &v) { v.setChoice(2, "x"); },
         "15 31 2 0 0 0 0\n"},
        {"temperature with a comma", part(14, 32), [](ISceneValue &v) { v.setText("21,5"); },
         "14 32 0 21.5 0 0 0\n"},
        {"temperature with a dot", part(14, 32), [](ISceneValue &v) { v.setText("-2.5"); },
         "14 32 0 -2.5 0 0 0\n"},
        {"whole number", command("c2", 2), [](ISceneValue &v) { v.setLevel(30); },
         "0 -10 0 0 0 0 0 c2,30\n"},
        {"real number in tenths", command("c4", 3), [](ISceneValue &v) { v.setLevel(27); },
         "0 -10 0 0 0 0 0 c4,2.7\n"},
        {"text", command("c5", 4), [](ISceneValue &v) { v.setText("tv, 2"); },
         "0 -10 0 0 0 0 0 c5,tv, 2\n"},
        {"choice by entry", command("c6", 5), [](ISceneValue &v) { v.setChoice(1, "radio"); },
         "0 -10 0 0 0 0 0 c6,radio\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        previews.clear();
        SceneListItem item = c.item;
        // Cleared on the copy, so the flag checked below can come only from the set under test.
        item.changed = false;
        SceneItemValue value(item, [] { return true; });
        c.set(value);
        EXPECT_TRUE(item.changed);
        EXPECT_EQ(previews, QStringList{c.line});
    }
}

// A lone minus sign or an empty field occurs while a user is still typing, so such text must leave
// the value, the changed flag and the preview alone.
TEST_F(SceneItemValueTest, ATextThatIsNoNumberLeavesANumberAsItIs)
{
    SceneListItem temperature = part(14, 32);
    temperature.setFval(21.5);
    temperature.changed = false;
    SceneItemValue value(temperature, [] { return true; });
    for (const char *text : {"-", "", "2..5", "warm"})
        value.setText(text);
    EXPECT_DOUBLE_EQ(temperature.fval(), 21.5);
    EXPECT_FALSE(temperature.changed);
    EXPECT_TRUE(previews.isEmpty());
}

// The condition is asked again at each set, not once at construction: the same object first stores
// silently and then previews. The value is stored in both cases.
TEST_F(SceneItemValueTest, PreviewsOnlyWhileAskedAndOpensWhatItWasGiven)
{
    bool previewing = false;
    int opened = 0;
    SceneListItem lamp = part(11, 0);
    SceneItemValue value(
        lamp, [&] { return previewing; }, [&] { ++opened; });
    value.setOn(true);
    EXPECT_EQ(lamp.ival(), 1);
    EXPECT_TRUE(previews.isEmpty());
    previewing = true;
    value.setOn(false);
    EXPECT_EQ(previews, QStringList{"11 0 0 0 0 0 0\n"});
    value.open();
    EXPECT_EQ(opened, 1);
    SceneItemValue without(lamp, [] { return false; });
    without.open(); // nothing to open
}

// Real numbers become slider positions in tenths. The value rounds to the nearest tenth, 1.46 to
// 15, while the limits round outwards, 0.55 down to 5 and 3.51 up to 36, so the slider covers the
// full range. Without a range of its own a real command gets 0 to 1000, that is 0.0 to 100.0.
TEST_F(SceneItemValueTest, ASliderReadsThePercentageOrTheCommandsNumber)
{
    SceneListItem dimmer = part(12, 1);
    dimmer.setIval(40);
    SceneListItem whole = command("c2", 2);
    whole.ivalmax = 50;
    whole.setIval(30);
    SceneListItem real = command("c4", 3);
    real.fvalmin = 0.55;
    real.fvalmax = 3.51;
    real.setFval(1.46);
    SceneListItem unranged = command("c7", 3);
    unranged.setFval(2.5);
    const struct
    {
        SceneListItem *item;
        SceneLevel level;
    } cases[] = {
        {&dimmer, {.position = 40, .unit = "%"}},
        {&whole, {.position = 30, .minimum = 0, .maximum = 50}},
        {&real, {.position = 15, .minimum = 5, .maximum = 36, .tenths = true}},
        {&unranged, {.position = 25, .minimum = 0, .maximum = 1000, .tenths = true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item->name.toStdString() + c.item->command().toStdString());
        EXPECT_EQ(SceneItemValue(*c.item, {}).level(), c.level);
    }
}

TEST_F(SceneItemValueTest, ReadsShowTheItemAsItIs)
{
    LocaleScope german{QLocale(QLocale::German)};
    SceneListItem dimmer = part(12, 1);
    dimmer.setRval(2700);
    // An rval alone is not enough: the colour temperature is reported only once options is set to
    // 2.
    EXPECT_EQ(SceneItemValue(dimmer, {}).colourTemperature(), std::nullopt);
    dimmer.options = 2;
    EXPECT_EQ(SceneItemValue(dimmer, {}).colourTemperature(), 2700);

    SceneListItem light = part(13, 5);
    light.setRval(10);
    light.setGval(20);
    light.setBval(300); // a channel out of range keeps its low byte
    // 300 is 0x12C, so 0x2C remains as the blue byte.
    EXPECT_EQ(SceneItemValue(light, {}).colour(), 0xFF0A142Cu);

    SceneListItem mode = part(15, 31);
    mode.setIval(2);
    const SceneItemValue hvac(mode, {});
    EXPECT_EQ(hvac.choices().split(','),
              (QStringList{HvacModeName(0), HvacModeName(1), HvacModeName(2), HvacModeName(3),
                           HvacModeName(4)}));
    EXPECT_EQ(hvac.text(), HvacModeName(2));

    SceneListItem source = command("c6", 5);
    source.svalcvs = "tv,radio";
    source.setSval("radio");
    EXPECT_EQ(SceneItemValue(source, {}).choices(), "tv,radio");
    EXPECT_EQ(SceneItemValue(source, {}).text(), "radio");

    SceneListItem temperature = part(14, 32);
    temperature.setFval(21.5);
    EXPECT_EQ(SceneItemValue(temperature, {}).text(), "21,5") << "as the user writes numbers";

    SceneListItem blinds = part(1, 36);
    blinds.setIval(40);
    EXPECT_EQ(SceneItemValue(blinds, {}).valueText(), "40%");
    blinds.options = 2;
    blinds.setRval(20);
    // With options at 2 the blinds show rval as an angle behind the percentage.
    EXPECT_EQ(SceneItemValue(blinds, {}).valueText(), QString("40% / 20") + QChar(0x00B0));
    EXPECT_EQ(SceneItemValue(temperature, {}).valueText(), "");
}

} // namespace
