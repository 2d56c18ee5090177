/*
 * Checks which colours a page gets from its options, from the average colour of its background
 * picture and from the design in use. Each test writes the options into extra, calls fillColors
 * and then asks ChoosePageColors, in that order. Design 0 follows the page's own options, while
 * design 1 takes the theme's colours instead.
 */
#include "pages/PageColors.h"
#include "model/TorvixPageComponent.h"
#include "widgets/oDesign.h"

#include <gtest/gtest.h>

namespace {

TEST(PageColorsTest, ClassicPageOptionsAndDefaults)
{
    struct Case
    {
        const char *options;
        QRgb text, headerText, background, cells, headerBar;
    };
    // One channel is enough to change a colour's defaults: cells are opaque E0E0E0 without
    // options, but spColorR=1 alone gives 0001FFFF, with alpha 0 and green and blue at 255. Header
    // text follows the text colour until it has a channel of its own.
    for (const Case &c : {
             Case{"", 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFE0E0E0, 0xFF728CA7},
             Case{"fgColorR=255,fgColorG=0,fgColorB=0", 0xFFFF0000, 0xFFFF0000, 0xFFFFFFFF,
                  0xFFE0E0E0, 0xFF728CA7},
             // Channels not given keep their defaults (cells: white, transparent).
             Case{"fgColorR=255,fgBarColorG=255,bgColorR=0,bgColorG=0,spColorR=1,bgBarColorA=0",
                  0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x0001FFFF, 0x00000096},
         }) {
        TorvixPageComponent page;
        page.cType = "page";
        page.extra = c.options;
        page.fillColors();
        const PageColors colors = ChoosePageColors(page, 0);
        EXPECT_EQ(colors.text, c.text) << c.options;
        EXPECT_EQ(colors.headerText, c.headerText) << c.options;
        EXPECT_EQ(colors.background, c.background) << c.options;
        EXPECT_EQ(colors.cells, c.cells) << c.options;
        EXPECT_EQ(colors.headerBar, c.headerBar) << c.options;
        EXPECT_FALSE(colors.backgroundPicture);
    }
}

TEST(PageColorsTest, WithoutATextColourTheTextStandsOutFromWhatIsBehindIt)
{
    struct Case
    {
        const char *options;
        std::optional<ArgbColor> picture; // the background picture's average colour
        QRgb text;
    };
    // The dark red and the dark blue call for white text, the light wood for black. The last case
    // gives its own text colour, which is kept even though it is dark on a dark picture.
    for (const Case &c : {
             Case{"bgImageID=4", 0xFF6A1018, 0xFFFFFFFF}, // a dark red curtain
             Case{"bgImageID=4", 0xFFB0A090, 0xFF000000}, // a light wood
             Case{"bgColorR=0,bgColorG=0,bgColorB=64", std::nullopt, 0xFFFFFFFF},
             Case{"fgColorR=10,fgColorG=10,fgColorB=10,bgImageID=4", 0xFF6A1018, 0xFF0A0A0A},
         }) {
        TorvixPageComponent page;
        page.cType = "page";
        page.extra = c.options;
        page.fillColors();
        const PageColors colors = ChoosePageColors(page, 0, c.picture);
        EXPECT_EQ(colors.text, c.text) << c.options;
        EXPECT_EQ(colors.headerText, c.text) << c.options;
    }
}

TEST(PageColorsTest, DesignOneTakesTheTheme)
{
    setDesign(1, 4, false, false);
    TorvixPageComponent page;
    page.cType = "page";
    page.extra = "fgColorR=255,bgImageID=3";
    page.fillColors();
    const PageColors colors = ChoosePageColors(page, 1);
    EXPECT_EQ(colors.text, getTextColor());
    EXPECT_EQ(colors.background, getThemePageBGColor());
    EXPECT_EQ(colors.cells, getThemeSPColor());
    EXPECT_EQ(colors.headerText, getHeaderTextColor());
    EXPECT_FALSE(colors.headerBar.has_value());
    EXPECT_FALSE(colors.backgroundPicture) << "no background pictures in design one";
    // The same page does have a background picture in design 0, so its absence above comes from
    // the design and not from the options.
    EXPECT_TRUE(ChoosePageColors(page, 0).backgroundPicture);
    // The design is shared state, so it is put back for the tests that follow. The checks above
    // are EXPECT and not ASSERT, so this line is reached even when one fails.
    setDesign(0, 0, false, false);
}

} // namespace
