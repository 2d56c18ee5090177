/*
 * Checks the rules of the switch row without building a widget. The option text is parsed into
 * SwitchOptions, whose style code leads to the pictures; further functions choose the look, turn
 * on and off into sent values and back, decide what a tap does, and map a shutter position to one
 * of five pictures. They are plain functions of their arguments, so the tests are tables of input
 * and expected result, and a trace names the failing row.
 */
#include "cells/SwitchCellPolicy.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

struct OptionsRow
{
    const char *text;
    SwitchOptions expected;
};

// Builds an expected value from the defaults plus the given changes, so a row also checks that the
// fields it does not name keep their defaults.
SwitchOptions with(std::function<void(SwitchOptions &)> change)
{
    SwitchOptions o;
    change(o);
    return o;
}

// Leaves the name at its default: custom pictures are given by number or id, not by name.
SwitchPicture custom(int icon, int imageId, bool invert)
{
    SwitchPicture p;
    p.icon = icon;
    p.imageId = imageId;
    p.invert = invert;
    return p;
}

void expectSamePicture(const SwitchPicture &actual, const SwitchPicture &expected)
{
    EXPECT_EQ(actual.icon, expected.icon);
    EXPECT_EQ(actual.imageId, expected.imageId);
    EXPECT_EQ(actual.invert, expected.invert);
    EXPECT_EQ(actual.name, expected.name);
}

TEST(SwitchOptionsTest, ItemsSetTheirFieldsAndBadItemsKeepDefaults)
{
    // The style code is the first five characters, so "SW0011" gives SW001, while lower case and
    // SW031 give none. Inv and RO must match in case as well. confirm needs a value other than 0,
    // and a bare "confirm" does nothing.
    const OptionsRow rows[] = {
        {"", {}},
        {"SW001,twobutton=1,stop=1/2/3", with([](SwitchOptions &o) {
             o.styleCode = "SW001";
             o.twoButton = true;
             o.stop = true;
             o.stopGroup = "1/2/3";
         })},
        // Two buttons need a style code, and the code must start the text.
        {"twobutton=1", {}},
        {"x=1,SW001,twobutton=1", {}},
        {"SW0011", with([](SwitchOptions &o) { o.styleCode = "SW001"; })},
        {"sw001", {}},
        {"SW031", {}},
        {"Inv", with([](SwitchOptions &o) { o.inverted = true; })},
        {"inv,ro", {}},
        {"RO", with([](SwitchOptions &o) { o.readOnly = true; })},
        {"confirm=0", {}},
        {"confirm=yes", with([](SwitchOptions &o) { o.confirm = true; })},
        {"confirm", {}},
        {"stop=", with([](SwitchOptions &o) { o.stop = true; })},
        {"SW999,cicon1nr=12,cicon1id=none,cicon1inv=1,cicon2nr=7x,cicon2id=31",
         with([](SwitchOptions &o) {
             o.styleCode = "SW999";
             // "none" and "7x" are no numbers, so these fields stay at -1 while the items around
             // them are taken.
             o.custom.off = custom(12, -1, true);
             o.custom.on = custom(-1, 31, false);
         })},
        {"isJalz=,posID=4711,tiltID=4712,onlypos=1", with([](SwitchOptions &o) {
             // An empty "isJalz=" is enough to set the flag. onlypos counts here, but has no
             // effect in the rows without isJalz.
             o.isJalz = true;
             o.posID = 4711;
             o.tiltID = 4712;
             o.onlyPos = true;
         })},
        {"onlypos=1", {}},
        // A value that is no number keeps its default, and the items after it still count.
        {"posID=abc,onlypos=1,confirm=1", with([](SwitchOptions &o) { o.confirm = true; })},
        {"cicon1nr=x,stop=0/0/1", with([](SwitchOptions &o) {
             o.stop = true;
             o.stopGroup = "0/0/1";
         })},
    };
    for (const OptionsRow &row : rows) {
        SCOPED_TRACE(row.text);
        const SwitchOptions o = parseSwitchOptions(QString::fromLatin1(row.text));
        const SwitchOptions &e = row.expected;
        EXPECT_EQ(o.styleCode, e.styleCode);
        EXPECT_EQ(o.inverted, e.inverted);
        EXPECT_EQ(o.readOnly, e.readOnly);
        EXPECT_EQ(o.confirm, e.confirm);
        EXPECT_EQ(o.stop, e.stop);
        EXPECT_EQ(o.stopGroup, e.stopGroup);
        EXPECT_EQ(o.twoButton, e.twoButton);
        expectSamePicture(o.custom.off, e.custom.off);
        expectSamePicture(o.custom.on, e.custom.on);
        EXPECT_EQ(o.isJalz, e.isJalz);
        EXPECT_EQ(o.onlyPos, e.onlyPos);
        EXPECT_EQ(o.posID, e.posID);
        EXPECT_EQ(o.tiltID, e.tiltID);
    }
}

TEST(SwitchOptionsTest, StylePicturesByLook)
{
    struct Row
    {
        const char *code;
        bool designOne;
        // A picture has either an icon number or a name: -1 goes with a name, and an empty name
        // with a number. Both are unset for SW999 and the unknown SW031.
        int offIcon, onIcon;
        const char *offName, *onName;
    };
    // The blinds names end in the position band: off is band 5 and on is band 1, the same scheme
    // that positionPictureName uses.
    const Row rows[] = {
        {"SW001", false, 1, 2, "", ""},
        {"SW001", true, -1, -1, "d1in2168", "d1in2095"},
        {"SW006", true, 8, 10, "", ""}, // design one tints the classic icons
        {"SW025", false, 38, 39, "", ""},
        {"SW026", false, -1, -1, "blinds01-5", "blinds01-1"},
        {"SW030", true, -1, -1, "blinds05-5", "blinds05-1"},
        {"SW999", false, -1, -1, "", ""},
        {"SW031", false, -1, -1, "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.code) + (row.designOne ? " design one" : " classic"));
        const SwitchStylePictures p = switchStylePictures(row.code, row.designOne);
        EXPECT_EQ(p.off.icon, row.offIcon);
        EXPECT_EQ(p.on.icon, row.onIcon);
        EXPECT_EQ(p.off.name, row.offName);
        EXPECT_EQ(p.on.name, row.onName);
    }
    // The styles SW026 to SW030 have position pictures, numbered from 1 to 5; 0 means that the
    // style has none.
    EXPECT_EQ(switchPositionIcon("SW025"), 0);
    EXPECT_EQ(switchPositionIcon("SW026"), 1);
    EXPECT_EQ(switchPositionIcon("SW030"), 5);
}

TEST(SwitchOptionsTest, LookByPicturesButtonsAndDesign)
{
    // Without pictures the row stays a toggle, even with two buttons asked for. The design matters
    // for the two-button look, where it chooses between the classic and the design form.
    EXPECT_EQ(switchLook(false, true, true), SwitchLook::Toggle);
    EXPECT_EQ(switchLook(true, false, true), SwitchLook::SingleIcon);
    EXPECT_EQ(switchLook(true, true, false), SwitchLook::ClassicTwoButtons);
    EXPECT_EQ(switchLook(true, true, true), SwitchLook::DesignTwoButtons);
}

TEST(SwitchOptionsTest, ValuesSentAndShown)
{
    // The second argument inverts the value sent, so switching an inverted row on sends "0".
    EXPECT_EQ(onOffValue(true, false), "1");
    EXPECT_EQ(onOffValue(false, false), "0");
    EXPECT_EQ(onOffValue(true, true), "0");
    EXPECT_EQ(onOffValue(false, true), "1");
    struct Row
    {
        const char *value;
        bool inverted;
        bool shownOn;
    };
    // Only the exact text "1" counts as on, and the inversion is applied afterwards. "1.0" is
    // therefore off, and "2" on an inverted row is on.
    const Row rows[] = {{"1", false, true},    {"0", false, false},  {"1", true, false},
                        {"0", true, true},     {"on", false, false}, {"", false, false},
                        {"1.0", false, false}, {"2", true, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(shownStateFromStatus(row.value, row.inverted), row.shownOn);
    }
}

TEST(SwitchOptionsTest, TapStartsAndStopsMoves)
{
    struct Row
    {
        const char *name;
        bool stopGroup, moving;
        // Milliseconds since the move began, or nothing when no start is known.
        std::optional<qint64> since;
        bool shownOn;
        SwitchTap expected;
    };
    // The expected values are stop, shownOn and moving, in this order. A stop leaves the shown
    // state as it was, while a new move flips it. After 120 s the move counts as over: at 120000 a
    // tap still stops, at 121000 it starts the next move. Without a stop group a tap just toggles.
    const Row rows[] = {
        {"plain toggle on", false, false, std::nullopt, false, {false, true, false}},
        {"plain toggle off", false, false, 5000, true, {false, false, false}},
        {"first tap starts a move", true, false, std::nullopt, false, {false, true, true}},
        {"tap while moving stops", true, true, 1000, true, {true, true, false}},
        {"tap at 120 s still stops", true, true, 120000, true, {true, true, false}},
        {"tap after 120 s moves again", true, true, 121000, true, {false, false, true}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const SwitchTap t = switchTap(row.stopGroup, row.moving, row.since, row.shownOn);
        EXPECT_EQ(t.stop, row.expected.stop);
        EXPECT_EQ(t.shownOn, row.expected.shownOn);
        EXPECT_EQ(t.moving, row.expected.moving);
    }
}

TEST(SwitchOptionsTest, PositionBands)
{
    // Both edges of each band are listed: 86 to 100 is band 1, 63 to 85 band 2, 39 to 62 band 3,
    // 16 to 38 band 4 and 0 to 15 band 5.
    const std::pair<int, int> bands[] = {{100, 1}, {86, 1}, {85, 2}, {63, 2}, {62, 3},
                                         {39, 3},  {38, 4}, {16, 4}, {15, 5}, {0, 5}};
    for (const auto &[pos, band] : bands)
        EXPECT_EQ(positionBand(pos), band) << pos;
    // The name joins the style's position icon and the band: icon 2 at 86 gives band 1, thus
    // "blinds02-1".
    EXPECT_EQ(positionPictureName(2, 86), "blinds02-1");
    EXPECT_EQ(positionPictureName(5, 15), "blinds05-5");
}

} // namespace
