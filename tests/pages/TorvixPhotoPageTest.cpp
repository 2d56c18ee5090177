/*
 * Checks a floor-plan page: where its icons lie, how status values reach them, which cell a click
 * opens in the bar, and how hosted views such as charts, forecasts and players fit plans of
 * different widths. A test usually adds rows to the section first and then calls build(), which
 * makes the stack and lays the page out; rows must exist by then to get icons. Values go in as
 * status lines or single strings, clicks as mouse events, and the results are read from the icons,
 * the bar or the records of the fakes. Time moves only with the test clock for the page's timers,
 * and design, tap time, dialog hooks and status store are global, so tests set or reset them.
 */
#include "pages/TorvixPhotoPage.h"
#include "cells/ColorSwatch.h"
#include "cells/RowKindTable.h"
#include "cells/ToggleSwitch.h"
#include "cells/TorvixClockCell.h"
#include "cells/TorvixDimmerCell.h"
#include "cells/TorvixFlexTextCell.h"
#include "cells/TorvixFreeControlCell.h"
#include "cells/TorvixFreeValueCell.h"
#include "cells/TorvixGraphCell.h"
#include "cells/TorvixIconRowCell.h"
#include "cells/TorvixPageCell.h"
#include "cells/TorvixRGBCell.h"
#include "cells/TorvixRTCCell.h"
#include "cells/TorvixSendValueCell.h"
#include "cells/TorvixSwitchCell.h"
#include "core/DialogHooks.h"
#include "core/StatusStore.h"
#include "core/TapDebounce.h"
#include "gateway/DemoWeather.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "pages/TorvixPhotoIcon.h"
#include "support/TestClock.h"
#include "support/Tickers.h"
#include "support/model/FakeKanzo.h"
#include "support/model/PageTreeBuilder.h"
#include "support/views/FakeWebModule.h"
#include "views/SonosRemote.h"
#include "views/TBrowserFrame.h"
#include "views/TCameraFrame.h"
#include "views/TChartView.h"
#include "views/TSonosFSView.h"
#include "views/TWeatherView.h"
#include "views/TorvixSonosCompact.h"
#include "widgets/CellFixture.h"
#include "widgets/ToLabel.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontInfo>
#include <QGraphicsView>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

namespace {

using orvixtest::addNode;
using orvixtest::sendMouse;

// A row placed on the plan (its position options are kept raw, as the profile gives them).
TorvixPageComponent *addIcon(TorvixPageComponent *section, const QString &kind,
                             const QString &statusgroup, const QString &extra = {},
                             const QString &place = QStringLiteral("posx=100,posy=100"))
{
    TorvixPageComponent *row = addNode(section, kind, extra, {}, statusgroup);
    row->Name = kind;
    // One fixed send address, which the click test looks for in the recorded writes.
    row->sendgroup = QStringLiteral("9/9/9");
    row->extraraw = place;
    return row;
}

// Floor-plan page 7 in a page stack of 800 × 600, classic design, without a plan picture:
// icons are placed on the whole page.
class TorvixPhotoPageTest : public ::testing::Test
{
protected:
    TorvixPhotoPageTest()
    {
        // Design and scale are global and shape the bar and the icons, so they are set before a
        // page is built; a test that wants another design calls setDesign() ahead of build().
        setDesign(0, 0, false, false);
        applyUiScale(1.0f);
        page = orvixtest::addPage(addNode(&root, "section"), 7);
        // The list page in the first test goes without this and the next setting, and gets no
        // floor-plan view.
        page->iex = 1;
        page->extraraw = QStringLiteral("pageborder=1");
        // The page comes from addPage() with at least one child; that child takes the icon rows.
        // first() needs the list to be non-empty.
        section = page->childeren.first();
        area.resize(800, 650);
        area.show();
    }
    ~TorvixPhotoPageTest() override
    {
        // Deleted in the destructor's body, while the fakes and the page tree are still there.
        // Deleting it also takes it off area's list of children, so area does not free it again. A
        // test that has freed the stack itself must leave the pointer null.
        delete stack;
        setDesign(0, 0, false, false);
    }

    // Builds the stack with the plan as its first page and returns the plan's view, or null if the
    // page is of another kind. The explicit doLayout() places the icons at once, so a test need
    // not wait for the delayed layout passes. Call it after the rows, the design and the fake's
    // settings are in place.
    TorvixPhotoPage *build()
    {
        stack = new TorvixPages(nullptr, RowKindTable(), page);
        stack->setParent(&area);
        stack->setGeometry(0, 0, 800, 650);
        stack->show();
        TorvixPhotoPage *shown = photoPage();
        if (shown)
            shown->doLayout(nullptr);
        return shown;
    }
    TorvixPhotoPage *photoPage() const
    {
        // Null when the page on top is not a floor plan; the cast is how the tests tell the two
        // kinds apart.
        return qobject_cast<TorvixPhotoPage *>(stack->pagesL.last()->pageView);
    }
    // Finds the icon by its row and gives null for a row without one. The top page must be a floor
    // plan. RebuildPage() and RefreshImages() replace the icons, so look an icon up again after
    // either of them instead of keeping the pointer.
    TorvixPhotoIcon *iconOf(const TorvixPageComponent *row) const
    {
        for (TorvixPhotoIcon *icon : photoPage()->icons) {
            if (icon->pc == row)
                return icon;
        }
        return nullptr;
    }
    static void press(TorvixPhotoIcon *icon)
    {
        // Aims at the content's centre because the widget is larger than the icon: a press in the
        // shadow margin belongs to the page.
        sendMouse(icon, QEvent::MouseButtonPress, icon->contentRect().center());
    }
    static void release(TorvixPhotoIcon *icon)
    {
        sendMouse(icon, QEvent::MouseButtonRelease, icon->contentRect().center());
    }
    // A short click, long enough after the last tap to count.
    static void click(TorvixPhotoIcon *icon)
    {
        // The time of the last tap is shared by the whole program. Moving it ten seconds back
        // keeps the debounce from swallowing this click when it follows another one closely.
        MarkTapTime(TapClockNow() - 10000);
        press(icon);
        release(icon);
    }

    // The clock and the fakes are declared ahead of the widgets, so they are in place before a
    // page is built and are destroyed after it.
    orvixtest::TestClock clock;
    orvixtest::FakeKanzo kanzo;
    orvixtest::FakeWebModule webModule;
    TLocalImages images;
    TorvixPageComponent root;
    TorvixPageComponent *page = nullptr;
    TorvixPageComponent *section = nullptr;
    QWidget area;
    TorvixPages *stack = nullptr;
};

TEST_F(TorvixPhotoPageTest, AFloorPlanNodeGetsAFloorPlanPage)
{
    addIcon(section, "switch", "1/1/2");
    ASSERT_NE(build(), nullptr);
    EXPECT_EQ(photoPage()->icons.size(), 1);
    // Pushed with a reset, so the list replaces the plan as the only page and photoPage() looks at
    // the list.
    TorvixPageComponent *list = orvixtest::addPage(section, 9);
    stack->PushPage(list, true);
    EXPECT_EQ(photoPage(), nullptr) << "any other page is a list";
}

TEST_F(TorvixPhotoPageTest, IconsArePlacedOnThePage)
{
    // Positions count in thousandths of the page: posx=500 gives W / 2 and posy=250 gives H / 4.
    // Without a size the side is 100 × W / 1500 = W / 15. The value icon sets sizex=150, which
    // makes it 0.15 W wide while its height stays W / 15.
    TorvixPageComponent *lamp = addIcon(section, "switch", "1", {}, "posx=500,posy=250");
    TorvixPageComponent *value = addIcon(section, "tempc", "2", {}, "posx=800,posy=900,sizex=150");
    TorvixPageComponent *cached = addIcon(section, "tempc", "3", {}, "posx=10,posy=10");
    // Set before build(), so the new icon finds a value already there and needs no status line to
    // show it.
    cached->setCurrentFValue(21.5);
    TorvixPhotoPage *shown = build();
    const qreal W = shown->width();
    const qreal H = shown->height();
    const auto expectRect = [](const QRectF &placed, const QRectF &expected) {
        EXPECT_NEAR(placed.x(), expected.x(), 1e-6);
        EXPECT_NEAR(placed.y(), expected.y(), 1e-6);
        EXPECT_NEAR(placed.width(), expected.width(), 1e-6);
        EXPECT_NEAR(placed.height(), expected.height(), 1e-6);
    };
    // Square, poss × width / 1500 on a side.
    expectRect(iconOf(lamp)->placedRect(), QRectF(W / 2, H / 4, W / 15, W / 15));
    expectRect(iconOf(value)->placedRect(), QRectF(W * 0.8, H * 0.9, W * 0.15, W / 15));
    EXPECT_EQ(iconOf(value)->text, unknownValueText()) << "never reported: not 0.0 \u00B0C";
    EXPECT_EQ(iconOf(cached)->text, QStringLiteral("21.5 \u00B0C")) << "shown at once";
    // The store is global; emptying it keeps values of this test out of later ones.
    statusStore() = StatusStore();
    // The widget reaches a little beyond for its shadow; presses there are the page's.
    EXPECT_TRUE(iconOf(lamp)->geometry().contains(iconOf(lamp)->placedRect().toRect()));
}

// Each row here listens to its status in a different way: by its own group, by a key made from its
// value, by keys inside its options, or by a second group for a second value. One block of lines
// must reach them all, and each must end up in the right field.
TEST_F(TorvixPhotoPageTest, StatusLinesReachTheIconsOfTheirKeys)
{
    TorvixPageComponent *lamp = addIcon(section, "switch", "1/1/2");
    TorvixPageComponent *dimmer = addIcon(section, "dimmer", "1/2/2");
    TorvixPageComponent *temperature = addIcon(section, "tempc", "65", "decimals=1");
    TorvixPageComponent *thermostat = addIcon(section, "rtc", "");
    // The thermostat has an empty status group; its value "2" makes it listen to the key "rtc2".
    thermostat->value = QStringLiteral("2");
    // The row's first picture hangs on key 78 being equal to 1, so the line "S 78 I 1" below must
    // give it a picture to show.
    TorvixPageComponent *row =
        addIcon(section, "iconrow", "", "nroficons=1,icon0stat=78-eq-1-i,icon0icim=431-0-0");
    TorvixPageComponent *light = addIcon(section, "rgb", "", "RSt=87,GSt=86,BSt=85");
    TorvixPageComponent *control = addIcon(section, "tempcontrol", "2/1/2", "ct=2/1/3");
    TorvixPhotoPage *shown = build();
    // The thermostat's state travels as base64 text; the decoded text is what FSValue1 must hold
    // afterwards.
    const QString state = QString::fromLatin1(QByteArray("iconState=4,heatCoolState=1").toBase64());
    shown->processStatusData(QStringLiteral("S 1/1/2 I 1\nS 1/2/2 I 250\nS 65 F 21.456\n"
                                            "S rtc2 X %1\nS 78 I 1\nS 86 I 200\n"
                                            "S 2/1/2 F 19.5\nS 2/1/3 F 21\n")
                                 .arg(state));
    EXPECT_TRUE(iconOf(lamp)->onoff);
    EXPECT_TRUE(iconOf(dimmer)->onoff);
    EXPECT_EQ(iconOf(dimmer)->dimstatus, 100) << "a level beyond 100 is drawn as 100";
    // One decimal is asked for, so 21.456 is rounded to 21.5.
    EXPECT_EQ(iconOf(temperature)->text, QStringLiteral("21.5 \u00B0C"));
    EXPECT_EQ(iconOf(thermostat)->rtc_iconstate, 4);
    EXPECT_EQ(iconOf(thermostat)->rtc_heatcoolstate, 1);
    EXPECT_EQ(thermostat->FSValue1, "iconState=4,heatCoolState=1");
    EXPECT_FALSE(iconOf(row)->shown.isNull());
    EXPECT_EQ(iconOf(light)->rgbg, 200);
    // Green is 200, which is C8 in hex. No lines came for red (87) and blue (85), so both stay 0,
    // and the top byte is full opacity.
    EXPECT_EQ(iconOf(light)->iconColor, 0xFF00C800u);
    EXPECT_EQ(iconOf(control)->text, QStringLiteral("19.5 \u00B0C"));
    EXPECT_DOUBLE_EQ(control->currentFValue2(), 21) << "the current value in the second role";

    // "G" lines and lines of too few fields change nothing; the same value as "S" does.
    shown->processStatusData(QStringLiteral("G 1/1/2 1.001 0\nS 1/1/2 I\n"));
    EXPECT_TRUE(iconOf(lamp)->onoff);
    // The lower end is limited as well: -5 becomes level 0, and the dimmer is drawn with that.
    shown->processStatusData(QStringLiteral("S 1/1/2 I 0\nS 1/2/2 I -5\n"));
    EXPECT_FALSE(iconOf(lamp)->onoff);
    EXPECT_EQ(iconOf(dimmer)->dimstatus, 0);
}

TEST_F(TorvixPhotoPageTest, IconsFollowTheirVisibilityBinding)
{
    // The binding is appended to the position options, and Init() runs after that and before
    // build(), so the icon is made from a row that knows its binding. Key 55 then shows the icon
    // with 1 and hides it with 0.
    TorvixPageComponent *lamp = addIcon(section, "switch", "1/1/2");
    lamp->extraraw += QStringLiteral(",vis=2,viscid=55");
    lamp->Init();
    TorvixPhotoPage *shown = build();
    shown->processStatusData(QStringLiteral("S 55 I 1\n"));
    shown->iconsVisibilityUpdate();
    EXPECT_TRUE(iconOf(lamp)->isVisible());
    // A status line only asks for the visibility to be worked out again. The fake merely records
    // that request, so the test calls iconsVisibilityUpdate() itself to carry it out.
    shown->processStatusData(QStringLiteral("S 55 I 0\n"));
    EXPECT_TRUE(kanzo.calls.contains("resetVisiblePageComponents"));
    shown->iconsVisibilityUpdate();
    EXPECT_FALSE(iconOf(lamp)->isVisible());
}

TEST_F(TorvixPhotoPageTest, ReadValuesComeBackInTheirRoles)
{
    // This row reads two groups: its own status group and the one in "ct". The tag sent with a
    // read, 0 or 1, comes back with the answer and tells which of the two values it is.
    TorvixPageComponent *control = addIcon(section, "tempcontrol", "2/1/2", "ct=2/1/3");
    TorvixPhotoPage *shown = build();
    // Building the page may already have asked for values; clearing the list leaves just the reads
    // of the refresh below.
    kanzo.reads.clear();
    shown->RefreshValues();
    QStringList asked;
    for (const auto &read : kanzo.reads) {
        // Other objects can record reads in the same fake, so only those addressed to this page
        // are counted.
        if (read.target == shown)
            asked << QStringLiteral("%1#%2").arg(read.statusgroup).arg(read.tag);
    }
    EXPECT_EQ(asked, QStringList({"2/1/2#0", "2/1/3#1"}));
    // The answers are given by hand with the tags seen above. A swapped tag would put 21 on the
    // icon and 19.5 in the second value.
    shown->deliverStatusValue("2/1/2", "19.5", 0);
    shown->deliverStatusValue("2/1/3", "21", 1);
    EXPECT_EQ(iconOf(control)->text, QStringLiteral("19.5 \u00B0C"));
    EXPECT_DOUBLE_EQ(control->currentFValue2(), 21);
}

TEST_F(TorvixPhotoPageTest, EnergyElementsAskOnlyWhileConnectedAndOncePerRefresh)
{
    addIcon(section, "semelement", "844424930131973");
    TorvixPhotoPage *shown = build();
    kanzo.semReads.clear();
    shown->RefreshValues();
    shown->processStatusData(QStringLiteral("S 1 I 1\nS 2 I 1\n"));
    EXPECT_TRUE(kanzo.semReads.isEmpty()) << "not connected";
    // From here one read is expected: the first refresh after connecting asks, the five status
    // lines do not, and the second refresh comes with no time passed since the first. Refreshes
    // made while disconnected must not count as asked, or this first one would be held back too.
    kanzo.connected = true;
    shown->RefreshValues();
    for (int line = 0; line < 5; ++line)
        shown->processStatusData(QStringLiteral("S %1 I 1\n").arg(line));
    shown->RefreshValues();
    EXPECT_EQ(kanzo.semReads.size(), 1) << "status lines ask for nothing; then half an hour";
}

// Follows one click from the icon to the bar: the page makes the cell for the icon's kind, puts it
// in the container, opens the bar and runs the cell's action, which shows as one write to the
// row's send group.
TEST_F(TorvixPhotoPageTest, AClickOpensTheCellInTheBarAndItsActionRuns)
{
    TorvixPageComponent *lamp = addIcon(section, "switch", "1/1/2", "SW001");
    TorvixPhotoPage *shown = build();
    click(iconOf(lamp));
    auto *cell = qobject_cast<TorvixSwitchCell *>(shown->cell.data());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->parentWidget(), shown->container);
    EXPECT_TRUE(cell->isVisible());
    // The bar spans the page's width and sits at its foot: 525 + 75 = 600, the page's height.
    EXPECT_EQ(shown->container->geometry(), QRect(0, 525, 800, 75)) << "the classic bar";
    ASSERT_EQ(kanzo.writes.size(), 1);
    EXPECT_EQ(kanzo.writes.first().group, "9/9/9");

    // The same icon again reuses the cell and runs its action once more.
    click(iconOf(lamp));
    EXPECT_EQ(shown->cell.data(), cell);
    EXPECT_EQ(kanzo.writes.size(), 2);

    // A click on the background closes the bar.
    sendMouse(shown, QEvent::MouseButtonPress, QPoint(700, 20));
    // The point (700, 20) is clear of the icon, which starts at x = 80, y = 60 (a tenth of 800 and
    // of 600) and is about 53 pixels wide, so the page itself gets the press and the release.
    sendMouse(shown, QEvent::MouseButtonRelease, QPoint(700, 20));
    EXPECT_EQ(shown->cell, nullptr);
    EXPECT_EQ(shown->container->height(), 0);
}

TEST_F(TorvixPhotoPageTest, DesignOneBarIsHigher)
{
    // Must come before build(). The bar is 90 high in this design and still ends at the page's
    // foot: 510 + 90 = 600.
    setDesign(1, 0, false, false);
    TorvixPageComponent *lamp = addIcon(section, "dimmer", "1/2/2");
    TorvixPhotoPage *shown = build();
    click(iconOf(lamp));
    ASSERT_NE(shown->cell, nullptr);
    EXPECT_EQ(shown->container->geometry(), QRect(0, 510, 800, 90));
}

TEST_F(TorvixPhotoPageTest, KindsWithoutABarRunTheirActionThroughAHiddenCell)
{
    // A page node placed in the section gets an icon like the other rows. addPage() sets no place
    // for the plan, so the position is given here, far enough from the text icon that the clicks
    // do not meet.
    TorvixPageComponent *target = orvixtest::addPage(section, 8);
    target->extraraw = QStringLiteral("posx=300,posy=300");
    TorvixPageComponent *temperature = addIcon(section, "tempc", "65", {}, "posx=600,posy=600");
    TorvixPhotoPage *shown = build();
    click(iconOf(target));
    auto *pageCell = qobject_cast<TorvixPageCell *>(shown->cell.data());
    ASSERT_NE(pageCell, nullptr);
    EXPECT_FALSE(pageCell->isVisible());
    EXPECT_EQ(shown->container->height(), 0) << "the bar stays closed";

    // A text icon makes a plain hidden cell and runs nothing.
    click(iconOf(temperature));
    ASSERT_NE(shown->cell, nullptr);
    // typeid compares the exact class; a qobject_cast would also accept a cell derived from
    // TorvixBaseCell.
    EXPECT_EQ(typeid(*shown->cell.data()), typeid(TorvixBaseCell));
    EXPECT_FALSE(shown->cell->isVisible());
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

TEST_F(TorvixPhotoPageTest, EachKindOpensTheCellAListShowsForIt)
{
    // Pairs a row's kind with the exact class of cell expected for it. Holding type_info by
    // reference is fine because those objects last until the program ends.
    struct Case
    {
        const char *kind;
        const std::type_info &cell;
    };
    const Case cases[] = {
        {"dimmer", typeid(TorvixDimmerCell)},
        {"rgb", typeid(TorvixRGBCell)},
        {"sendvalue", typeid(TorvixSendValueCell)},
        {"freevalue", typeid(TorvixFreeValueCell)},
        {"tempcx", typeid(TorvixFreeValueCell)},
        {"humid", typeid(TorvixFreeValueCell)},
        {"time", typeid(TorvixClockCell)},
        {"freecontrol", typeid(TorvixFreeControlCell)},
        {"tempcontrol", typeid(TorvixFreeControlCell)},
        {"iconrow", typeid(TorvixIconRowCell)},
        {"flextext", typeid(TorvixFlexTextCell)},
        {"rtc", typeid(TorvixRTCCell)},
        {"graph", typeid(TorvixGraphCell)},
        {"tempc", typeid(TorvixBaseCell)},
        {"weatherinfo", typeid(TorvixBaseCell)},
    };
    TorvixPhotoPage *shown = build();
    for (const Case &c : cases) {
        // These rows are added after build() and so have no icons; createPopupCell() needs just
        // the row.
        TorvixPageComponent *node = addIcon(section, c.kind, "1/1/9");
        // The caller owns the new cell, so it is freed before the next kind is tried.
        std::unique_ptr<TorvixBaseCell> cell(shown->createPopupCell(node));
        ASSERT_NE(cell, nullptr) << c.kind;
        EXPECT_EQ(typeid(*cell), c.cell) << c.kind;
    }
    TorvixPageComponent *player = addIcon(section, "sonos", "", "compactplayer=1");
    EXPECT_EQ(shown->createPopupCell(player), nullptr) << "a compact player opens nothing";
}

TEST_F(TorvixPhotoPageTest, ALongPressRunsNoShortAction)
{
    TorvixPageComponent *lamp = addIcon(section, "switch", "1/1/2", "SW001");
    TorvixPhotoPage *shown = build();
    // Presses without releasing and stops one millisecond short of the limit, then takes that last
    // millisecond. The cell must open while the button is still down, and the release that follows
    // must not count as a click, which would write.
    MarkTapTime(TapClockNow() - 10000);
    press(iconOf(lamp));
    clock.advance(TorvixPhotoIcon::longPressMs - 1);
    EXPECT_EQ(shown->cell, nullptr) << "not yet";
    clock.advance(1);
    ASSERT_NE(shown->cell, nullptr);
    release(iconOf(lamp));
    EXPECT_TRUE(kanzo.writes.isEmpty()) << "a switch has no long action; the release is spent";
}

TEST_F(TorvixPhotoPageTest, ALongPressOnASceneButtonAsksToLearnIt)
{
    QStringList questions;
    // Stands in for the question box and answers yes at once, so the learn command is sent before
    // onIconClick() returns.
    dialogHooks().askOkCancel = [&questions](const QString &, const QString &text,
                                             DialogHooks::Answered answered) {
        questions << text;
        answered(true);
    };
    TorvixPageComponent *button =
        addIcon(section, "sendvalue", "", "5.010,sceneID=21,scenelearn=1");
    TorvixPhotoPage *shown = build();
    // The second argument says that the press was a long one, so no clock has to be advanced here.
    // The scene number in the command is the sceneID of the row's options, 21.
    shown->onIconClick(iconOf(button), true);
    EXPECT_EQ(questions, QStringList{"Please confirm learn scenario."});
    EXPECT_EQ(kanzo.sentLines().filter(QStringLiteral("learnScene")), QStringList{"learnScene 21"})
        << "sent as the list row does";
    // The hook is global and holds a reference to the local list of questions, so it has to be
    // taken out before this function ends.
    dialogHooks() = DialogHooks();
}

// In design one the bar's row keeps its controls at their own size, centred in the bar.
TEST_F(TorvixPhotoPageTest, DesignOneBarKeepsTheControlsSizes)
{
    setDesign(1, 2, false, false);
    TorvixPageComponent *lamp = addIcon(section, "switch", "1/1/2", {}, "posx=100,posy=100");
    TorvixPageComponent *wall =
        addIcon(section, "rgb", "", "RSt=1,GSt=2,BSt=3", "posx=500,posy=100");
    TorvixPhotoPage *shown = build();
    // Maps a control's rectangle into the page's coordinates. The container's geometry is given in
    // those too, so contains() compares like with like, however deeply the control is nested in
    // the cell.
    const auto inBar = [shown](QWidget *control) {
        return QRect(control->mapTo(shown, QPoint()), control->size());
    };
    click(iconOf(lamp));
    auto *sw = qobject_cast<TorvixSwitchCell *>(shown->cell.data());
    ASSERT_NE(sw, nullptr);
    ASSERT_EQ(sw->look(), SwitchLook::Toggle);
    const QRect toggle = inBar(sw->switchControl());
    // The toggle is 20 high and the swatch below is 50, both less than the bar's 90; a row that
    // stretched its controls to the bar would change these sizes.
    EXPECT_EQ(toggle.size(), QSize(45, 20));
    EXPECT_TRUE(shown->container->geometry().contains(toggle)) << "not clipped";

    // Clicking another icon puts a new cell in the bar, so the cell is fetched again instead of
    // using the switch's pointer.
    click(iconOf(wall));
    auto *rgb = qobject_cast<TorvixRGBCell *>(shown->cell.data());
    ASSERT_NE(rgb, nullptr);
    const QRect swatch = inBar(rgb->swatch());
    EXPECT_EQ(swatch.size(), QSize(50, 50));
    EXPECT_TRUE(shown->container->geometry().contains(swatch));
}

// The page ticks only while its bar is open, to close it when left alone.
TEST_F(TorvixPhotoPageTest, IdleBarClosesAfterTenSeconds)
{
    TorvixPageComponent *lamp = addIcon(section, "switch", "1/1/2");
    TorvixPhotoPage *shown = build();
    // Lets the delayed layout passes run out first, as their timers could otherwise be taken for a
    // ticking page.
    clock.advance(TorvixPhotoPage::secondLayoutMs);
    EXPECT_EQ(orvixtest::tickersFasterThan(*shown, 1000), QStringList()) << "no bar open";
    click(iconOf(lamp));
    ASSERT_NE(shown->cell, nullptr);
    // Half a second before the limit the bar is still open, half a second after it the bar is
    // closed. The margin leaves room for the page's tick, which need not fall exactly on the
    // limit.
    clock.advance(TorvixPhotoPage::popupIdleMs - 500);
    EXPECT_NE(shown->cell, nullptr);
    clock.advance(1000);
    EXPECT_EQ(shown->cell, nullptr);
    EXPECT_EQ(orvixtest::tickersFasterThan(*shown, 1000), QStringList()) << "closed again";
}

TEST_F(TorvixPhotoPageTest, RebuildFreesTheOldIconsAtOnce)
{
    TorvixPageComponent *lamp = addIcon(section, "switch", "1/1/2");
    addIcon(section, "time", "", "date=0");
    TorvixPhotoPage *shown = build();
    click(iconOf(lamp));
    const QPointer<TorvixPhotoIcon> old = shown->icons.first();
    // This local name hides the fixture's clock for the rest of the test.
    const QPointer<TorvixPhotoIcon> clock = shown->icons.last();
    const QPointer<TorvixBaseCell> cell = shown->cell.data();
    // No event loop or clock step follows, so the weak pointers below become null only if the
    // icons and the cell are deleted directly and not left for later. Two new icons then stand for
    // the same two rows.
    shown->RebuildPage();
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(clock.isNull()) << "its clock stopped with it";
    EXPECT_TRUE(cell.isNull()) << "the bar closes";
    EXPECT_EQ(shown->icons.size(), 2);
}

// A ticking clock on the plan rests while its page waits below another, shows the time at
// once when the page comes back and ticks on.
TEST_F(TorvixPhotoPageTest, AClockIconRestsWhileItsPageIsAwayAndGoesOnWhenItComesBack)
{
    TorvixPageComponent *time = addIcon(section, "time", "95", "date=0");
    TorvixPageComponent *list = orvixtest::addPage(addNode(&root, "section"), 9);
    TorvixPhotoPage *shown = build();
    TorvixPhotoIcon *icon = iconOf(time);
    // The value counts seconds since midnight: 12 × 3600 + 34 × 60 + 56 = 45296, so the icon
    // starts at 12:34:56.
    shown->processStatusString(QStringLiteral("95"), QStringLiteral("45296"), 0);
    ClockElapsedTimer sinceTheValue;
    sinceTheValue.start();
    // Works out the expected text from the time passed since the value arrived, so the length of
    // the slides need not be known. Whole seconds are enough, as the icon shows no fractions.
    const auto timeNow = [&] {
        return QTime(12, 34, 56).addSecs(int(sinceTheValue.elapsed() / 1000)).toString("hh:mm:ss");
    };
    clock.advance(1000);
    EXPECT_EQ(icon->text, "12:34:57");

    stack->PushPage(list, false);
    // The page counts as away once the slide is over, so the clock runs up to that moment and no
    // further.
    ASSERT_TRUE(clock.advanceUntil([&] { return !stack->animating; }));
    // The limit is 1001 because a ticker of exactly one second is to be caught; with 1000 it would
    // not count as faster.
    EXPECT_EQ(orvixtest::tickersFasterThan(*icon, 1001), QStringList()) << "its page is away";
    clock.advance(90 * 1000);
    stack->popPage();
    // Read straight after popPage(), before the clock moves again. An icon that waited for its
    // next tick would still show a time about 90 seconds old.
    EXPECT_EQ(icon->text, timeNow()) << "the time now, before the next tick";
    clock.advance(1000);
    EXPECT_EQ(icon->text, timeNow()) << "and it ticks on";
}

// Pictures arriving rebuild the icons; the new ones show the last pushed values, which no
// read would bring back before the next push.
TEST_F(TorvixPhotoPageTest, RebuiltIconsKeepThePushedValues)
{
    TorvixPageComponent *lamp = addIcon(section, "switch", "1/1/2");
    TorvixPageComponent *dimmer = addIcon(section, "dimmer", "1/2/2");
    TorvixPageComponent *temperature = addIcon(section, "tempc", "65", "decimals=1");
    TorvixPageComponent *light = addIcon(section, "rgb", "", "RSt=87,GSt=86,BSt=85");
    build();
    // Sent through the stack, which passes the lines on to its page, and RefreshImages() goes the
    // same way. Since the refresh makes new icons, the checks below look each one up again.
    stack->processStatusData(
        QStringLiteral("S 1/1/2 I 1\nS 1/2/2 I 40\nS 65 F 21.456\nS 86 I 200\n"));
    stack->RefreshImages();
    EXPECT_TRUE(iconOf(lamp)->onoff);
    EXPECT_TRUE(iconOf(dimmer)->onoff);
    EXPECT_EQ(iconOf(dimmer)->dimstatus, 40);
    EXPECT_EQ(iconOf(temperature)->text, QStringLiteral("21.5 \u00B0C"));
    EXPECT_EQ(iconOf(light)->rgbg, 200);

    // The second round ends in zeros: the rebuilt icons must take the last value, even when it
    // means off, and not keep the earlier 1 and 40.
    stack->processStatusData(QStringLiteral("S 1/1/2 I 0\nS 1/2/2 I 0\n"));
    stack->RefreshImages();
    EXPECT_FALSE(iconOf(lamp)->onoff);
    EXPECT_FALSE(iconOf(dimmer)->onoff);
}

TEST_F(TorvixPhotoPageTest, LeavingThePageWithLayoutsPendingIsSafe)
{
    addIcon(section, "switch", "1/1/2");
    addIcon(section, "time", "");
    build();
    delete stack;
    // Keeps the fixture's destructor from deleting the stack a second time.
    stack = nullptr;
    // The delayed layout passes and the clock die with the page.
    clock.advance(TorvixPhotoPage::secondLayoutMs);
    SUCCEED();
}

// The address is written in the options as hex text. The file address must leave the browser frame
// without a page, while the https address arrives unchanged.
TEST_F(TorvixPhotoPageTest, WebIconsShowOnlyWebAddresses)
{
    const auto hex = [](const char *text) { return QString::fromLatin1(QByteArray(text).toHex()); };
    TorvixPageComponent *local = addIcon(section, "url", "", "url=" + hex("file:///etc/passwd"));
    TorvixPageComponent *web = addIcon(section, "url", "", "url=" + hex("https://example.org/"));
    build();
    EXPECT_TRUE(iconOf(local)->hostedView<TBrowserFrame>()->FHomepage.isEmpty());
    EXPECT_EQ(iconOf(web)->hostedView<TBrowserFrame>()->FHomepage, "https://example.org/");
}

TEST_F(TorvixPhotoPageTest, CamerasChartsWebPagesAndForecastsShowOnThePlan)
{
    const auto hex = [](const char *text) { return QString::fromLatin1(QByteArray(text).toHex()); };
    TorvixPageComponent *camera = addIcon(section, "camera", "", "demonr=0,size=640x360",
                                          "posx=100,posy=100,sizex=300,sizey=200");
    TorvixPageComponent *chart =
        addIcon(section, "graph", "", "", "posx=500,posy=100,sizex=300,sizey=200");
    // A chart takes its number from the row's value, here 88, and its title from the row's name.
    chart->value = QStringLiteral("88");
    chart->Name = QStringLiteral("Outside");
    TorvixPageComponent *web =
        addIcon(section, "url", "",
                "url=" + hex("http://127.0.0.1:9/in") + ",urlex=" + hex("https://127.0.0.1:9/out"),
                "posx=100,posy=500,sizex=300,sizey=200");
    TorvixPageComponent *weather =
        addIcon(section, "weatherinfo", "7/7/7", {}, "posx=500,posy=500,type=1");
    // Has to be set before build(), because the web view picks its address when it is made.
    // Without the local route it takes "urlex" and not "url".
    kanzo.localRoute = false;
    TorvixPhotoPage *shown = build();

    TorvixPhotoIcon *cameraIcon = iconOf(camera);
    ASSERT_NE(cameraIcon->hostedView<TCameraFrame>(), nullptr);
    EXPECT_EQ(cameraIcon->hostedView<TCameraFrame>()->cameraCount(), 1);
    EXPECT_EQ(cameraIcon->hostedView<TCameraFrame>()->geometry(), cameraIcon->contentRect());
    TChartView *chartView = iconOf(chart)->hostedView<TChartView>();
    ASSERT_NE(chartView, nullptr);
    EXPECT_EQ(chartView->sid, 88);
    EXPECT_EQ(chartView->title, QStringLiteral("Outside"));
    EXPECT_FALSE(chartView->showTopRowInCell);
    EXPECT_EQ(chartView->fgColor, page->fgColor) << "the page's text colour without its own";
    TBrowserFrame *browser = iconOf(web)->hostedView<TBrowserFrame>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->FHomepage, "https://127.0.0.1:9/out")
        << "the outside address off the home network";
    EXPECT_TRUE(browser->browserCreated());
    // A single entry in the log shows that the page was loaded once, in spite of the layout pass
    // that build() adds.
    EXPECT_EQ(webModule.log, QStringList{"load https://127.0.0.1:9/out"});
    ASSERT_NE(iconOf(weather)->hostedView<TWeatherView>(), nullptr);
    // These four kinds are drawn by the view they host, so none of them may be treated as a
    // picture icon.
    for (TorvixPhotoIcon *icon : shown->icons)
        EXPECT_FALSE(icon->isicon) << icon->kind.toStdString();

    // Web pages hide while the page does not show, and come back with it.
    shown->willHide();
    // There are two ways to hide the browser: the page going away, and HideWebsites() while the
    // page stays. Each is undone by its own counterpart.
    EXPECT_TRUE(browser->isHidden());
    shown->didShow();
    EXPECT_FALSE(browser->isHidden());
    shown->HideWebsites();
    EXPECT_TRUE(browser->isHidden());
    shown->ShowWebsites();
    EXPECT_FALSE(browser->isHidden());
}

// A forecast takes the plan's scale: on a narrow plan it stays within the plan.
TEST_F(TorvixPhotoPageTest, AForecastScalesWithThePlan)
{
    TorvixPageComponent *weather =
        addIcon(section, "weatherinfo", "7/7/7", {}, "posx=30,posy=30,type=1,ifc=1");
    TorvixPhotoPage *shown = build();
    for (const int width : {1000, 360}) {
        SCOPED_TRACE(width);
        stack->setGeometry(0, 0, width, 650);
        shown->doLayout(nullptr);
        // The sizes are measured against the plan's width and not the window's. The forecast takes
        // 0.35 W across and two rows of 60 thousandths of W down: 350 × 120 for W = 1000, about
        // 126 × 43 for W = 360.
        const qreal W = shown->picture().W;
        const QRectF placed = iconOf(weather)->placedRect();
        EXPECT_NEAR(placed.width(), 0.35 * W, 1);
        EXPECT_NEAR(placed.height(), 2 * 60 * W / 1000, 1) << "a row and its forecast";
        EXPECT_LE(placed.right(), W);
        TWeatherView *view = iconOf(weather)->hostedView<TWeatherView>();
        // The hosted view fills the icon's content exactly, so checking that the forecast panel
        // lies within the view also keeps it within the icon.
        EXPECT_EQ(view->geometry(), iconOf(weather)->contentRect());
        // The forecast's columns lie inside the view.
        EXPECT_TRUE(view->rect().contains(view->forecastPanel->geometry()));
    }
}

// A full forecast with its hours on plans 400 and 520 pixels wide keeps its texts at the
// readable size and leaves out parts rather than draw one over another or cut one: every text
// it shows stands whole in its label and apart from the others. Full screen it shows all.
TEST_F(TorvixPhotoPageTest, AFullForecastOnANarrowPlanLeavesOutPartsRatherThanOverlapThem)
{
    TorvixPageComponent *weather =
        addIcon(section, "weatherinfo", "weather", {}, "posx=30,posy=30,type=2,ifc=1");
    TorvixPhotoPage *shown = build();
    // The demo value is made for the present moment, so its conditions and hours are current ones.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    shown->processStatusString(QStringLiteral("weather"), demoWeatherValue(now), 0);
    for (const int width : {400, 520, 1920}) {
        SCOPED_TRACE(width);
        stack->setGeometry(0, 0, width, 1080);
        shown->doLayout(nullptr);
        TWeatherView *view = iconOf(weather)->hostedView<TWeatherView>();
        // Proves that the demo value was taken in. With an empty view the loops below would find
        // no texts and pass without checking anything.
        ASSERT_NE(view->lastcurrent, 0u);
        QList<QRect> letters;
        for (const QLabel *label : view->findChildren<QLabel *>()) {
            // isVisibleTo(view) asks whether a label would show within the view, whatever the
            // state of the windows around it. Labels left out on a narrow plan are skipped here,
            // as they take no room.
            if (!label->isVisibleTo(view) || label->text().isEmpty() || label == view->windBft)
                continue;
            EXPECT_GE(QFontInfo(label->font()).pixelSize(), smallestReadablePixels());
            const QFontMetrics metrics(label->font());
            // First the place of the text line within the label by its alignment, then the box of
            // the inked letters. The tight box is measured from the baseline, so it is moved down
            // by the line's top plus the ascent to lie in the label's coordinates.
            const QRect line =
                metrics.boundingRect(label->rect(), int(label->alignment()), label->text());
            // A letter's edge may reach a pixel beyond the text's advance.
            const QRect drawn = metrics.tightBoundingRect(label->text())
                                    .translated(line.left(), line.top() + metrics.ascent())
                                    .adjusted(1, 1, -1, -1);
            EXPECT_TRUE(label->rect().contains(drawn)) << label->text().toStdString();
            // Kept in the view's coordinates, because labels inside the forecast panel and labels
            // beside it are compared with one another.
            letters << drawn.translated(label->mapTo(view, QPoint()));
        }
        // Each pair is compared once, as b starts after a.
        for (qsizetype a = 0; a < letters.size(); ++a) {
            EXPECT_TRUE(view->rect().contains(letters[a]));
            for (qsizetype b = a + 1; b < letters.size(); ++b)
                EXPECT_FALSE(letters[a].intersects(letters[b])) << a << " " << b;
        }
        if (width == 1920) {
            EXPECT_TRUE(view->forecastPanel->isVisibleTo(view));
            EXPECT_TRUE(view->currentTempMin->isVisibleTo(view));
            EXPECT_TRUE(view->windSpeed->isVisibleTo(view));
        } else if (!view->forecastPanel->isVisibleTo(view)) {
            // What is left uses the room of what was left out (the card stayed half empty).
            QRect used;
            for (const QWidget *part : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                // Unites the areas of the view's visible direct children. With the forecast panel
                // gone, the rest must reach over at least three quarters of the height.
                if (part->isVisibleTo(view))
                    used |= part->geometry();
            }
            EXPECT_GE(used.height(), view->height() * 3 / 4) << "of " << view->height();
        }
    }
}

// On a small plan a text is raised to the readable size; where it would then run into another
// icon it gives way to it. On a plan large enough nothing is raised and every text shows.
TEST_F(TorvixPhotoPageTest, RaisedTextsGiveWayToTheIconsTheyWouldRunInto)
{
    // The greeting starts at 300 and the overview at 500 thousandths of the plan's width, which
    // leaves 72 pixels on a plan 360 wide, too few for the raised text. The short text at 20 has
    // far more room at the same height, so it is raised but stays.
    TorvixPageComponent *overview = addIcon(section, "semelement", "0", {}, "posx=500,posy=600");
    TorvixPageComponent *greeting = addIcon(section, "text", "", {}, "posx=300,posy=900");
    greeting->Name = QStringLiteral("Good night!");
    TorvixPageComponent *free = addIcon(section, "text", "", {}, "posx=20,posy=900");
    free->Name = QStringLiteral("Hi");
    TorvixPhotoPage *shown = build();
    // Gives the plan a 3:2 shape before the layout passes below. Only the size of the picture
    // matters here, so it is left unpainted.
    shown->FGbitmap = QImage(1500, 1000, QImage::Format_RGB32);
    for (const int width : {360, 1600}) {
        SCOPED_TRACE(width);
        stack->setGeometry(0, 0, width, 650);
        shown->doLayout(nullptr);
        const bool small = width == 360;
        for (const TorvixPageComponent *row : {greeting, free}) {
            EXPECT_EQ(iconOf(row)->textRaised(), small);
            EXPECT_GE(QFontInfo(iconOf(row)->textFont()).pixelSize(), smallestReadablePixels());
        }
        EXPECT_EQ(iconOf(greeting)->textShown(), !small);
        EXPECT_TRUE(iconOf(free)->textShown());
        EXPECT_FALSE(iconOf(free)->textBox(0).intersects(iconOf(overview)->placedRect()));
    }
}

// On plans 400 and 520 pixels wide a free value of 1E+308 (factor 0.1, shift 2, no decimals)
// is shown in powers of ten, not cut to its first digits, and a clock whose text, raised to
// the readable size, would run into a switch leaves out its seconds rather than its whole
// text; on a full-screen plan the clock shows its seconds.
TEST_F(TorvixPhotoPageTest, NumbersAndClocksTakeAShorterFormOnANarrowPlan)
{
    // 1E+308 times 0.1 is 1E+307, and beside a number of that size a shift of 2 is lost in a
    // double's precision. Written out it would have over 300 digits, hence the form in powers of
    // ten.
    TorvixPageComponent *meter =
        addIcon(section, "freevalue", "3/0/1", "decimals=0,factor=0.1,shift=2,units=*s;W",
                "posx=600,posy=880,sizex=150");
    // This name hides the fixture's clock. The text starts at 30 and the switch at 150 thousandths
    // of the width, so there are 48 pixels between them on a plan 400 wide and about 230 on one
    // 1920 wide.
    TorvixPageComponent *clock = addIcon(section, "time", "95", "date=0", "posx=30,posy=880");
    addIcon(section, "switch", "1/1/2", {}, "posx=150,posy=850");
    TorvixPhotoPage *shown = build();
    shown->processStatusString(QStringLiteral("3/0/1"), QStringLiteral("1e308"), 0);
    shown->processStatusString(QStringLiteral("95"), QStringLiteral("45296"), 0); // 12:34:56
    // Accepts the time with or without seconds. At 520 either form will do as long as it keeps
    // clear of the icons; the other two widths are pinned to one form below.
    const QRegularExpression timePattern(QStringLiteral("^\\d\\d:\\d\\d(:\\d\\d)?$"));
    for (const int width : {400, 520, 1920}) {
        SCOPED_TRACE(width);
        stack->setGeometry(0, 0, width, 650);
        shown->doLayout(nullptr);
        const TorvixPhotoIcon *value = iconOf(meter);
        EXPECT_EQ(value->text, QStringLiteral("1E+307 W"));
        EXPECT_TRUE(value->textShown());
        EXPECT_EQ(value->shownText().text, QStringLiteral("1E+307 W"));
        const TorvixPhotoIcon *time = iconOf(clock);
        ASSERT_TRUE(time->textShown()) << "the clock shows a time";
        const QString drawn = time->shownText().text;
        EXPECT_TRUE(timePattern.match(drawn).hasMatch()) << drawn.toStdString();
        if (width == 1920) {
            EXPECT_EQ(drawn, QStringLiteral("12:34:56")) << "nothing raised, nothing left out";
        }
        if (width == 400) {
            EXPECT_EQ(drawn, QStringLiteral("12:34")) << "the seconds would run into the switch";
        }
        // textForms lists the forms the text can take, and textBox() wants the index of one of
        // them, so the box belongs to the form really drawn and not to the longest.
        const QRectF box = time->textBox(int(time->textForms.indexOf(drawn)));
        for (const TorvixPhotoIcon *icon : shown->icons) {
            // Text icons are left out, since the clock itself is one of them and would meet its
            // own box.
            if (!icon->istext) {
                EXPECT_FALSE(icon->placedRect().intersects(box)) << icon->kind.toStdString();
            }
        }
    }
}

// Every hosted view takes the plan's scale, so that a narrow plan is the wide one made
// smaller: each icon keeps its place and size in parts of the plan's width, and the views lay
// out their content at that scale (the compact player in its transport-only form where its
// slider would be too small to use).
TEST_F(TorvixPhotoPageTest, HostedViewsTakeThePlansScale)
{
    const auto hex = [](const char *text) { return QString::fromLatin1(QByteArray(text).toHex()); };
    TorvixPageComponent *overview = addIcon(section, "semelement", "0", {}, "posx=500,posy=500");
    TorvixPageComponent *player = addIcon(section, "sonos", "", "compactplayer=1",
                                          "posx=30,posy=30,udn=RINCON_A,compactplayer=1");
    TorvixPageComponent *weather =
        addIcon(section, "weatherinfo", "7/7/7", {}, "posx=30,posy=300,type=1");
    TorvixPageComponent *chart =
        addIcon(section, "graph", "", "", "posx=330,posy=700,sizex=300,sizey=200");
    chart->value = QStringLiteral("88");
    TorvixPageComponent *web = addIcon(section, "url", "", "url=" + hex("http://127.0.0.1:9/"),
                                       "posx=620,posy=30,sizex=340,sizey=200");
    TorvixPhotoPage *shown = build();
    // A plan of the demos' shape.
    shown->FGbitmap = QImage(1500, 1000, QImage::Format_RGB32);
    // The order of this list is what pairs an icon's box on one plan with its box on the other.
    const QList<TorvixPageComponent *> rows{overview, player, weather, chart, web};

    struct Case
    {
        const char *what;
        int width;
        bool transportOnly;
    } cases[] = {{"narrow plan", 360, true}, {"wide plan", 1600, false}};
    QList<QRectF> inPlanParts; // of the first case
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        stack->setGeometry(0, 0, c.width, 650);
        shown->doLayout(nullptr);
        const PhotoPicture plan = shown->picture();
        // View sizes are given for a plan 1000 wide, so this is the factor for the present one.
        const qreal scale = plan.W / 1000;

        // Sizes of the views' own design, in thousandths of the plan's width.
        const QRectF overviewBox = iconOf(overview)->placedRect();
        // For a plan 360 wide this comes to about 137 × 86, and the player below to about 101 ×
        // 47. The rows set no size, so these are the views' own proportions.
        EXPECT_NEAR(overviewBox.width(), 0.38 * plan.W, 1);
        EXPECT_NEAR(overviewBox.height(), 0.24 * plan.W, 1);
        const QRectF playerBox = iconOf(player)->placedRect();
        EXPECT_NEAR(playerBox.width(), 0.28 * plan.W, 1);
        EXPECT_NEAR(playerBox.height(), 0.13 * plan.W, 1);

        TorvixSonosCompact *control = iconOf(player)->hostedView<TorvixSonosCompact>();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), iconOf(player)->contentRect());
        EXPECT_EQ(control->transportOnly(), c.transportOnly);
        for (QWidget *button : control->findChildren<SonosButton *>()) {
            // The form with transport buttons alone hides the rest of its controls; hidden ones
            // may keep a stale place and are not checked.
            if (!button->isHidden())
                EXPECT_TRUE(control->rect().contains(button->geometry()));
        }

        const TChartView *chartView = iconOf(chart)->hostedView<TChartView>();
        // The chart is laid out for its room (its texts readable) and fills it, not more.
        const auto *drawing = chartView->findChild<QGraphicsView *>();
        ASSERT_NE(drawing, nullptr);
        // An identity transform and a scene as large as the widget mean that the chart was laid
        // out for its room. Shrinking a finished drawing would fit too, but would make its texts
        // too small.
        EXPECT_TRUE(drawing->transform().isIdentity());
        EXPECT_EQ(drawing->sceneRect().size().toSize(), drawing->size());
        EXPECT_TRUE(chartView->rect().contains(drawing->geometry()));

        // The web page is zoomed with the plan, but held between 0.25 and 1: a plan 360 wide gives
        // 0.36, and a plan wider than 1000 leaves the page at its normal size.
        EXPECT_DOUBLE_EQ(iconOf(web)->hostedView<TBrowserFrame>()->zoom(),
                         qMax(0.25, qMin(scale, 1.0)));

        // Every icon lies where it lies on the other plan, in parts of the plan's width.
        QList<QRectF> parts;
        for (TorvixPageComponent *row : rows) {
            const QRectF box = iconOf(row)->placedRect();
            // Both directions are divided by the width. The picture has a fixed shape, so the
            // height follows from the width, and taking off the plan's offset removes the margins
            // around it.
            parts << QRectF((box.x() - plan.ox) / plan.W, (box.y() - plan.oy) / plan.W,
                            box.width() / plan.W, box.height() / plan.W);
            EXPECT_LE(box.right(), plan.ox + plan.W + 1) << row->cType.toStdString();
            EXPECT_LE(box.bottom(), plan.oy + plan.H + 1) << row->cType.toStdString();
        }
        // The first plan gives the reference and has nothing to be compared with yet.
        if (inPlanParts.isEmpty()) {
            inPlanParts = parts;
            continue;
        }
        for (qsizetype n = 0; n < parts.size(); ++n) {
            SCOPED_TRACE(rows[n]->cType.toStdString());
            // The tolerance of 0.005 is under two pixels on a plan 360 wide, enough for rounding.
            EXPECT_NEAR(parts[n].x(), inPlanParts[n].x(), 0.005);
            EXPECT_NEAR(parts[n].y(), inPlanParts[n].y(), 0.005);
            EXPECT_NEAR(parts[n].width(), inPlanParts[n].width(), 0.005);
            EXPECT_NEAR(parts[n].height(), inPlanParts[n].height(), 0.005);
        }
    }
}

// A web icon without a page to show (the demos' "about:blank") starts no browser and says in
// its card what it is and why it is empty, rather than showing an empty box.
TEST_F(TorvixPhotoPageTest, AWebIconWithoutAPageSaysSo)
{
    const auto hex = [](const char *text) { return QString::fromLatin1(QByteArray(text).toHex()); };
    TorvixPageComponent *notes = addIcon(section, "url", "", "url=" + hex("about:blank"),
                                         "posx=100,posy=100,sizex=600,sizey=400");
    notes->Name = QStringLiteral("Notes");
    build();
    TBrowserFrame *frame = iconOf(notes)->hostedView<TBrowserFrame>();
    // Asserted because the frame itself must still exist: the icon keeps its hosted view, and the
    // view draws the message in place of a browser.
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->FHomepage.isEmpty());
    EXPECT_FALSE(frame->browserCreated());
    EXPECT_TRUE(webModule.log.isEmpty());
    EXPECT_TRUE(frame->showsNoPage());
    // The first line is the row's name, the second the reason.
    EXPECT_EQ(frame->noPageText(), QStringLiteral("Notes\nNo web page set up"));
}

// A forecast is asked for once its present conditions grew old, not on every refresh.
TEST_F(TorvixPhotoPageTest, AForecastIsAskedForWhenItsDataIsOld)
{
    TorvixPageComponent *weather =
        addIcon(section, "weatherinfo", "7/7/7", {}, "posx=30,posy=30,type=1");
    TorvixPhotoPage *shown = build();
    TWeatherView *view = iconOf(weather)->hostedView<TWeatherView>();
    qint64 now = 1'800'000'000;
    // Replaces the view's time source with the local variable, so the age of the data can be set
    // to the second.
    view->clock = [&now] { return now; };
    const auto asked = [this] {
        return std::count_if(kanzo.reads.cbegin(), kanzo.reads.cend(),
                             [](const auto &read) { return read.statusgroup == "7/7/7"; });
    };
    kanzo.reads.clear();
    shown->RefreshValues();
    EXPECT_EQ(asked(), 1);
    // The first refresh asked because no conditions had come yet. Data 60 seconds old asks for
    // nothing; 180 seconds later the same data is 240 seconds old and is asked for again. The age
    // limit lies somewhere between the two.
    view->lastcurrent = quint64(now - 60);
    shown->RefreshValues();
    EXPECT_EQ(asked(), 1) << "fresh data";
    now += 180;
    shown->RefreshValues();
    EXPECT_EQ(asked(), 2);
}

TEST_F(TorvixPhotoPageTest, AlbumCoverIconsShowTheFetchedPicture)
{
    TorvixPageComponent *cover =
        addIcon(section, "albumcover", "4/0/2", {}, "posx=100,posy=100,sizex=150,sizey=150");
    TorvixPhotoPage *shown = build();
    TorvixPhotoIcon *icon = iconOf(cover);
    const QString address = QStringLiteral("http://127.0.0.1/art/blue.png");
    shown->processStatusString(QStringLiteral("4/0/2"), address, 0);
    // The same address twice in a row, as a repeated status line would bring it.
    shown->processStatusString(QStringLiteral("4/0/2"), address, 0);
    ASSERT_EQ(kanzo.sonosImages.size(), 1) << "the same address is fetched once";
    EXPECT_EQ(kanzo.sonosImages.first().statusgroup, address);
    EXPECT_EQ(kanzo.sonosImages.first().target, icon);
    QImage art(8, 8, QImage::Format_RGB32);
    art.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    // Writes a real PNG into memory, so that parseImage() gets bytes it can decode without a file
    // or a server.
    art.save(&buffer, "PNG");
    icon->parseImage(png);
    EXPECT_EQ(icon->shown.size(), QSize(8, 8));
    icon->parseImage(QByteArray("no picture"));
    EXPECT_FALSE(icon->shown.isNull()) << "a failed picture keeps the last one";
    // Clears the cover and must not start a fetch, so the number of requests stays at 1.
    shown->processStatusString(QStringLiteral("4/0/2"), QStringLiteral("0"), 0);
    EXPECT_TRUE(icon->shown.isNull()) << "a short value is no cover";
    EXPECT_EQ(kanzo.sonosImages.size(), 1);

    // The cover of the address shown before, come late, is not shown.
    shown->processStatusString(QStringLiteral("4/0/2"), address, 0);
    shown->processStatusString(QStringLiteral("4/0/2"), QStringLiteral("0"), 0);
    ASSERT_EQ(kanzo.sonosArt.size(), 2);
    // Entry 1 is the request made for the address after the first "0". Its picture arrives when
    // the icon has already moved on to a value without a cover, so it must be dropped.
    kanzo.sonosArt[1].deliver(png);
    EXPECT_TRUE(icon->shown.isNull());
}

} // namespace

namespace {

// Makes the status line of one player: the key carries the player's id, and the value is a JSON
// document in base64. The tests rely on its group name "Den", the volume 30, and on its being read
// as online and playing.
QString sonosLine(const QString &udn)
{
    const QByteArray doc =
        R"({"meta":{"tx1":"a","tx2":"b","tx3":"c","img":"","curpos":0,"duration":1000,)"
        R"("group_name":"Den"},"base":{"status":"Xxxxx-x","muted":false,"volume":30}})";
    return QStringLiteral("S sonosext-%1 X %2\n").arg(udn, QString::fromLatin1(doc.toBase64()));
}

TEST_F(TorvixPhotoPageTest, SonosIconsFeedTheirCompactControlAndOpenTheirPlayer)
{
    TorvixPageComponent *compact = addIcon(section, "sonos", "", "compactplayer=1",
                                           "posx=100,posy=100,udn=RINCON_A,compactplayer=1");
    TorvixPageComponent *player =
        addIcon(section, "sonos", "", {}, "posx=600,posy=600,udn=RINCON_B");
    TorvixPhotoPage *shown = build();
    // The full-screen player is shown through the layout's FGpanel, so the stack has to sit inside
    // a layout before the player's icon is clicked.
    TorvixLayout layout(nullptr, RowKindTable(), nullptr, nullptr);
    layout.resize(800, 650);
    stack->setParent(&layout);
    layout.show();

    TorvixSonosCompact *control = iconOf(compact)->hostedView<TorvixSonosCompact>();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(iconOf(player)->hostedView<TorvixSonosCompact>(), nullptr);
    // A new control holds back incoming documents for a while. Ending that hold by hand lets the
    // next document count without advancing the clock.
    control->state().releaseHold();
    shown->processStatusData(sonosLine(QStringLiteral("RINCON_A")));
    EXPECT_TRUE(control->state().online);

    // In the classic design a player's icon opens its full-screen player, which shows only
    // that player's documents.
    click(iconOf(player));
    QPointer<TSonosFSView> view = shown->sonosView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->UDN(), QStringLiteral("RINCON_B"));
    EXPECT_EQ(shown->cell, nullptr);
    // The open view belongs to RINCON_B, so a document for the other player has to leave its title
    // empty.
    shown->processStatusData(sonosLine(QStringLiteral("RINCON_A")));
    EXPECT_TRUE(view->groupsTitle1->text().isEmpty());
    shown->processStatusData(sonosLine(QStringLiteral("RINCON_B")));
    EXPECT_EQ(view->groupsTitle1->text(), QStringLiteral("Den"));
    // Ending the full-screen player makes the page forget the view and hides the panel. The view
    // may still exist at that point, so the test deletes it through the weak pointer, which is
    // harmless if it has become null.
    shown->endSonosFS();
    EXPECT_EQ(shown->sonosView(), nullptr);
    EXPECT_FALSE(layout.FGpanel->isVisible());
    delete view.data();
    // Moves the stack out before the local layout is destroyed. Otherwise the layout would delete
    // it as a child, and the fixture's destructor would do so again.
    stack->setParent(&area);
}

// Gateway pictures arriving make the icons anew: a compact player shows the state its
// player's last document gave, at once and in full (no command of the new control waits).
TEST_F(TorvixPhotoPageTest, RebuiltPlayerIconsKeepTheirPlayersState)
{
    TorvixPageComponent *player = addIcon(section, "sonos", "", "compactplayer=1",
                                          "posx=100,posy=100,udn=RINCON_A,compactplayer=1");
    build();
    // One millisecond past the hold time, so the first control accepts the document that follows.
    clock.advance(SonosPlayerState::holdTime.count() + 1);
    stack->processStatusData(sonosLine(QStringLiteral("RINCON_A")));
    ASSERT_TRUE(iconOf(player)->hostedView<TorvixSonosCompact>()->state().online);

    stack->RefreshImages();
    // Fetched anew, because the refresh replaced the icon together with its control. The clock has
    // not moved since, so the new control must show the state without sitting out a hold of its
    // own.
    TorvixSonosCompact *control = iconOf(player)->hostedView<TorvixSonosCompact>();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->state().online);
    EXPECT_TRUE(control->state().playing);
    EXPECT_EQ(control->state().volume, 30);
    EXPECT_FALSE(control->offlineView->isVisible());
}

} // namespace
