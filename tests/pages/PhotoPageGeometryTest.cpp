/*
 * Checks the arithmetic that lays out a photo page: margins from the border type, the picture
 * fitted between them, and icons placed on the fitted picture. The values flow in that order, as
 * photoMargins feeds fitPhotoPicture, whose PhotoPicture (size W by H, offset ox and oy) is the
 * frame placePhotoIcon works in. Further tests cover the least text size, an overview sized by the
 * plan's width, and the reading of page options and picture numbers.
 */
#include "pages/PhotoPageGeometry.h"
#include "support/model/PageTreeBuilder.h"

#include <gtest/gtest.h>

namespace {

TEST(PhotoPageGeometry, MarginsByBorderType)
{
    struct Case
    {
        int bordertype;
        qreal scale, side, bottom;
    } cases[] = {{1, 1, 0, 0}, {2, 1.5, 40, 40}, {3, 1, 10, 85}, {3, 2, 10, 160}, {7, 1, 10, 85}};
    // Only the bottom of border type 3 follows the scale: 85 at scale 1 and 160 at scale 2, which
    // is 10 + 75 * scale. Type 2 stays at 40 even at 1.5, and the unknown type 7 gives the same
    // margins as 3.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bordertype);
        const PhotoMargins m = photoMargins(c.bordertype, c.scale);
        EXPECT_DOUBLE_EQ(m.side, c.side);
        EXPECT_DOUBLE_EQ(m.bottom, c.bottom);
    }
}

TEST(PhotoPageGeometry, PictureFitsBetweenTheMarginsCentredInTheBand)
{
    // A picture twice as wide as high on a square page is limited by the width.
    const PhotoPicture wide = fitPhotoPicture({600, 600}, {400, 200}, photoMargins(3, 1));
    // The width is 600 less 10 on either side, and half of that is the height. The band runs from
    // 10 to 515, so a height of 290 centred in it starts at 117.5.
    EXPECT_DOUBLE_EQ(wide.W, 580);
    EXPECT_DOUBLE_EQ(wide.H, 290);
    EXPECT_DOUBLE_EQ(wide.ox, 10);
    EXPECT_DOUBLE_EQ(wide.oy, (600 - 85 + 10 - 290) / 2.0);

    // A tall picture is limited by the band between the top margin and the bottom reserve.
    const PhotoPicture tall = fitPhotoPicture({600, 600}, {100, 200}, photoMargins(2, 1));
    // The band is 600 - 2 * 40 = 520 high, which makes the picture 260 wide; (600 - 260) / 2 puts
    // it at 170.
    EXPECT_DOUBLE_EQ(tall.H, 520);
    EXPECT_DOUBLE_EQ(tall.W, 260);
    EXPECT_DOUBLE_EQ(tall.ox, 170);
    EXPECT_DOUBLE_EQ(tall.oy, 40);

    // Without a picture the icons are placed on the whole page.
    const PhotoPicture none = fitPhotoPicture({600, 400}, {}, photoMargins(3, 1));
    EXPECT_DOUBLE_EQ(none.W, 600);
    EXPECT_DOUBLE_EQ(none.H, 400);
    EXPECT_DOUBLE_EQ(none.ox, 0);
    EXPECT_DOUBLE_EQ(none.oy, 0);

    // A page smaller than its margins gives an empty picture, not a negative one.
    const PhotoPicture tiny = fitPhotoPicture({30, 30}, {100, 100}, photoMargins(2, 1));
    // Two margins of 40 on a page of 30 would leave -50, which is held at 0.
    EXPECT_DOUBLE_EQ(tiny.W, 0);
    EXPECT_DOUBLE_EQ(tiny.H, 0);
}

TEST(PhotoPageGeometry, IconsArePlacedInThousandthsOfThePicture)
{
    // Width, height and offsets all differ, so mixing up the axes or dropping an offset shows.
    // Position (100, 200) becomes 20 + 100 * 1000 / 1000 = 120 and 30 + 200 * 500 / 1000 = 130.
    const PhotoPicture picture{1000, 500, 20, 30};
    // Without an explicit size an icon is a fifteenth of the picture's width times poss / 100, so
    // poss 150 gives 100. Text without a width takes fontsize * W / 4000 pixels a letter: 25 * 8 =
    // 200. A time is given room for 30 letters whatever its length: 20 * 30 = 600.
    struct Case
    {
        const char *what;
        PhotoIconPlacement icon;
        QRectF expected;
    } cases[] = {
        {"square image icon", {.posx = 100, .posy = 200, .poss = 150}, {120, 130, 100, 100}},
        {"explicit size",
         {.posx = 500, .posy = 500, .sizex = 100, .sizey = 200, .sizeset = true},
         {520, 280, 100, 100}},
        // An icon with a width but no height has no explicit size.
        {"sizex alone", {.sizex = 300, .poss = 100}, {20, 30, 1000 / 15.0, 1000 / 15.0}},
        {"text by its length",
         {.fontsize = 100, .istext = true, .textLength = 8},
         {20, 30, 200, 1000 / 15.0}},
        {"text with a width", {.sizex = 120, .istext = true}, {20, 30, 120, 1000 / 15.0}},
        {"time",
         {.fontsize = 80, .istext = true, .isTime = true, .textLength = 3},
         {20, 30, 600, 1000 / 15.0}},
        {"right-aligned text ends at its position",
         {.posx = 500, .sizex = 100, .istext = true, .alignright = true},
         {420, 30, 100, 1000 / 15.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRectF placed = placePhotoIcon(c.icon, picture);
        // The fifteenths have no exact binary value, hence the small tolerance.
        EXPECT_NEAR(placed.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(placed.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(placed.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(placed.height(), c.expected.height(), 1e-9);
    }
}

// On a small plan a text icon's font is raised to the least size, and its box grows by as
// much from where its text begins (ends, aligned right), about its middle line, staying on the
// plan; on a plan large enough nothing changes.
TEST(PhotoPageGeometry, TextIconsKeepALeastSizeAndStayOnThePlan)
{
    const PhotoPicture small{320, 200, 40, 250}; // fontsize 100: 8 pixels
    const PhotoPicture large{1000, 625, 20, 30}; // 25 pixels
    // On the small plan 8 pixels are raised to 16, so boxes double. In the second case the start
    // is 40 + 32 = 72, and the four letters need 64 instead of 32. The height doubles about the
    // old middle line, so the top moves up by half the old height.
    struct Case
    {
        const char *what;
        PhotoPicture picture;
        PhotoIconPlacement icon;
        QRectF expected;
    } cases[] = {
        {"large plan: as placed",
         large,
         {.posx = 100, .posy = 100, .istext = true, .textLength = 4, .leastTextPixels = 16},
         {120, 92.5, 100, 1000 / 15.0}},
        {"small plan: twice as large from its start about its middle",
         small,
         {.posx = 100, .posy = 500, .istext = true, .textLength = 4, .leastTextPixels = 16},
         {72, 350 + 320 / 15.0 / 2 - 320 / 15.0, 64, 2 * 320 / 15.0}},
        {"aligned right: it keeps its end",
         small,
         {.posx = 500,
          .posy = 500,
          .sizex = 100,
          .istext = true,
          .alignright = true,
          .leastTextPixels = 16},
         {200 - 64, 350 + 320 / 15.0 / 2 - 320 / 15.0, 64, 2 * 320 / 15.0}},
        {"at the plan's right and bottom edges it moves onto the plan",
         small,
         {.posx = 900, .posy = 990, .istext = true, .textLength = 8, .leastTextPixels = 16},
         {40 + 320 - 128, 250 + 200 - 2 * 320 / 15.0, 128, 2 * 320 / 15.0}},
        {"a clock's room for 30 letters ends at the plan's edge: its time begins where placed",
         small,
         {.posx = 30, .posy = 500, .istext = true, .isTime = true, .leastTextPixels = 16},
         {40 + 9.6, 350 + 320 / 15.0 / 2 - 320 / 15.0, 320 - 9.6, 2 * 320 / 15.0}},
        {"a text longer than the room left moves onto the plan as a whole",
         small,
         {.posx = 800, .posy = 500, .istext = true, .textLength = 8, .leastTextPixels = 16},
         {40 + 320 - 128, 350 + 320 / 15.0 / 2 - 320 / 15.0, 128, 2 * 320 / 15.0}},
    };
    // Near the right edge the two kinds of text differ. Eight letters placed at 296 need 128 and
    // would end at 424, past the edge at 360, so the box moves back to 232. A clock would need
    // 480, more than the whole plan, so it keeps its start at 49.6 and its box is cut to 310.4.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRectF placed = placePhotoIcon(c.icon, c.picture);
        EXPECT_NEAR(placed.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(placed.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(placed.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(placed.height(), c.expected.height(), 1e-9);
    }
    EXPECT_EQ(photoTextPixels(100, 320, 16), 16);
    EXPECT_EQ(photoTextPixels(100, 1000, 16), 25);
}

TEST(PhotoPageGeometry, EnergyOverviewKeepsToThePlansScale)
{
    // The overview's design size on a plan 1000 wide; on a plan in a narrow column it shrinks
    // with the plan and stays on it, its shape kept.
    const PhotoIconPlacement overview{.posx = 500,
                                      .posy = 530,
                                      .sizex = 380,
                                      .sizey = 240,
                                      .sizeset = true,
                                      .planWidthSize = true};
    // Both sizes are thousandths of the plan's width, also the height: 0.24 * width. Taken from
    // the plan's height, which is 0.75 of the width, 240 would give only 0.18 * width and change
    // the shape.
    for (const qreal width : {1000.0, 600.0, 200.0}) {
        SCOPED_TRACE(width);
        const PhotoPicture plan{width, width * 0.75, 40, 60};
        const QRectF placed = placePhotoIcon(overview, plan);
        EXPECT_NEAR(placed.width(), 0.38 * width, 1e-9);
        EXPECT_NEAR(placed.height(), 0.24 * width, 1e-9);
        EXPECT_LE(placed.right(), plan.ox + plan.W);
        EXPECT_LE(placed.bottom(), plan.oy + plan.H);
    }
}

TEST(PhotoPageGeometry, PageOptions)
{
    TorvixPageComponent page;
    page.cType = "page";
    page.extra = "poss=5,fontsize=80,fgImageID=12";
    // The border and full-screen markers are read from extraraw, the sizes and the picture number
    // from extra.
    page.extraraw = "pageborder=3,pageborder=1,pagefullscreen";
    PhotoPageOptions options = readPhotoPageOptions(page, false);
    EXPECT_EQ(options.bordertype, 3) << "the last marker in the order 1, 2, 3 wins";
    EXPECT_DOUBLE_EQ(options.poss, 100) << "below 10 counts as 100";
    EXPECT_DOUBLE_EQ(options.fontsize, 80);
    EXPECT_EQ(options.fgImageID, 12);
    EXPECT_TRUE(options.preferFS);
    EXPECT_FALSE(readPhotoPageOptions(page, true).preferFS) << "not while a demo runs";

    // Text that is no plain number, an infinite value and one far out of range must not reach the
    // layout: the picture number falls back to 0 and both sizes to 100.
    page.extra = "fgImageID=12x,poss=inf,fontsize=1e300";
    page.extraraw = "pageborder=2";
    options = readPhotoPageOptions(page, false);
    EXPECT_EQ(options.fgImageID, 0) << "a picture number that is no number shows no plan";
    EXPECT_EQ(options.bordertype, 2);
    EXPECT_DOUBLE_EQ(options.poss, 100);
    EXPECT_DOUBLE_EQ(options.fontsize, 100);
}

TEST(PhotoPageGeometry, PositiveWholeNumbers)
{
    // 0 stands for everything that is not a positive whole number, including 99999999999, which
    // does not fit an int; blanks around the digits are allowed. The list's type is spelled out
    // because a range-for cannot deduce it from nested braces.
    for (const auto &[text, number] :
         std::initializer_list<std::pair<const char *, int>>{{"1", 1},
                                                             {" 42 ", 42},
                                                             {"0", 0},
                                                             {"-3", 0},
                                                             {"7.5", 0},
                                                             {"x", 0},
                                                             {"", 0},
                                                             {"99999999999", 0}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(positiveWholeNumber(QString::fromLatin1(text)), number);
    }
}

} // namespace
