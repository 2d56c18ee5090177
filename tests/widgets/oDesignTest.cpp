/*
 * Pins down the look that design, scheme and scale produce: colours, fonts and the background
 * shapes of grouped rows. These settings are global and the getters read them when called, so a
 * test sets the look first and asks afterwards. Tables hold the expected values and are walked
 * once per look. The tests on storing add a fake controller, whose accounts and noted calls show
 * what a design change writes and sets off. A shape is made for a row's place in its group, then
 * given a size, and only then turned into an outline.
 */
#include "widgets/oDesign.h"
#include "support/model/FakeKanzo.h"
#include "widgets/BuiltinFonts.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from the look at start-up.
class ThemeTest : public ::testing::Test
{
protected:
    // Resets on both sides of a test: before it, because other suites in the same process may have
    // left another look, and after it, so that none is left behind.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        // The last argument decides whether the look is stored in the current account; a reset
        // must not store.
        setDesign(0, 0, false, false);
        setUiScale(1.0f);
    }
};

// Holds the getter itself and not its result, because the same function is asked again after each
// change of scheme.
struct ColourRow
{
    const char *name;
    QRgb (*getter)();
    // Indexed by the scheme number, so the column order counts. Values are alpha, red, green,
    // blue: 0xC2000000 is black at 194 / 255, about 76 percent opacity.
    std::array<QRgb, 7> bySchemes; // schemes 0 to 6
};

// clang-format off
const ColourRow colourRows[] = {
    {"Icon",           getIconColor,           {0xFF2DBECD, 0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFF5F6480, 0xFF4E8C8C, 0xFF98667E}},
    {"HighlightBG",    getHighlightBGColor,    {0xFF2DBECD, 0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFF5F6480, 0xFF4E8C8C, 0xFFFDF3F4}},
    {"ReverseStart",   getReverseStartColor,   {0xFFF4F4F8, 0xFFF4F4F8, 0xFFF4F4F8, 0xFFF4F4F8, 0xFF5F6480, 0xFF204B44, 0xFF3E2635}},
    {"Text",           getTextColor,           {0xFF4A4A4A, 0xFF4A4A4A, 0xFF4A4A4A, 0xFF4A4A4A, 0xFFFFFFFF, 0xFFFBFDFD, 0xFFFDF3F4}},
    {"HighlightText",  getHighlightTextColor,  {0xFFF4F4F8, 0xFFF4F4F8, 0xFFF4F4F8, 0xFFF4F4F8, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF98667E}},
    {"ThemePageBG",    getThemePageBGColor,    {0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFF10101C, 0xFF0D2726, 0xFF1F101B}},
    {"CellBG",         getCellBGColor,         {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF212436, 0xFF204B44, 0xFF3E2635}},
    {"PhotoPageBG",    getPhotoPageBGColor,    {0xFF2DBECD, 0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFF5F6480, 0xFF0D2726, 0xFF1F101B}},
    {"HeaderBG",       getHeaderBGColor,       {0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFF10101C, 0xFF0E2725, 0xFF1F111C}},
    {"HeaderText",     getHeaderTextColor,     {0xFF4A4A4A, 0xFF4A4A4A, 0xFF4A4A4A, 0xFF4A4A4A, 0xFFDCE3FF, 0xFFFFFFFF, 0xFFF9E3FD}},
    {"HeaderIcon",     getHeaderIconColor,     {0xFF2DBECD, 0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFFDCE3FF, 0xFFFFFFFF, 0xFFF9E3FD}},
    {"ThemeSP",        getThemeSPColor,        {0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFF10101C, 0xFF10101C, 0xFF10101C}},
    {"CellShadow",     getCellShadowColor,     {0xFFA4A4A8, 0xFFA4A4A8, 0xFFA4A4A8, 0xFFA4A4A8, 0xC2000000, 0xC2000000, 0xC2000000}},
    {"Shadow",         getShadowColor,         {0xC2000000, 0xC2000000, 0xC2000000, 0xC2000000, 0xC2000000, 0xC2000000, 0xC2000000}},
    {"ButtonBG",       getButtonBGColor,       {0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFF5F6480, 0xFF4E8C8C, 0xFF98667E}},
    {"ButtonBGSel",    getButtonBGSelColor,    {0xFF2DBECD, 0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFF10101C, 0xFF183935, 0xFF1F101B}},
    {"ButtonFG",       getButtonFGColor,       {0xFF2DBECD, 0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
    {"ButtonFGSel",    getButtonFGSelColor,    {0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
    {"ButtonBGDis",    getButtonBGDisColor,    {0xFFF7F7F9, 0xFFF7F7F9, 0xFFF7F7F9, 0xFFF7F7F9, 0xFF404358, 0xFF376B68, 0xFF6A4558}},
    {"ButtonBGSelDis", getButtonBGSelDisColor, {0xFFA2D9E1, 0xFFA2D9E1, 0xFF90D0EF, 0xFFEFB3BC, 0xFF10101C, 0xFF183935, 0xFF1F101B}},
    {"ButtonFGDis",    getButtonFGDisColor,    {0xFFA2D9E1, 0xFFA2D9E1, 0xFF90D0EF, 0xFFEFB3BC, 0xFF9FA0AB, 0xFF96B4B3, 0xFFB3A2AB}},
    {"ButtonFGSelDis", getButtonFGSelDisColor, {0xFFF7F7F9, 0xFFF7F7F9, 0xFFF7F7F9, 0xFFF7F7F9, 0xFF9FA0AB, 0xFF96B4B3, 0xFFB3A2AB}},
    {"ValueText",      getValueTextColor,      {0xFF4A4A4A, 0xFF4A4A4A, 0xFF4A4A4A, 0xFF4A4A4A, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFDF3F4}},
    {"SubText",        getSubTextColor,        {0xFF717171, 0xFF717171, 0xFF717171, 0xFF717171, 0xFFAAAAAA, 0xFFDDDDDD, 0xFFAAAAAA}},
    {"Chart",          getChartColor,          {0xFF2DBECD, 0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFFCDC3F4, 0xFF4E8C8C, 0xFFFDF3F4}},
};
// clang-format on

TEST_F(ThemeTest, DesignOneColoursFollowTheScheme)
{
    for (const ColourRow &row : colourRows) {
        for (int scheme = 0; scheme <= 6; ++scheme) {
            setDesign(1, scheme);
            EXPECT_EQ(row.getter(), row.bySchemes[scheme]) << row.name << " scheme " << scheme;
        }
        // Schemes outside 0 to 6 look like scheme 0.
        for (int scheme : {7, -1, 100}) {
            setDesign(1, scheme);
            EXPECT_EQ(row.getter(), row.bySchemes[0]) << row.name << " scheme " << scheme;
        }
    }
}

TEST_F(ThemeTest, ClassicStyleHasNoColoursAndNoShapes)
{
    // Design 2 acts like 0 here: only design one has colours and shapes. A colour of 0 has alpha
    // 0, which no entry of the table has, so it cannot be mistaken for a scheme's colour.
    for (int design : {0, 2}) {
        for (int scheme = 0; scheme <= 6; ++scheme) {
            setDesign(design, scheme);
            for (const ColourRow &row : colourRows)
                EXPECT_EQ(row.getter(), 0u) << row.name << " design " << design;
            EXPECT_FALSE(createBackgroundShape(true, true).has_value());
            EXPECT_FALSE(isColoredScheme());
        }
    }
}

TEST_F(ThemeTest, OnlyTheDarkSchemesAreColoured)
{
    // Goes one step past each end of 0 to 6, so the fallback numbers are covered as well.
    for (int scheme = -1; scheme <= 7; ++scheme) {
        setDesign(1, scheme);
        EXPECT_EQ(isColoredScheme(), scheme >= 4 && scheme <= 6) << scheme;
        // The number is kept as given, even -1 or 7. The fallback to scheme 0 happens where a look
        // is worked out, not when it is set.
        EXPECT_EQ(getDesignScheme(), scheme);
    }
}

// Sizes are points at scale 1; the classic columns apply to design 0.
struct FontRow
{
    const char *name;
    QFont (*getter)();
    QFont::Weight designOneWeight;
    qreal designOneSize;
    QFont::Weight classicWeight;
    qreal classicSize;
};

// clang-format off
const FontRow fontRows[] = {
    {"Default",        getDefaultFont,       QFont::Light,    18, QFont::Normal, 16},
    {"Title",          getTitleFont,         QFont::DemiBold, 24, QFont::Bold,   16},
    {"Small",          getSmallFont,         QFont::Light,    14, QFont::Normal, 16},
    {"SmallText",      getSmallTextFont,     QFont::Light,    14, QFont::Normal, 14},
    {"Medium",         getMediumFont,        QFont::Light,    16, QFont::Normal, 16},
    {"MediumRegular",  getMediumRegularFont, QFont::Normal,   16, QFont::Normal, 16},
    {"Large",          getLargeFont,         QFont::Light,    30, QFont::Normal, 16},
    {"Huge",           getHugeFont,          QFont::Normal,   40, QFont::Normal, 40},
    {"Tiny",           getTinyFont,          QFont::Light,     9, QFont::Light,   9},
    {"Font12",         getFont12,            QFont::Light,    12, QFont::Light,  12},
    {"SmallCaption",   getSmallCaptionFont,  QFont::Light,    12, QFont::Normal, 10},
    {"PhotoLabel",     getPhotoLabelFont,    QFont::Normal,   18, QFont::Normal, 16},
};
// clang-format on

TEST_F(ThemeTest, FontsFollowStyleAndScale)
{
    // Both factors are exact in binary, so the products can be compared as doubles: the title in
    // design one is 24 * 1.5 = 36.
    for (float scale : {1.0f, 1.5f}) {
        setUiScale(scale);
        for (const FontRow &row : fontRows) {
            // The design changes within the row, so each getter has to answer for the look of the
            // moment and may not keep a font from an earlier call.
            setDesign(1, 3);
            const QFont designOne = row.getter();
            EXPECT_EQ(designOne.family(), BuiltinFonts::displayFamily()) << row.name;
            EXPECT_EQ(designOne.weight(), row.designOneWeight) << row.name;
            EXPECT_DOUBLE_EQ(designOne.pointSizeF(), row.designOneSize * scale) << row.name;
            setDesign(0);
            const QFont classic = row.getter();
            EXPECT_EQ(classic.family(), BuiltinFonts::classicFamily()) << row.name;
            EXPECT_EQ(classic.weight(), row.classicWeight) << row.name;
            EXPECT_DOUBLE_EQ(classic.pointSizeF(), row.classicSize * scale) << row.name;
        }
    }
    setDesign(1);
    setUiScale(1.5f);
    EXPECT_DOUBLE_EQ(getTitleFont().pointSizeF(), 36);
}

TEST_F(ThemeTest, ScaleSizesTheSharedDefaultFontOnly)
{
    // Builds the shared fonts for the look from SetUp, so the size noted next does not depend on
    // the tests that ran before.
    rebuildFonts();
    const qreal fixedSize = sharedFixedSizeFont().pointSizeF();
    applyUiScale(1.25f);
    EXPECT_FLOAT_EQ(getUiScale(), 1.25f);
    // Follows the scale at once: 16 * 1.25 = 20.
    EXPECT_DOUBLE_EQ(sharedDefaultFont().pointSizeF(), 20);
    EXPECT_DOUBLE_EQ(sharedFixedSizeFont().pointSizeF(), fixedSize);
    rebuildFonts();
    // The fixed font ignores a new scale only until the next rebuild, which takes the scale of
    // that moment.
    EXPECT_DOUBLE_EQ(sharedFixedSizeFont().pointSizeF(), 16 * 1.25);
}

TEST_F(ThemeTest, StoredDesignChangeGoesIntoTheCurrentAccountAndIsSaved)
{
    orvixtest::FakeKanzo kanzo;
    kanzo.accounts.resize(2);
    // Picks the second account, so that a write to the wrong one would show in the first.
    kanzo.accountNr = 1;
    // Starts from a value other than the -2 expected later, so the overwrite is visible.
    kanzo.accounts[1].preferedDesign = 1;

    setDesign(1, 5, true, true);
    EXPECT_EQ(getDesign(), 1);
    EXPECT_EQ(getDesignScheme(), 5);
    // A reference, so the checks further down see later writes to the same account.
    const TorvixSettings &account = kanzo.accounts[1];
    EXPECT_EQ(account.designType, 1);
    EXPECT_EQ(account.designColorScheme, 5);
    EXPECT_TRUE(account.autoDarkMode);
    EXPECT_EQ(account.preferedDesign, -2);
    EXPECT_EQ(kanzo.accounts[0].designColorScheme, TorvixSettings().designColorScheme);
    // The order is part of the check: the settings are saved before the layout and the icon are
    // brought up to date.
    EXPECT_EQ(kanzo.calls, QStringList({"saveSettings", "rescaleLayout", "updateStatusIcon"}));
    EXPECT_EQ(sharedFixedSizeFont().weight(), QFont::Light); // rebuilt in design one

    kanzo.calls.clear();
    // The look in use changes to design 0 while the account keeps its 1, and the controller is not
    // called.
    setDesign(0, 2, false, false); // applying an account's look stores nothing
    EXPECT_EQ(getDesign(), 0);
    EXPECT_EQ(account.designType, 1);
    EXPECT_TRUE(kanzo.calls.isEmpty());
}

TEST_F(ThemeTest, StoredDesignChangeWithoutAccountNeitherSavesNorRebuilds)
{
    orvixtest::FakeKanzo kanzo;
    // Gives the shared fonts a known classic state, and the next line drops whatever calls were
    // noted up to then.
    rebuildFonts();
    kanzo.calls.clear();
    // The list of accounts is empty, so there is nowhere to store. The look changes all the same,
    // but the saving and the rebuild that go with storing are skipped.
    setDesign(1, 4, false, true);
    EXPECT_EQ(getDesign(), 1);
    EXPECT_EQ(getDesignScheme(), 4);
    EXPECT_TRUE(kanzo.calls.isEmpty());
    // The shared fonts can therefore lag behind the design: getDesign() is 1 here while they still
    // have the classic family. They follow at the next rebuildFonts().
    EXPECT_EQ(sharedFixedSizeFont().family(), BuiltinFonts::classicFamily()); // not rebuilt
}

TEST_F(ThemeTest, RoundedShapesRoundTheGroupEnds)
{
    using S = BackgroundShape;
    struct Case
    {
        bool top, bottom;
        int corners;
    };
    // The top end of a group rounds both upper corners, the bottom end both lower ones, a single
    // row all four, and a row in the middle none.
    const Case cases[] = {
        {true, true, S::TopLeft | S::TopRight | S::BottomLeft | S::BottomRight},
        {true, false, S::TopLeft | S::TopRight},
        {false, true, S::BottomLeft | S::BottomRight},
        {false, false, 0},
    };
    // Leaves out 5 and 6, which cut their corners instead; 7 is an unknown scheme and gets the
    // shape of scheme 0.
    for (int scheme : {0, 1, 2, 3, 4, 7}) {
        setDesign(1, scheme);
        for (const Case &c : cases) {
            const auto shape = createBackgroundShape(c.top, c.bottom);
            ASSERT_TRUE(shape.has_value());
            EXPECT_EQ(shape->kind, S::Kind::Rounded);
            EXPECT_EQ(shape->radius, 21);
            EXPECT_EQ(shape->corners, c.corners) << scheme << c.top << c.bottom;
        }
    }
    // A round corner leaves its very corner point outside the outline.
    setDesign(1, 0);
    BackgroundShape shape = *createBackgroundShape(true, false);
    // The outline is worked out from width and height, so they are set before the path is asked
    // for.
    shape.width = 200;
    shape.height = 60;
    const QPainterPath outline = backgroundShapePath(shape);
    // The arc's centre is at (21, 21), about 28.3 away from (1, 1) and thus more than the radius
    // of 21. The lower left corner is square, so (1, 59) lies inside.
    EXPECT_FALSE(outline.contains(QPointF(1, 1)));
    EXPECT_TRUE(outline.contains(QPointF(1, 59)));
    EXPECT_TRUE(outline.contains(QPointF(100, 30)));
}

TEST_F(ThemeTest, CutCornerShapesByGroupEnds)
{
    struct Case
    {
        bool top, bottom;
        int tag;
        const char *path;
        bool followsSize;
    };
    // Paths are drawn in a box of 100 by 100. The top end cuts the upper right corner, from (90,
    // 0) to (100, 10), the bottom end the lower left one, from (10, 100) to (0, 90). The tag adds
    // 1 for the top and 2 for the bottom. A shape without cuts does not follow the size, as
    // stretching cannot distort it.
    const Case cases[] = {
        {true, true, 3, "M0,0 L90,0 L100,10 L100,100 L10,100 L0,90 Z", true},
        {true, false, 1, "M0,0 L90,0 L100,10 L100,100 L0,100 Z", true},
        {false, true, 2, "M0,0 L100,0 L100,100 L10,100 L0,90 Z", true},
        {false, false, 0, "M0,0 L100,0 L100,100 L0,100 Z", false},
    };
    for (int scheme : {5, 6}) {
        setDesign(1, scheme);
        for (const Case &c : cases) {
            const auto shape = createBackgroundShape(c.top, c.bottom);
            ASSERT_TRUE(shape.has_value());
            EXPECT_EQ(shape->kind, BackgroundShape::Kind::CutCorners);
            EXPECT_EQ(shape->tag, c.tag);
            EXPECT_EQ(shape->pathData, c.path);
            EXPECT_EQ(shape->followsSize, c.followsSize);
        }
    }
}

TEST_F(ThemeTest, ResizedCutCornersKeepTheirSize)
{
    setDesign(1, 5);
    struct Case
    {
        bool top, bottom;
        const char *path;
        // Starts and ends at the same point, because the polygon made from a closed path repeats
        // its first corner.
        QList<QPointF> outline;
    };
    // On a row of 200 by 60 the upper cut measures 24 and the lower one 12, whatever the size: 200
    // - 24 = 176 and 60 - 12 = 48.
    const Case cases[] = {
        {true,
         true,
         "M0,0 L176,0 L200,24 L200,60 L12,60 L0,48 Z",
         {{0, 0}, {176, 0}, {200, 24}, {200, 60}, {12, 60}, {0, 48}, {0, 0}}},
        {true,
         false,
         "M0,0 L176,0 L200,24 L200,60 L0,60 Z",
         {{0, 0}, {176, 0}, {200, 24}, {200, 60}, {0, 60}, {0, 0}}},
        {false,
         true,
         "M0,0 L200,0 L200,60 L12,60 L0,48 Z",
         {{0, 0}, {200, 0}, {200, 60}, {12, 60}, {0, 48}, {0, 0}}},
    };
    for (const Case &c : cases) {
        BackgroundShape shape = *createBackgroundShape(c.top, c.bottom);
        // Fractions are cut off, not rounded: 200.7 gives a path 200 wide, where rounding would
        // give 201.
        shape.width = 200.7;
        shape.height = 60.2;
        resizeBackgroundShapeSize(shape);
        EXPECT_EQ(shape.pathData, c.path);
        // Whole sizes again, equal to the box of the new path, so the outline comes out in the
        // path's own numbers.
        shape.width = 200;
        shape.height = 60;
        const QPolygonF polygon = backgroundShapePath(shape).toFillPolygon();
        EXPECT_EQ(QList<QPointF>(polygon.begin(), polygon.end()), c.outline) << c.path;
    }
    BackgroundShape plain = *createBackgroundShape(false, false);
    // With followsSize false the call leaves the path in its box of 100 by 100.
    resizeBackgroundShapeSize(plain);
    EXPECT_EQ(plain.pathData, "M0,0 L100,0 L100,100 L0,100 Z");
}

TEST_F(ThemeTest, ApplyingAShapeAgainFollowsTheNewGroupingAndScheme)
{
    setDesign(1, 6);
    BackgroundShape shape = *createBackgroundShape(false, false);
    shape.width = 300;
    shape.height = 80;
    // Applying starts the shape afresh: the size of 300 by 80 is replaced by 50 by 50 and the path
    // is back in the box of 100. Whoever applies a shape again has to set its size and resize it
    // afterwards.
    applyBackgroundShape(shape, true, false);
    EXPECT_EQ(shape.width, 50);
    EXPECT_EQ(shape.height, 50);
    EXPECT_EQ(shape.tag, 1);
    EXPECT_EQ(shape.pathData, "M0,0 L90,0 L100,10 L100,100 L0,100 Z");
    EXPECT_TRUE(shape.followsSize);

    // The same object changes from cut to rounded corners, so the kind is decided on each call and
    // not only at creation.
    setDesign(1, 2);
    applyBackgroundShape(shape, false, true);
    EXPECT_EQ(shape.kind, BackgroundShape::Kind::Rounded);
    EXPECT_EQ(shape.corners, BackgroundShape::BottomLeft | BackgroundShape::BottomRight);

    setDesign(0);
    // Differs from the 50 that applying would set, so an untouched width can be told from a reset
    // one.
    shape.width = 120;
    applyBackgroundShape(shape, true, true);
    EXPECT_EQ(shape.width, 120);
    // The classic style has no shape to apply and leaves the old one as it was; for a single row
    // all four corners would be set here.
    EXPECT_EQ(shape.corners, BackgroundShape::BottomLeft | BackgroundShape::BottomRight);
}

} // namespace
