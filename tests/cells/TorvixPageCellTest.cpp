#include "cells/TorvixPageCell.h"
#include "support/TestClock.h"
#include "support/widgets/FakeSceneValue.h"
#include "widgets/CaptionFit.h"
#include "widgets/CellFixture.h"
#include "widgets/ImageControl.h"
#include "widgets/ToLabel.h"

#include <QPointer>

using namespace orvixtest;

namespace {

// A page whose GotoPage runs something while it is open (as a PIN question does).
class AskingPage : public FakePage
{
public:
    void GotoPage(TorvixPageComponent *pc) override
    {
        FakePage::GotoPage(pc);
        if (whileOpening)
            whileOpening();
    }
    std::function<void()> whileOpening;
};

class PageCellTest : public CellTest
{
protected:
    TorvixPageCell *pageCell(const QString &extra = QString())
    {
        TorvixPageCell *made = cell<TorvixPageCell>(node("page", extra));
        made->setExtra(extra);
        return made;
    }
    // A tap on the cell's background, the debouncer having forgotten the last one.
    static void tap(TorvixPageCell *row)
    {
        tapLater();
        click(row, QPoint(100, row->height() / 2));
    }

    TestClock clock;
};

TEST(PageCellIconOptions, IconComesFromIconIdOrImage)
{
    struct Case
    {
        const char *options;
        bool present;
        int number;
        int id;
        bool inverted;
    };
    const Case cases[] = {
        {"IconID=0,Image=IM241,IInv=1", true, 241, 0, true},
        {"IconID=0", false, 0, 0, false},
        {"IconID=300011,Image=IM999", true, 999, 300011, false},
        {"IconID=12", true, 0, 12, false},
        {"Image=IM0421", true, 42, 0, false}, // three digits after the prefix
        {"image=IMabc,iinv=0", true, 0, 0, true},
        {"IconID=x", false, 0, 0, false},
        {"", false, 0, 0, false},
    };
    for (const Case &c : cases) {
        const PageCellIcon icon = ReadPageCellIcon(c.options);
        EXPECT_EQ(icon.present, c.present) << c.options;
        EXPECT_EQ(icon.number, c.number) << c.options;
        EXPECT_EQ(icon.id, c.id) << c.options;
        EXPECT_EQ(icon.inverted, c.inverted) << c.options;
    }
}

TEST_F(PageCellTest, OptionsPutThePageIconAtTheLeft)
{
    TorvixPageCell *row = pageCell("IconID=0,Image=IM241,IInv=1");
    ASSERT_TRUE(row->leftBox);
    EXPECT_EQ(row->iconbmp, images.getIcon(241, 0, true));
    EXPECT_EQ(pageCell("IconID=0")->leftBox, nullptr);

    // A theme change applies the options again: still one icon.
    row->RefreshImages();
    runDeferredDeletes();
    EXPECT_EQ(row->findChildren<ImageControl *>().size(), 2); // icon and indicator
}

struct LookCase
{
    const char *name;
    int design;
    float scale;
    int height;
    QRect indicator; // after doLayout, in a 400-wide cell
};

TEST_F(PageCellTest, SizesFollowStyleAndScale)
{
    // clang-format off
    const LookCase cases[] = {
        // Classic: as wide as the row is high, 15 from each edge.
        {"classic",     0, 1.0f, 50,  QRect(335, 15, 50, 20)},
        {"classic 1.5", 0, 1.5f, 75,  QRect(310, 15, 75, 45)},
        // Design one: the row's image box, 36 square, 25 from the right.
        {"design",      1, 1.0f, 80,  QRect(339, 22, 36, 36)},
        {"design 1.5",  1, 1.5f, 120, QRect(308, 33, 54, 54)},
    };
    // clang-format on
    for (const LookCase &c : cases) {
        SCOPED_TRACE(c.name);
        setDesign(c.design, 0, false, false);
        applyUiScale(c.scale);
        TorvixPageCell *row = pageCell();
        EXPECT_EQ(row->height(), c.height);
        EXPECT_EQ(row->rightBox, row->rightImage);
        EXPECT_EQ(row->rightImage->geometry(), c.indicator);
        EXPECT_EQ(row->selectanimation, c.design == 0);
        // The indicator is painted where it sits.
        QImage shown(row->size(), QImage::Format_ARGB32);
        shown.fill(Qt::white);
        row->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        int inked = 0;
        for (int y = c.indicator.top(); y <= c.indicator.bottom(); ++y) {
            for (int x = c.indicator.left(); x <= c.indicator.right(); ++x)
                inked += shown.pixel(x, y) != QColor(Qt::white).rgba();
        }
        EXPECT_GT(inked, c.indicator.height());
        delete row;
    }
}

TEST_F(PageCellTest, IndicatorColourChoosesTheClassicPicture)
{
    TorvixPageCell *row = pageCell();
    EXPECT_EQ(row->rightImageb, TLocalImages::getResourceImage("pageiconBlauw"));
    row->setIndiColor(1);
    EXPECT_EQ(row->rightImage->bitmap(), TLocalImages::getResourceImage("pageiconWit"));
    row->setIndiColor(2);
    EXPECT_EQ(row->rightImage->bitmap(), TLocalImages::getResourceImage("pageiconZwart"));
    row->setIndiColor(3);
    EXPECT_TRUE(row->rightImage->bitmap().isNull());

    setDesign(1, 0, false, false);
    TorvixPageCell *designed = pageCell();
    const QImage indicator = designed->rightImage->bitmap();
    EXPECT_EQ(indicator, TLocalImages::imageNamedOfColor("design01pageindi", getIconColor()));
    designed->setIndiColor(1);
    EXPECT_EQ(designed->rightImage->bitmap(), indicator);
}

TEST_F(PageCellTest, TapOpensThePageAfterAShortDelay)
{
    TorvixPageCell *row = pageCell();
    tap(row);
    clock.advance(TorvixPageCell::navigationDelayMs - 1);
    EXPECT_TRUE(page.opened.isEmpty());
    clock.advance(1);
    EXPECT_EQ(page.opened, QList<TorvixPageComponent *>({row->pagecomponent.data()}));

    // The indicator takes taps too.
    tapLater();
    click(row->rightImage, QPoint(5, 5));
    clock.advance(TorvixPageCell::navigationDelayMs);
    EXPECT_EQ(page.opened.size(), 2);
}

TEST_F(PageCellTest, RefusedTapsOpenNothing)
{
    TorvixPageCell *row = pageCell();
    row->doNotSelectCell = true;
    tap(row);
    row->doNotSelectCell = false;
    int asked = 0;
    row->onClickCheck = [&] { return ++asked, false; };
    tap(row);
    row->onClickCheck = nullptr;
    // Taken, then one 300 ms later, too soon.
    tap(row);
    MarkTapTime(TapClockNow() - 300);
    click(row, QPoint(100, 25));
    clock.advance(250);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(page.opened.size(), 1);
}

TEST_F(PageCellTest, ALaterTapReplacesTheWaitingNavigation)
{
    TorvixPageCell *row = pageCell();
    tap(row);
    tap(row); // before the first one ran
    clock.advance(250);
    EXPECT_EQ(page.opened.size(), 1);
}

TEST_F(PageCellTest, NoTapNavigatesWhileThePageIsOpening)
{
    AskingPage asking;
    auto *row = new TorvixPageCell(&asking, node("page"), &asking);
    row->resize(400, row->height());
    asking.whileOpening = [&] {
        if (asking.opened.size() > 1)
            return; // the fault: stop here
        // The user taps again while the page asks for its PIN.
        tap(row);
        clock.advance(200);
    };
    tap(row);
    clock.advance(400);
    EXPECT_EQ(asking.opened.size(), 1);
}

TEST_F(PageCellTest, NavigationNeedsTheCellAndItsPage)
{
    // The page rebuilt (the cell freed) before the navigation ran.
    TorvixPageCell *row = pageCell();
    tap(row);
    delete row;
    clock.advance(200);
    EXPECT_TRUE(page.opened.isEmpty());

    // The owner page gone before the navigation ran.
    auto *owner = new FakePage;
    TorvixPageCell loose(owner, node("page"));
    loose.resize(400, loose.height());
    tap(&loose);
    delete owner;
    clock.advance(200);
    EXPECT_EQ(loose.ownerPage(), nullptr);

    // The cell freed while its page opens.
    AskingPage asking;
    QPointer<TorvixPageCell> freed = new TorvixPageCell(&asking, node("page"), &asking);
    freed->resize(400, freed->height());
    asking.whileOpening = [&] { delete freed.data(); };
    tap(freed);
    clock.advance(TorvixPageCell::navigationDelayMs);
    EXPECT_TRUE(freed.isNull());
    EXPECT_EQ(asking.opened.size(), 1);
}

TEST_F(PageCellTest, SceneListGroupRowOpensAtOnce)
{
    QStringList set;
    TorvixPageCell row(nullptr, nullptr);
    row.resize(300, row.height());
    row.setSceneValue(FakeSceneValue::into(set));
    tap(&row);
    EXPECT_EQ(set, QStringList{"open"});

    TorvixPageCell alone(nullptr, nullptr);
    alone.resize(300, alone.height());
    tap(&alone); // no page, no editor: nothing to open
    clock.advance(150);
    EXPECT_TRUE(page.opened.isEmpty());
    EXPECT_EQ(set.size(), 1);
}

// A menu column of fixed width: a page name too long for a line takes a second one rather than
// being cut, in both designs; a short one keeps its line.
TEST_F(PageCellTest, ALongNameTakesASecondLineInANarrowColumn)
{
    expectLongCaptionTakesASecondLine([this] { return pageCell(QStringLiteral("IconID=12")); }, 300,
                                      "Salle de bain et entrée", "Cuisine");
}

// One long word cannot take a second line: it is set smaller, or broken between letters,
// rather than cut short; two words and Russian ones alike, beside the icon and indicator.
TEST_F(PageCellTest, LongWordsStayReadableInANarrowColumn)
{
    expectCaptionsReadable([this] { return pageCell(QStringLiteral("IconID=0,Image=IM241")); },
                           {300, 260},
                           {"Schrankbeleuchtung", "Spots Bücherregal", "Fensterbankbeleuchtung",
                            "Электроснабжение", "Освещение гардеробной"});
}

} // namespace
