/*
 * Checks the functions that read option strings made of comma-separated key=value items. Each
 * takes the whole string, falls back to a default when an item is absent or unusable, and lets a
 * later item override an earlier one where a key repeats.
 */
#include "model/PageOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(PageOptionsTest, ExtraValueIsCaseSensitiveAndTheLastMatchWins)
{
    struct Case
    {
        const char *options, *key, *expected;
    };
    // A value ends at a second equals sign, so "a=x=y" gives "x". A semicolon does not separate
    // items. A missing key and an empty value both give an empty string.
    const Case cases[] = {
        {"a=1,b=2,a=3", "a", "3"}, {"A=1", "a", ""},
        {"a=x=y", "a", "x"},       {"a=", "a", ""},
        {"a,b=2", "a", ""},        {"", "a", ""},
        {"b=2,=5", "", "5"},       {"unit=*g;C,min=5", "min", "5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtraValue(c.options, c.key), QString(c.expected)) << c.options;
}

TEST(PageOptionsTest, PageColoursTakeDefaultChannelsAndTheLaterItem)
{
    // Colours are packed as alpha, red, green, blue: 0, 128 and 255 with the default alpha give
    // ff0080ff. Alpha 200 is c8, and sp keeps white for its other channels.
    const PageLook look = ReadPageLook("bgColorR=0,bgColorG=128,bgColorB=255,spColorA=200,"
                                       "bgBarColorB=7,bgBarColorB=9,fgBarColorR=x");
    EXPECT_TRUE(look.bg.set);
    EXPECT_EQ(look.bg.color, 0xff0080ffu);
    // The default colour is there even when no item was given, so set is what tells the two apart.
    EXPECT_FALSE(look.fg.set);
    EXPECT_EQ(look.fg.color, 0xff000000u);
    EXPECT_TRUE(look.sp.set);
    EXPECT_EQ(look.sp.color, 0xc8ffffffu);
    EXPECT_EQ(look.bgBar.color, 0xff000009u);
    // A channel that is not a number keeps its default, but the colour counts as given.
    EXPECT_TRUE(look.fgBar.set);
    EXPECT_EQ(look.fgBar.color, 0xff000000u);
    EXPECT_EQ(look.bgImageID, -1);
    EXPECT_EQ(look.pageIconColor, -1);
}

TEST(PageOptionsTest, PageImageAndIconColourOptions)
{
    struct Case
    {
        const char *options;
        int imageId, displayType, iconColor;
    };
    // The icon colour is 1 for white, 2 for black, 0 for other given values and -1 when the option
    // is absent. Case matters in keys and values.
    const Case cases[] = {
        {"bgImageID=12,bgImageDisplayType=3", 12, 3, -1},
        {"bgImageID=abc,bgImageDisplayType=", -1, 0, -1},
        {"indicolor=white", -1, 0, 1},
        {"indicolor=black", -1, 0, 2},
        {"indicolor=White", -1, 0, 0},
        {"indicolor=black,indicolor=red", -1, 0, 0},
        {"bgcolorR=1,BGIMAGEID=4", -1, 0, -1},
    };
    for (const Case &c : cases) {
        const PageLook look = ReadPageLook(c.options);
        EXPECT_EQ(look.bgImageID, c.imageId) << c.options;
        EXPECT_EQ(look.bgImageDisplayType, c.displayType) << c.options;
        EXPECT_EQ(look.pageIconColor, c.iconColor) << c.options;
        EXPECT_FALSE(look.bg.set) << c.options;
    }
}

TEST(PageOptionsTest, CameraAspectFromTheSizeOption)
{
    struct Case
    {
        const char *options;
        double ratio;
    };
    // The ratio is height over width: 480 / 640 = 0.75. A zero, missing or non-numeric side gives
    // 0, which also avoids dividing by zero. Unlike the page options, the key matches in capitals
    // too.
    const Case cases[] = {
        {"size=640x480", 0.75}, {"size=0x480", 0},     {"size=640", 0},
        {"size=-640x480", 0.7}, {"size=640x0", 0},     {"", 0},
        {"SIZE=100x50", 0.5},   {"size=10.5x21", 2.0}, {"size=axb", 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(CameraAspect(c.options), c.ratio) << c.options;
}

} // namespace
