/*
 * Tests the empty start screen in two layers: free functions that turn a month, a cell size or a
 * page height into pictures, rectangles and heights, and then the cell that uses them. The
 * function tests need no widget and hold the exact numbers; the cell tests make the cell on the
 * fixture's page and find the same rules in its children. Connection and demo state are set in the
 * fixture's kanzo, which also records what a button asked for. The page needs its size before the
 * cell is made, because the cell takes its height from it.
 */
#include "cells/TorvixEmptyStartCell.h"

#include "support/LanguageScope.h"
#include "support/WaitUntil.h"
#include "widgets/CellFixture.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"
#include "widgets/TovButton.h"

#include <QLabel>

using namespace orvixtest;

namespace {

// Each season is tried at its first and last month, where an off-by-one would show: 5 still has
// the picture of 3, while 6 has the next. Winter crosses the year's end, so 12, 1 and 2 are all
// listed.
TEST(StartSeasonTest, MonthChoosesPictureAndAccent)
{
    const struct
    {
        int month;
        const char *picture;
        ArgbColor accent;
    } cases[] = {
        {3, "lente.jpeg", 0xFFF2BDD6},   {5, "lente.jpeg", 0xFFF2BDD6},
        {6, "zomer.jpeg", 0xFFCC9E21},   {8, "zomer.jpeg", 0xFFCC9E21},
        {9, "herfst.jpeg", 0xFFB87508},  {11, "herfst.jpeg", 0xFFB87508},
        {12, "winter.jpeg", 0xFF4FC2E8}, {1, "winter.jpeg", 0xFF4FC2E8},
        {2, "winter.jpeg", 0xFF4FC2E8},
    };
    for (const auto &c : cases) {
        const StartSeason season = startSeason(c.month);
        EXPECT_EQ(season.picture, c.picture) << c.month;
        EXPECT_EQ(season.accent, c.accent) << c.month;
        // Loading the picture proves that the name belongs to a resource, which comparing names
        // cannot show.
        EXPECT_FALSE(TLocalImages::getResourceImage(season.picture).isNull()) << c.picture;
    }
}

TEST(StartCellPlacementTest, PartsFollowTheCellSize)
{
    // At 800 wide the 3:2 picture is 533.33 high, so centring it leaves (533.33 - 400) / 2 = 66.67
    // outside the cell above and below.
    const StartCellPlacement wide = startCellPlacement(800, 400);
    EXPECT_NEAR(wide.season.top(), -66.67, 0.01);
    EXPECT_NEAR(wide.season.height(), 533.33, 0.01);
    EXPECT_EQ(wide.season.width(), 800);
    EXPECT_EQ(wide.logo, QRectF(0, 80, 800, 400.0 / 3));
    EXPECT_NEAR(wide.tagline.width(), 2.5 * wide.tagline.height(), 1e-9);
    EXPECT_EQ(wide.setup, QRectF(280, 300, 240, 60));
    // Five eighths down would be 250, more than 170 above the bottom.
    EXPECT_EQ(wide.demos[0], QRectF(200, 230, 120, 50));
    EXPECT_EQ(wide.demos[1], QRectF(340, 230, 120, 50));
    EXPECT_EQ(wide.demos[2], QRectF(480, 230, 120, 50));

    // 400 is too narrow for three demo buttons of 120 with gaps of 20 and margins of 12: 360 + 40
    // + 24 = 424. The buttons shrink instead of running over the edge.
    const StartCellPlacement window = startCellPlacement(400, 600);
    EXPECT_NEAR(window.demos[0].left(), 12, 0.001) << "a margin at the window's edges";
    EXPECT_NEAR(window.demos[2].right(), 388, 0.001);
    EXPECT_LT(window.demos[0].right(), window.demos[1].left());

    const StartCellPlacement narrow = startCellPlacement(200, 500);
    EXPECT_EQ(narrow.season, QRectF(-275, 0, 750, 500)) << "covers the cell at 3:2";
    EXPECT_EQ(narrow.setup, QRectF(5, 375, 190, 60));
}

// Widths go up to the next hundred, and the height is two thirds of that, rounded up: 801 gives
// 900 x 600, 1920 gives 2000 x 1334. Rounding up keeps the picture from being smaller than the
// area shown. An empty area still gets one step, 100 x 67.
TEST(StartCellPlacementTest, SeasonPictureCoversWhatIsShownInSteps)
{
    const struct
    {
        QSizeF shown;
        QSize picture;
    } cases[] = {{{800, 533.3}, {800, 534}},
                 {{840, 560}, {900, 600}},
                 {{801, 534}, {900, 600}},
                 {{0, 0}, {100, 67}},
                 {{1920, 1280}, {2000, 1334}}};
    for (const auto &c : cases)
        EXPECT_EQ(seasonPictureSize(c.shown), c.picture) << c.shown.width();
}

// An owner height of -1 gives 500 times the scale. Other heights are used as they are unless they
// fall below 300 times the scale, so 250 becomes 300 at scale 1 and 450 at 1.5.
TEST(StartCellPlacementTest, HeightFollowsThePageButNotBelowItsMinimum)
{
    const struct
    {
        qreal owner, scale, height;
    } cases[] = {{-1, 1, 500}, {-1, 1.5, 750}, {700, 1, 700}, {250, 1, 300}, {250, 1.5, 450}};
    for (const auto &c : cases)
        EXPECT_EQ(startCellHeight(c.owner, c.scale), c.height) << c.owner << " " << c.scale;
}

class TorvixEmptyStartCellTest : public CellTest
{
protected:
    TorvixEmptyStartCell *startCell()
    {
        page.resize(400, 700);
        return cell<TorvixEmptyStartCell>(node(QStringLiteral("emptystartup")));
    }
};

TEST_F(TorvixEmptyStartCellTest, FillsThePageWithPicturesAndButtons)
{
    TorvixEmptyStartCell *start = startCell();
    EXPECT_EQ(start->height(), 700) << "as high as its page";
    for (const ImageControl *picture : {start->BGimage, start->Logo, start->logost})
        EXPECT_FALSE(picture->bitmap().isNull());
    // 1050 is 700 x 3 / 2, centred over the 400 wide page: (400 - 1050) / 2 = -325. The bitmap is
    // the next step up, 1100 x 734.
    EXPECT_EQ(start->BGimage->geometry(), QRect(-325, 0, 1050, 700));
    EXPECT_EQ(start->BGimage->bitmap().size(), QSize(1100, 734)) << "drawn at the size shown";
    EXPECT_FALSE(start->leftLabel->isVisible());
    EXPECT_EQ(start->configButton->text->text(), "Setup");
    EXPECT_EQ(start->demo2->text->text(), "DEMO 2");
    EXPECT_EQ(start->demo2->geometry(), QRect(144, 438, 113, 50)) << "narrowed to keep a margin";
    EXPECT_EQ(start->logost->bitmap(), TLocalImages::getResourceImage("startuptagline"));
}

TEST_F(TorvixEmptyStartCellTest, TakesNoCardInDesignOne)
{
    setDesign(1, 0, false, false);
    TorvixEmptyStartCell *start = startCell();
    start->updategrouping();
    EXPECT_TRUE(start->cardRect().isNull()) << "nothing is drawn under the landscape";
}

TEST_F(TorvixEmptyStartCellTest, EveryLanguageShowsItsOwnTaglineAndButton)
{
    const QImage english = TLocalImages::getResourceImage("startuptagline");
    for (const LanguageEntry &language : languages()) {
        if (language.code == QLatin1String("en"))
            continue;
        SCOPED_TRACE(language.code.toStdString());
        LanguageScope scope(language.code);
        setCurrentLanguage(language.code);
        TorvixEmptyStartCell *start = startCell();
        EXPECT_EQ(start->logost->bitmap(), TLocalImages::getResourceImage(
                                               QStringLiteral("startuptagline_") + language.code));
        EXPECT_NE(start->logost->bitmap(), english);
        EXPECT_NE(start->configButton->text->text(), "Setup");
        EXPECT_FALSE(start->profileHint->text().startsWith("Connected"));
        delete start;
    }
}

// This screen over a connected account means its profile is not loaded: a hint says how to
// load it, in the cell, clear of the buttons; not over a demo, nor without a connection.
TEST_F(TorvixEmptyStartCellTest, AConnectedAccountIsToldToLoadItsProfile)
{
    TorvixEmptyStartCell *start = startCell();
    const auto hintShown = [start] { return start->profileHint->isVisibleTo(start); };
    EXPECT_FALSE(hintShown());
    kanzo.connected = true;
    start->updateProfileHint();
    ASSERT_TRUE(hintShown());
    // Placed as it shows (only a shown hint is measured), where the layout puts it.
    const QRect placedAsShown = start->profileHint->geometry();
    start->doLayout(nullptr);
    EXPECT_EQ(start->profileHint->geometry(), placedAsShown);
    EXPECT_EQ(start->profileHint->text(),
              "Connected, but no profile is loaded yet: choose Actions > Reload profile.");
    // At 300, the least height at scale 1, the demos move up to 300 - 170 = 130 and room for the
    // hint is tightest.
    for (const QSize size : {QSize(400, 700), QSize(400, 300), QSize(1920, 1000)}) {
        page.resize(size);
        start->doLayout(nullptr);
        const QRect hint = start->profileHint->geometry();
        EXPECT_TRUE(start->rect().contains(hint)) << size.height();
        for (const TovButton *button : {start->configButton, start->demo1})
            EXPECT_FALSE(hint.intersects(button->geometry())) << size.height();
    }
    // A demo hides the hint even with the connection on. It is cleared again before the connection
    // goes, so the last check rests on the connection alone.
    kanzo.demo = 1;
    start->updateProfileHint();
    EXPECT_FALSE(hintShown());
    kanzo.demo = 0;
    kanzo.connected = false;
    start->updateProfileHint();
    EXPECT_FALSE(hintShown());
}

TEST_F(TorvixEmptyStartCellTest, ButtonsAskForTheDemosAndTheSettingsOnceTheClickIsOver)
{
    TorvixEmptyStartCell *start = startCell();
    const std::pair<TovButton *, const char *> buttons[] = {{start->demo1, "GotoAccount -1"},
                                                            {start->demo2, "GotoAccount -2"},
                                                            {start->demo3, "GotoAccount -3"},
                                                            {start->configButton, "GotoMenu 1"}};
    for (const auto &[button, call] : buttons) {
        // Clearing the record keeps one button's request from answering for the next. The request
        // has to come after the click, so that the button is no longer in its handler when the
        // account or menu changes.
        kanzo.calls.clear();
        click(button, button->rect().center());
        EXPECT_FALSE(kanzo.calls.contains(call)) << "not while the button handles its click";
        EXPECT_TRUE(waitUntil([&] { return kanzo.calls.contains(call); })) << call;
    }
}

} // namespace
