/*
 * Exercises a page layout from the outside: status text, page requests, timer ticks and snapshot
 * answers go in, and the tests look at the page stacks, the built rows, a recording alert box and
 * a fake gateway. The fixture prepares a small page tree and two alerts, and build() then puts a
 * layout over them, so a test adds its extra rows before it calls build(). Time comes from a test
 * clock, which makes delayed work such as snapshot requests and refreshes run when a test advances
 * it. The slicing tests put a second clock on top that moves as it is read, and let the event loop
 * turn to get the remaining lines delivered.
 */
#include "pages/TorvixLayout.h"
#include "cells/RowKindTable.h"
#include "cells/TorvixSwitchCell.h"
#include "core/DialogHooks.h"
#include "core/OrvixConfig.h"
#include "model/TorvixAlerts.h"
#include "pages/FrameTreeBuilder.h"
#include "pages/IAlertBox.h"
#include "pages/TorvixFrame.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "support/ConfigScope.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"
#include "support/model/FakeKanzo.h"
#include "support/model/PageTreeBuilder.h"
#include "widgets/TorvixBaseCell.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QResizeEvent>
#include <gtest/gtest.h>
#include <utility>

namespace {

using orvixtest::addPage;

// Stands in for the alert window. The two message calls get different prefixes, so one list tells
// both the order of the messages and whether a plain or a picture alert was asked for.
class RecordingAlertBox : public QWidget, public IAlertBox
{
public:
    void ShowMessage(const QString &message) override { shown << "box: " + message; }
    void ShowMessageWI(const QString &message) override { shown << "picture box: " + message; }
    void setImage(const QImage &bitmap) override { images << bitmap; }
    void setImageMissing() override { ++missing; }

    QStringList shown;
    QList<QImage> images;
    int missing = 0;
};

// Encodes a picture in memory. Its uneven size, 4 by 3, is what the snapshot test looks for after
// decoding, so the two must change together.
QByteArray pngBytes()
{
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The root page lists pages 1 (start page), 2 and 3 (with PIN 1234) in its section. The
// frame tree is a row of two page frames: a menu (id 1, start page 1, opening pages in
// frame 2) and the main frame (id 2, the base frame, start page 2).
class TorvixLayoutTest : public ::testing::Test
{
protected:
    // Pages are stored in number order, so pages[n - 1] is page n: the PIN goes to pages[2], which
    // is page 3, and alert 8 opens page 2, which is pages[1].
    TorvixLayoutTest()
    {
        root.cType = "page";
        root.value = "0";
        TorvixPageComponent *section = orvixtest::addNode(&root, "section");
        for (int number : {1, 2, 3})
            pages << addPage(section, number);
        pages[2]->extra = "PIN=1234";
        kanzo.alerts = &alerts;
        // The "[x]" is where the text of an alert line goes: "A 7 0 front" shows "Door front", and
        // a line without text shows "Door ".
        addAlert(7, "Door [x]", -1);
        addAlert(8, "Open page", 2);
    }
    ~TorvixLayoutTest() override
    {
        // Deleted in the destructor's body, while the page tree, the alerts and the gateway it
        // uses still exist; the members go after the body. A test that frees the layout itself
        // must set the pointer to nullptr.
        delete layout;
        // A test's hook captures its local variables by reference, so it must not stay installed
        // once the test has ended.
        dialogHooks().askPin = nullptr;
    }

    // The list owns the alert. The returned pointer stays valid when more alerts are added,
    // because a growing list moves the smart pointers and not the alerts they hold.
    TorvixAlert *addAlert(int id, const QString &message, int gotoPage)
    {
        auto alert = std::make_unique<TorvixAlert>();
        alert->ServiceID = id;
        alert->Message = message;
        alert->gotoPage = gotoPage;
        alerts.alerts.push_back(std::move(alert));
        return alerts.alerts.back().get();
    }
    // Creates the layout from whatever the page tree holds at this moment. Without frames the
    // layout gets no frame tree, and menu and main stay nullptr, so the helpers that take a frame
    // cannot be used.
    void build(bool withFrames = true, QWidget *owner = nullptr,
               TorvixLayout::RowBuilding building = TorvixLayout::RowBuilding::AllRows)
    {
        TorvixFrame *tree = nullptr;
        if (withFrames) {
            tree = new TorvixFrame(nullptr);
            tree->frameType = "h";
            // Must equal the id given to the main frame below; alerts and page numbers open their
            // pages there.
            tree->baseframeid = 2;
            menu = addPageFrame(tree, 1, 1, "x", 100);
            // Pages chosen in the menu go to the frame with this id instead of onto the menu's own
            // stack.
            menu->frameTarget = 2;
            main = addPageFrame(tree, 2, 2, "r", 0);
        }
        layout = new TorvixLayout(owner, RowKindTable(), tree, &root, building);
        box = new RecordingAlertBox;
        layout->setAlertBox(box);
        layout->resize(500, 300);
        layout->doLayout(); // a hidden widget gets its resize event only once shown
    }
    static TorvixFrame *addPageFrame(TorvixFrame *parent, int id, int page, const QString &pt,
                                     int pv)
    {
        TorvixFrame *frame = orvixtest::addFrame(parent, pt, pv);
        frame->frameId = id;
        frame->framePage = page;
        return frame;
    }
    // The end of pagesL is the top of the stack. The frame must already have a page stack with at
    // least one page in it.
    static TorvixPageComponent *topPage(const TorvixFrame *frame)
    {
        return frame->page->pagesL.last()->pc;
    }
    // Gives nullptr when the page on top is not a list page.
    static TorvixListPage *listPageOf(const TorvixFrame *frame)
    {
        return qobject_cast<TorvixListPage *>(frame->page->pagesL.last()->pageView);
    }
    // Builds the layout with switch rows bound to 5/0/0 ... 5/0/(rows - 1) on the main
    // frame's start page; that page.
    const TorvixListPage *buildSwitchRows(int rows)
    {
        // The rows go into the section before build(), so the start page finds them when it is
        // opened.
        TorvixPageComponent *section = pages[1]->childeren.first();
        for (int n = 0; n < rows; ++n)
            orvixtest::addNode(section, "switch", {}, {}, QStringLiteral("5/0/%1").arg(n));
        build();
        return listPageOf(main);
    }
    // The captions of the rows a page built, in their order down the page.
    static QStringList builtRows(const TorvixListPage *list)
    {
        QStringList rows;
        // Starts at -1 so that a first row at y 0 counts as below it. QRect's bottom is the last
        // pixel inside: a row at 0 with height 50 ends at 49, so the next may start at 50, while
        // one at 49 is an overlap.
        int bottom = -1;
        for (const TorvixBaseCell *cell : list->cells) {
            if (cell->pagecomponent->cType != QLatin1String("switch"))
                continue;
            // An overlapping row is listed under a wrong caption, so a comparison with the
            // expected captions checks the positions too.
            rows << (cell->y() > bottom ? cell->pagecomponent->Name : QStringLiteral("overlap"));
            bottom = cell->geometry().bottom();
        }
        return rows;
    }

    // Declared first, so it is in place before the other members are made and goes after them.
    orvixtest::TestClock clock;
    orvixtest::FakeKanzo kanzo;
    TorvixAlerts alerts;
    TorvixPageComponent root;
    QList<TorvixPageComponent *> pages;
    // Set by build() and freed by the fixture's destructor, unless a test frees it earlier.
    TorvixLayout *layout = nullptr;
    TorvixFrame *menu = nullptr;
    TorvixFrame *main = nullptr;
    RecordingAlertBox *box = nullptr;
};

TEST_F(TorvixLayoutTest, PageFramesOpenTheirStartPages)
{
    build();
    ASSERT_NE(menu->page, nullptr);
    EXPECT_EQ(topPage(menu), pages[0]);
    EXPECT_EQ(topPage(main), pages[1]);
    EXPECT_EQ(menu->page->pagesL.size(), 1);
    EXPECT_EQ(kanzo.statusHeader, menu->page->getStatusIconHeader())
        << "the first page stack shows the connection status";
    EXPECT_EQ(layout->getPageComponent(2), pages[1]) << "the page itself, not its parent";
    // No page has the number 99, so this checks the fallback, which here happens to be page 1.
    EXPECT_EQ(layout->getPageComponent(99), pages[0]) << "the first row of the first section";
}

// Made before the window first shows, a layout builds only the rows its visible pages show:
// none on a page whose frame the window's width hides, and none below the view. The others
// come with buildRemainingRows: every row, in its order.
TEST_F(TorvixLayoutTest, BeforeTheWindowShowsOnlyTheRowsInViewAreBuilt)
{
    QStringList all;
    for (int n = 0; n < 40; ++n)
        all << QStringLiteral("Light %1").arg(n);
    for (TorvixPageComponent *page : {pages[0], pages[1]}) {
        // The rows share one group address; the captions alone tell them apart, and builtRows
        // compares those.
        for (const QString &name : std::as_const(all))
            orvixtest::addNode(page->childeren.first(), "switch", {}, {}, "1/1/1")->Name = name;
    }
    QWidget window;
    window.resize(500, 300);
    build(true, &window, TorvixLayout::RowBuilding::RowsInViewFirst);
    // The window is 500 pixels wide, less than 1000, so the menu is hidden at the layout that
    // comes with showing the window.
    menu->framePm = 1000; // hidden below 1000 pixels
    TorvixListPage *menuPage = listPageOf(menu);
    TorvixListPage *mainPage = listPageOf(main);
    ASSERT_NE(menuPage, nullptr);
    ASSERT_NE(mainPage, nullptr);
    EXPECT_TRUE(builtRows(mainPage).isEmpty()) << "the page's size is not known yet";

    window.show();
    const QStringList inView = builtRows(mainPage);
    ASSERT_FALSE(inView.isEmpty());
    EXPECT_EQ(inView, all.first(inView.size()));
    const TorvixBaseCell *last = mainPage->cells.last();
    EXPECT_LE(last->y(), mainPage->viewport()->height()) << "each row built is in view";
    // The bottom is inclusive: in a view 300 pixels high the last visible pixel is 299, so a row
    // ending there fills the view.
    EXPECT_GE(last->geometry().bottom(), mainPage->viewport()->height() - 1)
        << "the view is filled";
    EXPECT_TRUE(menu->isHidden());
    EXPECT_TRUE(builtRows(menuPage).isEmpty());

    // Builds the rows of the hidden menu page as well, and ends the mode in which rows wait for
    // the view.
    layout->buildRemainingRows();
    EXPECT_EQ(builtRows(mainPage), all);
    EXPECT_EQ(builtRows(menuPage), all);
    EXPECT_FALSE(layout->buildsRowsInViewFirst());
    // The exchange also clears the pointer, so the fixture's destructor does not delete the layout
    // a second time.
    delete std::exchange(layout, nullptr); // before the window that holds it
}

TEST_F(TorvixLayoutTest, AlertLinesShowTheirAlerts)
{
    build();
    // Two of these lines give a message: "A 7 0 front" and "A 7 0", which has no text. "A 7" lacks
    // its third field, 9 is no known alert, and the S line is no alert at all.
    layout->processStatusData("A 7 0 front\r\nS 1 2 3\nA 7 0\nA 7\nA 9 0 unknown");
    EXPECT_EQ(box->shown, QStringList({"box: Door front", "box: Door "}));
    EXPECT_EQ(kanzo.calls.count("alertShown"), 2);
    EXPECT_TRUE(alerts.FindAlert(7)->lastDone.isValid());
}

TEST_F(TorvixLayoutTest, AMalformedAlertLineIsSkippedAlone)
{
    build();
    // The "x" stands where the alert's number belongs. That line is dropped and the next one is
    // still handled.
    layout->processStatusData("A x 0 bad\nA 7 0 good");
    EXPECT_EQ(box->shown, QStringList({"box: Door good"}));
}

TEST_F(TorvixLayoutTest, RepeatLimitStillStartsTheSnapshot)
{
    build();
    alerts.FindAlert(7)->maxEvery = 1;
    layout->processStatusData("A 7 0 first");
    // The clock is not advanced between the two alerts, so the second falls within the repeat
    // limit and shows no box. Its snapshot, number 12, is still taken up.
    layout->processStatusData("A1 7 0 12");
    EXPECT_EQ(box->shown, QStringList({"box: Door first"}));
    EXPECT_EQ(layout->lastsnapid, 12);
    // The request goes out from a timer and not from processStatusData, so the clock has to move
    // before it can be seen.
    clock.advance(200);
    ASSERT_FALSE(kanzo.snapshots.isEmpty());
    // The alert line names 12 and no second number, which is then sent as 0.
    EXPECT_EQ(kanzo.snapshots.first().statusgroup, "12 0");
}

TEST_F(TorvixLayoutTest, SilentAndSoundOnlyAlerts)
{
    build();
    // Puts page 1 on top first. The main frame starts on page 2, the alert's own page, so without
    // this the opening of that page could not be noticed.
    main->page->PushPage(pages[0], false);
    // A message of "-" keeps the box away, yet the alert is still reported, marked as done and
    // followed to its page. A "." keeps the box away too.
    alerts.FindAlert(8)->Message = "-";
    layout->processStatusData("A 8 0");
    EXPECT_TRUE(box->shown.isEmpty());
    EXPECT_EQ(kanzo.calls.count("alertShown"), 1);
    EXPECT_TRUE(alerts.FindAlert(8)->lastDone.isValid());
    EXPECT_EQ(topPage(main), pages[1]) << "the go-to page opens all the same";
    alerts.FindAlert(7)->Message = ".";
    layout->processStatusData("A 7 0");
    EXPECT_TRUE(box->shown.isEmpty());
}

TEST_F(TorvixLayoutTest, AlertOpensItsPageInTheBaseFrame)
{
    build();
    // Makes the stack two pages deep, so that a size of 1 afterwards shows it was replaced and the
    // alert's page was not pushed on top.
    main->page->PushPage(pages[0], false);
    layout->processStatusData("A 8 0");
    EXPECT_EQ(main->page->pagesL.size(), 1) << "a new stack in the base frame";
    EXPECT_EQ(topPage(main), pages[1]);
}

TEST_F(TorvixLayoutTest, SnapshotOfAnAlertThatOpensAPageIsStillAskedFor)
{
    build();
    // Opening page 2 replaces the base frame's stack while the snapshot is still waiting for its
    // timer; the request must survive that. The text "now" does not show, as this alert's message
    // has no "[x]".
    layout->processStatusData("A1 8 0 12 3 now");
    EXPECT_EQ(box->shown, QStringList({"picture box: Open page"}));
    clock.advance(200);
    ASSERT_FALSE(kanzo.snapshots.isEmpty());
    EXPECT_EQ(kanzo.snapshots.first().statusgroup, "12 3");
    // The layout is the receiver, not a page, so the answer has somewhere to go after the stack
    // has changed.
    EXPECT_EQ(kanzo.snapshots.first().target, layout);
}

TEST_F(TorvixLayoutTest, SnapshotPictureAndFailures)
{
    build();
    layout->processStatusData("A1 7 0 12");
    layout->snapshotsucces(13, pngBytes());
    EXPECT_TRUE(box->images.isEmpty()) << "another snapshot";
    layout->snapshotsucces(12, pngBytes());
    ASSERT_EQ(box->images.size(), 1);
    EXPECT_EQ(box->images.first().size(), QSize(4, 3));

    // The number is right but the bytes are no picture: the earlier image stays and the box is
    // told that one is missing.
    layout->snapshotsucces(12, "no picture");
    EXPECT_EQ(box->images.size(), 1);
    EXPECT_EQ(box->missing, 1) << "the box says there is no picture";
    clock.advance(300);
    // The first request has gone out by now. It is cleared so that the count below covers the
    // retries alone.
    kanzo.snapshots.clear();
    const int retries = OrvixConfig::get().snapshotRetries;
    // Reports more failures than there are retries. With a setting of 5, eight failures must give
    // five requests; they are sent from within the call, as the clock does not move here.
    for (int i = 0; i < retries + 3; ++i)
        layout->snapshotfailed(12);
    ASSERT_EQ(kanzo.snapshots.size(), retries) << "asked again a bounded number of times";
    EXPECT_EQ(kanzo.snapshots.first().statusgroup, "12 0");
}

TEST_F(TorvixLayoutTest, ALayoutFreedBeforeItsSnapshotRequestIsLeftAlone)
{
    build();
    layout->processStatusData("A1 7 0 12");
    // Freed while the snapshot request still waits for its timer. The layout must also sign off
    // from the gateway, which would otherwise keep a pointer to a status header that is gone.
    delete layout;
    layout = nullptr;
    clock.advance(300);
    EXPECT_TRUE(kanzo.snapshots.isEmpty());
    EXPECT_TRUE(kanzo.calls.contains("RemoveAllSenders"));
    EXPECT_EQ(kanzo.statusHeader, nullptr);
}

TEST_F(TorvixLayoutTest, RefreshBatchesOnlyWhileConnectedOrInADemo)
{
    orvixtest::addNode(pages[0]->childeren.first(), "text", "en=2,encid=77");
    orvixtest::addNode(pages[1]->childeren.first(), "text", "en=2,encid=78");
    build();
    // Opening the start pages already talks to the gateway, so those calls are dropped before the
    // refresh is looked at.
    kanzo.calls.clear();
    kanzo.reads.clear();
    layout->RefreshValues();
    // The batch is opened and closed even without a connection; what is left out is the reads
    // inside it.
    EXPECT_EQ(kanzo.calls, QStringList({"initMultiRequest", "doMultiRequest"}));
    EXPECT_TRUE(kanzo.reads.isEmpty()) << "not connected";
    EXPECT_TRUE(layout->refreshtimer.isActive());
    EXPECT_EQ(layout->refreshtimer.interval(), 3000);

    kanzo.connected = true;
    layout->RefreshValues();
    // The calls were not cleared since the first refresh, so 2 means one batch for this refresh,
    // though it reads key 77 from the menu's page and key 78 from the main one.
    EXPECT_EQ(kanzo.calls.count("initMultiRequest"), 2) << "one batch for every page";
    QStringList keys;
    for (const auto &read : kanzo.reads)
        keys << read.statusgroup;
    EXPECT_TRUE(keys.contains("77"));
    EXPECT_TRUE(keys.contains("78"));
}

// A refresh whose batch the gateway has not answered yet is not asked again on top of
// itself: the ticks meanwhile ask nothing, and the next tick after the answer asks again.
TEST_F(TorvixLayoutTest, ARefreshIsNotAskedAgainOnTopOfItself)
{
    orvixtest::addNode(pages[1]->childeren.first(), "text", "en=2,encid=77");
    // Connected before build(), so the pages send their first reads at once. Those have to be
    // answered first, or they would count as a refresh still under way.
    kanzo.connected = true;
    build();
    kanzo.settleBatches(); // the pages' own first reads
    // Moves the clock by one refresh interval and returns the reads of that tick alone.
    const auto readsOfTick = [this] {
        kanzo.reads.clear();
        clock.advance(TorvixLayout::refreshIntervalMs);
        return kanzo.reads.size();
    };
    EXPECT_GT(readsOfTick(), 0);
    EXPECT_EQ(readsOfTick(), 0) << "the first refresh is not answered yet";
    EXPECT_EQ(readsOfTick(), 0);
    kanzo.settleBatches();
    EXPECT_GT(readsOfTick(), 0);
    kanzo.settleBatches();
    EXPECT_GT(readsOfTick(), 0) << "answered before the next tick";
}

TEST_F(TorvixLayoutTest, StatusTextReachesTheRowsAfterABadAlertLine)
{
    orvixtest::addNode(pages[1]->childeren.first(), "text", "en=2,encid=77");
    build();
    const auto *list = qobject_cast<TorvixListPage *>(main->page->pagesL.last()->pageView);
    ASSERT_EQ(list->cells.size(), 1);
    EXPECT_FALSE(list->cells.first()->isEnabled);
    // Key 77 carries the row's enabled state, so the row turning enabled shows that the S line
    // after the bad alert line got through.
    layout->processStatusData("A x 0 bad\nS 77 I 1");
    EXPECT_TRUE(list->cells.first()->isEnabled);
}

// The program's clock moving on 10 ms each time it is read, while it lives: each chunk of
// lines the layout hands on takes that long. Its timers are the clock's it replaced.
class ClockMovingWhileRead : public ProgramClock
{
public:
    ClockMovingWhileRead()
        : m_clock(programClock())
    {
        useProgramClock(this);
    }
    // Puts the earlier clock back, so these clocks must be destroyed in the reverse order of their
    // making.
    ~ClockMovingWhileRead() override { useProgramClock(&m_clock); }

    QDateTime now() const override { return m_clock.now(); }
    // Steps 10 ms per read on top of the real value, so elapsed time counts the reads between two
    // points: two further reads are 20 ms. Reading now() does not count.
    qint64 steadyMs() const override { return m_clock.steadyMs() + 10 * ++m_reads; }
    int startTimer(QObject &receiver, int ms, Qt::TimerType type) override
    {
        return m_clock.startTimer(receiver, ms, type);
    }
    void stopTimer(QObject &receiver, int id) override { m_clock.stopTimer(receiver, id); }

private:
    ProgramClock &m_clock;
    mutable qint64 m_reads = 0;
};

// How many of a list page's switch rows are on.
int rowsOn(const TorvixListPage *list)
{
    int on = 0;
    for (const TorvixBaseCell *cell : list->cells) {
        const auto *row = qobject_cast<const TorvixSwitchCell *>(cell);
        // Cells of another kind cast to nullptr and add nothing.
        on += row && row->fonoff ? 1 : 0;
    }
    return on;
}

// A poll switching rows on, off and on again (three lines per row) and ending in an alert.
QString onOffOnPoll(int rows)
{
    QString poll;
    // The whole round of ones comes first. With 120 rows the first 120 lines each switch on
    // another row, so while a slice stays within them, the rows on equal the lines handed over.
    for (const int value : {1, 0, 1}) {
        for (int n = 0; n < rows; ++n)
            poll += QStringLiteral("S 5/0/%1 I %2\r\n").arg(n).arg(value);
    }
    return poll + "A 7 0 last\r\n";
}

// A poll of many lines is handed on in slices with a turn of the event loop between them, so
// that a click waiting is answered meanwhile; every line arrives, in its order, and each row
// ends with its key's newest value.
TEST_F(TorvixLayoutTest, PushedLinesAreHandedOnInSlices)
{
    constexpr int rows = 120;
    const TorvixListPage *list = buildSwitchRows(rows);
    ASSERT_EQ(rowsOn(list), 0);

    ClockMovingWhileRead slowClock;
    int onWhenTheClickCame = -1;
    // Stands for a waiting click. It is queued before the lines arrive and can run only when the
    // event loop turns, which first happens inside waitUntil, so it records how far the first
    // slice had come.
    QMetaObject::invokeMethod(
        layout, [&] { onWhenTheClickCame = rowsOn(list); }, Qt::QueuedConnection);
    layout->processStatusData(onOffOnPoll(rows));
    // processStatusData hands on the first slice before it returns; the rest needs the event loop.
    const int firstSlice = rowsOn(list);
    EXPECT_GT(firstSlice, 0);
    EXPECT_LT(firstSlice, rows);
    EXPECT_TRUE(layout->statusWaiting());
    EXPECT_TRUE(box->shown.isEmpty()) << "the alert waits its turn";

    ASSERT_TRUE(orvixtest::waitUntil([this] { return !layout->statusWaiting(); }));
    EXPECT_EQ(onWhenTheClickCame, firstSlice) << "the click is answered between two slices";
    EXPECT_EQ(rowsOn(list), rows) << "every row has its key's newest value";
    EXPECT_EQ(box->shown, QStringList{"box: Door last"});
}

// The configured slice: its lines taken at a time, and how long it goes on taking more (the
// clock moves 10 ms each time it is read: one read before the first lines, one after each).
TEST_F(TorvixLayoutTest, AConfiguredSliceHandsOnItsLinesAndTakesItsTime)
{
    struct Case
    {
        const char *ini;
        int firstSlice; // rows on after the first slice
    };
    // The clock reads 10 ms more after each portion, and a slice ends once its time is used up. By
    // default that is 50 lines at 10 ms and 100 at 20 ms, so 100. With 7 lines and 30 ms it is 7,
    // 14, 21, so 21.
    const Case cases[] = {
        {"", 100}, // 50 lines at a time, 20 ms
        {"[pages]\nstatusSliceLines=30\n", 60},
        {"[pages]\nstatusSliceMs=10\n", 50},
        {"[pages]\nstatusSliceLines=7\nstatusSliceMs=30\n", 21},
    };
    constexpr int rows = 120;
    const TorvixListPage *list = buildSwitchRows(rows);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini);
        orvixtest::ConfigScope config(c.ini);
        ASSERT_TRUE(config.problems.isEmpty()) << config.problems.join('\n').toStdString();
        // Switches the rows off again, as the case before left them on; otherwise the first slice
        // could not be counted.
        QString allOff;
        for (int n = 0; n < rows; ++n)
            allOff += QStringLiteral("S 5/0/%1 I 0\r\n").arg(n);
        layout->processStatusData(allOff);
        ASSERT_TRUE(orvixtest::waitUntil([this] { return !layout->statusWaiting(); }));
        ASSERT_EQ(rowsOn(list), 0);

        // Made after the reset and gone at the end of the round, so the reset runs on the ordinary
        // test clock.
        ClockMovingWhileRead slowClock;
        layout->processStatusData(onOffOnPoll(rows));
        EXPECT_EQ(rowsOn(list), c.firstSlice);
        ASSERT_TRUE(orvixtest::waitUntil([this] { return !layout->statusWaiting(); }));
        EXPECT_EQ(rowsOn(list), rows);
    }
}

TEST_F(TorvixLayoutTest, PinGuardsAPage)
{
    build();
    QStringList asked;
    bool answer = false;
    dialogHooks().askPin = [&](const QString &, const QString &pin,
                               DialogHooks::Answered answered) {
        // Answers at once, within GotoPage. The variable is captured by reference, so changing it
        // below changes the next answer.
        asked << pin;
        answered(answer);
    };
    layout->GotoPage(main->page, pages[2], -1);
    EXPECT_EQ(asked, QStringList({"1234"}));
    EXPECT_EQ(topPage(main), pages[1]);
    answer = true;
    layout->GotoPage(main->page, pages[2], -1);
    EXPECT_EQ(topPage(main), pages[2]);
    // The page went on top of the frame's start page; the refused attempt added nothing.
    EXPECT_EQ(main->page->pagesL.size(), 2);
}

TEST_F(TorvixLayoutTest, PagesOpenInTheTargetFrame)
{
    build();
    // The menu's target is the main frame, whose stack is replaced, so its size stays 1 and the
    // menu keeps its own page.
    menu->page->GotoPage(pages[0]);
    EXPECT_EQ(topPage(main), pages[0]) << "the menu opens its pages in the main frame";
    EXPECT_EQ(main->page->pagesL.size(), 1);
    EXPECT_EQ(topPage(menu), pages[0]);

    // With the target hidden the page would not be seen there, so it is pushed onto the menu's
    // stack, which grows to 2.
    main->hide();
    menu->page->GotoPage(pages[1]);
    EXPECT_EQ(topPage(menu), pages[1]) << "a hidden target: the asking stack";
    EXPECT_EQ(menu->page->pagesL.size(), 2);
}

TEST_F(TorvixLayoutTest, PageNumbersFromTheController)
{
    build();
    layout->GotoPageNr(1);
    EXPECT_EQ(topPage(main), pages[0]);
    // No page has this number, and the main frame is still on page 1 afterwards.
    layout->GotoPageNr(42);
    EXPECT_EQ(topPage(main), pages[0]);
    // Leads back to page 2, where the main frame was before GotoPageNr(1).
    layout->returnToPage();
    EXPECT_EQ(topPage(main), pages[1]);
}

TEST_F(TorvixLayoutTest, FullViewTakesTheWholeLayout)
{
    build();
    TorvixPages *stack = menu->page;
    // Full view moves the stack out of its frame to be a direct child of the layout and hides the
    // frame tree; leaving it must undo both.
    EXPECT_TRUE(layout->setPreferFullView(stack, true)) << "the main frame was visible too";
    EXPECT_EQ(stack->parentWidget(), layout);
    EXPECT_EQ(stack->geometry(), layout->rect());
    EXPECT_TRUE(layout->frame->isHidden());
    EXPECT_FALSE(layout->setPreferFullView(stack, false));
    EXPECT_EQ(stack->parentWidget(), menu);
    EXPECT_FALSE(layout->frame->isHidden());
    // The stack is back in its frame, and its size is compared after a layout has run.
    layout->doLayout();
    EXPECT_EQ(stack->geometry(), menu->rect());
    EXPECT_FALSE(layout->setPreferFullView(stack, false)) << "nothing in full view";
}

TEST_F(TorvixLayoutTest, FillsThePageArea)
{
    QWidget area;
    area.resize(300, 200);
    // A local object declared after the area, so it is destroyed before the widget that holds it.
    TorvixLayout filling(&area, RowKindTable(), nullptr, &root);
    EXPECT_EQ(filling.geometry(), QRect(0, 0, 300, 200));
    area.resize(640, 480);
    // Qt holds back the resize event of a widget that is not shown, so the test sends it by hand;
    // the layout follows its owner's size through that event.
    QResizeEvent resized(QSize(640, 480), QSize(300, 200));
    QCoreApplication::sendEvent(&area, &resized);
    EXPECT_EQ(filling.geometry(), QRect(0, 0, 640, 480));
}

TEST_F(TorvixLayoutTest, WithoutFramesNothingBreaks)
{
    build(false);
    // An alert needs no frame and still shows its box. The status line, the refresh and the page
    // requests find no page stack and must simply return.
    layout->processStatusData("A 7 0 x\nS 1 2 3");
    layout->RefreshValues();
    layout->GotoPageNr(1);
    layout->returnToPage();
    EXPECT_EQ(box->shown, QStringList({"box: Door x"}));
}

} // namespace
