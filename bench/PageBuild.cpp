// Opening a page builds one row per component and lays them out while the user waits. A
// page of 10,000 switch rows is built in a page stack, shown and given its first layout;
// beside it, the same number of plain widgets created, placed and shown in a window. The
// window must keep answering while the user scrolls such a page: one Page Down, drawn, on
// pages of 10,000 and 45,000 rows, beside a bare QListView (and a bare QScrollArea) of the
// same rows. And at each value refresh: the page asks for its values in one batch and the
// gateway's answer is handed to the rows, beside a bare list taking the same answer. And the
// window answers a menu while the page scrolls and refreshes: the main thread's CPU time from
// the click to the menu drawn, behind a Page Down and the answer to a refresh waiting before
// it, and behind one poll bringing a new value for each of 10,000 rows (handed to the page
// where the program hands it, the view tree's layout), beside a bare list. And a page left alone
// costs nothing beyond its value refresh: the CPU time of the whole program over a few seconds of
// the event loop with the refresh on its timer, beside a bare list taking the same answers. Where a
// bare baseline stands beside orvix, both are timed in the same iterations
// (bench/support/PairedPasses.h).
#include "bench/support/BenchViews.h"
#include "bench/support/PairedPasses.h"
#include "cells/RowKindTable.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/gateway/RecordingKanzo.h"
#include "tests/support/model/PageTreeBuilder.h"
#include "widgets/StatusLines.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <thread>
#include <time.h>

namespace {

using namespace orvixbench;

// The controller the page's rows talk to, with an account to batch their reads for.
void useWithAnAccount(RecordingKanzo &kanzo)
{
    auto account = std::make_unique<TorvixSettings>();
    account->MD5 = QStringLiteral("cafe");
    kanzo.addAccount(std::move(account));
    setKanzo(&kanzo);
}

// One page whose one section holds the rows.
std::unique_ptr<TorvixPageComponent> pageOfSwitches(int rows)
{
    auto page = std::make_unique<TorvixPageComponent>();
    page->cType = QStringLiteral("page");
    page->value = QStringLiteral("1");
    addSwitchRows(orvixtest::addNode(page.get(), QStringLiteral("section")), rows);
    page->Init();
    return page;
}

// The page in a page stack of a shown window, after its first layout.
struct ShownPage
{
    explicit ShownPage(TorvixPageComponent *page)
        : stack(new TorvixPages(nullptr, RowKindTable(), page))
    {
        window.resize(1024, 768);
        stack->setParent(&window);
        stack->resize(window.size());
        window.show();
        view = qobject_cast<TorvixListPage *>(stack->pagesL.last()->pageView);
        view->DelayedInit(); // the first layout, which a timer runs a little later
        orvixtest::runPendingEvents();
    }

    QWidget window;
    TorvixPages *stack;
    TorvixListPage *view;
};

// A shown page whose rows read their values through a controller that records its batches.
struct ReadingPage
{
    explicit ReadingPage(int rows)
    {
        useWithAnAccount(kanzo);
        page = pageOfSwitches(rows);
        shown = std::make_unique<ShownPage>(page.get());
    }
    ~ReadingPage() { setKanzo(nullptr); }

    void refresh() { shown->stack->pagesL.last()->RefreshValues(); }

    RecordingKanzo kanzo;
    std::unique_ptr<TorvixPageComponent> page;
    std::unique_ptr<ShownPage> shown;
};

// The same number of plain widgets created, placed and shown in a window.
std::unique_ptr<QScrollArea> plainWidgets(int rows)
{
    auto window = std::make_unique<QScrollArea>();
    window->resize(1024, 768);
    auto *content = new QWidget;
    content->resize(1024, rows * 50);
    for (int r = 0; r < rows; ++r) {
        auto *row = new QWidget(content);
        row->setGeometry(0, r * 50, 1024, 50);
    }
    window->setWidget(content);
    window->show();
    orvixtest::runPendingEvents();
    return window;
}

void BM_BuildAndShowPage(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const std::unique_ptr<TorvixPageComponent> page = pageOfSwitches(rows);
    PairedPasses passes(state);
    for (auto _ : state) {
        std::unique_ptr<ShownPage> shown;
        std::unique_ptr<QScrollArea> plain;
        passes.run([&] { shown = std::make_unique<ShownPage>(page.get()); },
                   [&] { plain = plainWidgets(rows); });
        benchmark::DoNotOptimize(shown->view->cells.size());
        shown.reset();
        plain.reset();
        orvixtest::runPendingEvents();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_BuildAndShowPage)->Arg(1000)->Arg(10000)->Iterations(4)->Unit(benchmark::kMillisecond);

// One Page Down pressed and drawn.
void pageDown(QAbstractScrollArea *view)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    view->viewport()->repaint();
    orvixtest::runPendingEvents();
    if (view->verticalScrollBar()->value() >= view->verticalScrollBar()->maximum())
        view->verticalScrollBar()->setValue(0);
}

// Down by a screen with the scroll bar, and back to the top at the end.
void scrollAScreen(QAbstractScrollArea *view)
{
    QScrollBar *scroll = view->verticalScrollBar();
    const int next = scroll->value() + view->viewport()->height();
    scroll->setValue(next > scroll->maximum() ? 0 : next);
    orvixtest::runPendingEvents();
}

// Every row of the page built, by scrolling it through to its end, and back at the top.
void buildAllRows(TorvixListPage *view)
{
    QScrollBar *scroll = view->verticalScrollBar();
    const int step = view->viewport()->height() + TorvixListPage::buildMarginPx;
    while (scroll->value() < scroll->maximum()) {
        scroll->setValue(scroll->value() + step);
        orvixtest::runPendingEvents();
    }
    scroll->setValue(0);
    orvixtest::runPendingEvents();
}

// Scrolling is timed over a set stretch of the page after a stretch left untimed in every view:
// a fresh view's first 200 or so screens cost two to three times its later ones, wherever on
// the page they start (its painter hands fills to Qt's thread pool and waits for them), and a
// number of iterations chosen by how fast the machine ran at the moment would weigh that start
// differently in every run. 300 screens untimed and 300 timed stay within a page of 10,000
// rows, so a page whose rows are built as they come still builds rows in every timed screen.
// A screen is timed in the whole process's CPU time: the fills the painter hands to the pool
// are part of its cost, and how many it hands on varies (a QListView of 45,000 rows keeps
// doing so, one of 10,000 stops after about 200 screens).
constexpr int untimedScreens = 300;
constexpr int timedScreens = 300;

// Scrolls each view by a screen, untimedScreens times, taking turns.
void scrollUntimed(const std::function<void(QAbstractScrollArea *)> &scroll,
                   std::initializer_list<QAbstractScrollArea *> views)
{
    for (int screen = 0; screen < untimedScreens; ++screen) {
        for (QAbstractScrollArea *view : views)
            scroll(view);
    }
}

// One Page Down on a page whose rows are built as they come into view (second argument 0),
// or with every row built before (1): the cost must not grow with the rows built.
void BM_PageDown(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const std::unique_ptr<TorvixPageComponent> page = pageOfSwitches(rows);
    const ShownPage shown(page.get());
    if (state.range(1) != 0)
        buildAllRows(shown.view);
    BareList list(rows);
    scrollUntimed(pageDown, {shown.view, &list.view});
    PairedPasses passes(state, PairedPasses::Clock::Process);
    for (auto _ : state)
        passes.run([&] { pageDown(shown.view); }, [&] { pageDown(&list.view); });
    state.counters["built"] = double(shown.view->cells.size());
}
BENCHMARK(BM_PageDown)
    ->Args({10000, 0})
    ->Args({45000, 0})
    ->Args({10000, 1})
    ->Args({45000, 1})
    ->Iterations(timedScreens)
    ->Unit(benchmark::kMillisecond);

void BM_ScrollAScreen(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const std::unique_ptr<TorvixPageComponent> page = pageOfSwitches(rows);
    const ShownPage shown(page.get());
    BareList list(rows);
    scrollUntimed(scrollAScreen, {shown.view, &list.view});
    PairedPasses passes(state, PairedPasses::Clock::Process);
    for (auto _ : state)
        passes.run([&] { scrollAScreen(shown.view); }, [&] { scrollAScreen(&list.view); });
    state.counters["built"] = double(shown.view->cells.size());
}
BENCHMARK(BM_ScrollAScreen)->Arg(10000)->Iterations(timedScreens)->Unit(benchmark::kMillisecond);

// A bare QScrollArea of one label per row: what a page of real widgets costs at its least.
void BM_PageDownBareScrollArea(benchmark::State &state)
{
    const QStringList names = rowNames(int(state.range(0)));
    QScrollArea view;
    view.resize(1024, 768);
    auto *content = new QWidget;
    content->resize(1000, int(names.size()) * 50);
    for (qsizetype r = 0; r < names.size(); ++r)
        (new QLabel(names[r], content))->setGeometry(0, int(r) * 50, 1000, 50);
    view.setWidget(content);
    view.show();
    orvixtest::runPendingEvents();
    scrollUntimed(pageDown, {&view});
    for (auto _ : state)
        pageDown(&view);
}
BENCHMARK(BM_PageDownBareScrollArea)
    ->Arg(45000)
    ->Iterations(timedScreens)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The gateway's answer to a batched read: a value for every id it asked for.
QString batchAnswer(const TorvixRequest &batch, int round)
{
    QString text;
    for (const QString &line : batch.postbody) {
        if (line.startsWith(QLatin1String("id=")) && line != QLatin1String("id=0"))
            text += QStringLiteral("id: %1\nvalue: %2\n").arg(line.mid(3)).arg(round % 2);
    }
    return text;
}

// Answers every batch sent so far, as the gateway would.
void answerBatches(RecordingKanzo &kanzo, int round)
{
    for (TorvixRequest *batch : std::exchange(kanzo.sent, {})) {
        batch->statusCode = 200;
        batch->requestResultString = batchAnswer(*batch, round);
        kanzo.RequestSucces(batch);
    }
}

// Answers the batches asked for until no more come; returns the reads the batches held.
qsizetype finishRefresh(RecordingKanzo &kanzo, int round)
{
    qsizetype asked = 0;
    for (int quiet = 0; quiet < 3; quiet = kanzo.sent.isEmpty() ? quiet + 1 : 0) {
        for (const TorvixRequest *batch : kanzo.sent)
            asked += qsizetype(batch->members.size());
        answerBatches(kanzo, round);
        orvixtest::runPendingEvents();
    }
    return asked;
}

// A bare list that takes the gateway's answer for all its rows: each value into its row.
class RefreshedBareList : public BareList
{
public:
    explicit RefreshedBareList(int rows)
        : BareList(rows)
    {
        for (int r = 0; r < rows; ++r)
            m_batch.postbody << QStringLiteral("id=") + groupOf(r);
    }

    // The answer to a read of every row, each value into its row, drawn.
    void refresh(int round)
    {
        const QString answer = batchAnswer(m_batch, round);
        QString key;
        for (QStringView line : QStringView(answer).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("id: ")))
                key = line.mid(4).toString();
            else if (line.startsWith(QLatin1String("value: ")))
                setRow(key, line.mid(7));
        }
        orvixtest::runPendingEvents();
    }

private:
    TorvixRequest m_batch;
};

// A shown page that reads its values, beside a bare list of the same rows taking the same
// answers.
struct PageBesideBareList
{
    explicit PageBesideBareList(int rows)
        : reading(rows)
        , list(rows)
    {}

    ReadingPage reading;
    RefreshedBareList list;
};

// One value refresh of a shown page, as the window asks for it: its batch built, answered
// with values of the round, handed to its rows and drawn (within the pass: else its drawing
// would fall into whatever runs the event loop next); the reads it asked for. A page of many
// rows reads the rows near its view and others in turn, a thousand in all.
qsizetype refreshOnce(ReadingPage &reading, int round)
{
    RecordingKanzo &kanzo = reading.kanzo;
    kanzo.sent.clear();
    kanzo.initMultiRequest();
    reading.refresh();
    kanzo.doMultiRequest();
    orvixtest::runPendingEvents();
    qsizetype asked = 0;
    for (const TorvixRequest *batch : kanzo.sent)
        asked += qsizetype(batch->members.size());
    answerBatches(kanzo, round);
    orvixtest::runPendingEvents();
    return asked;
}

// One refresh, beside the bare list taking the answer for all its rows. Untimed first: as
// many refreshes as it takes the page to read every row once (the first value of a row,
// where it had none, is a change that a page pays once), and one of the bare list. Timed in
// the whole process's CPU time: both draw, and the painter hands fills to Qt's thread pool.
void BM_Refresh(benchmark::State &state)
{
    const int rows = int(state.range(0));
    PageBesideBareList both(rows);
    int round = 0;
    for (; round < rows / 500 + 2; ++round)
        refreshOnce(both.reading, round);
    both.list.refresh(round);
    PairedPasses passes(state, PairedPasses::Clock::Process);
    qsizetype asked = 0;
    for (auto _ : state) {
        passes.run([&] { asked += refreshOnce(both.reading, round); },
                   [&] { both.list.refresh(round); });
        ++round;
    }
    state.counters["asked"] = double(asked) / double(state.iterations());
}
// A set number of refreshes, so that every run times the same.
BENCHMARK(BM_Refresh)->Arg(10000)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refresh)->Arg(45000)->Iterations(20)->Unit(benchmark::kMillisecond);

// The menu opened behind a Page Down and the answer to a refresh, with a refresh under way.
void BM_MenuWhileScrollingAndRefreshing(benchmark::State &state)
{
    ReadingPage reading(int(state.range(0)));
    RecordingKanzo &kanzo = reading.kanzo;
    ShownPage &shown = *reading.shown;
    MenuProbe menu(&shown.window);
    PairedPasses passes(state);
    int round = 0;
    for (auto _ : state) {
        // A refresh under way, a Page Down and the answer to it waiting, then
        // the click that opens the menu.
        reading.refresh();
        QCoreApplication::postEvent(
            shown.view, new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
        QMetaObject::invokeMethod(
            &kanzo, [&kanzo, round] { answerBatches(kanzo, round); }, Qt::QueuedConnection);
        passes.run([&] { menu.waitForMenu(); }, [] {});
        // The rest of the refresh, and back to the top at the end of the page.
        finishRefresh(kanzo, round);
        QScrollBar *scroll = shown.view->verticalScrollBar();
        if (scroll->value() >= scroll->maximum())
            scroll->setValue(0);
        ++round;
    }
    state.counters["longest_ms"] = menu.longestMs;
}
BENCHMARK(BM_MenuWhileScrollingAndRefreshing)
    ->Arg(10000)
    ->Arg(45000)
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

// A poll bringing a line for every row of a shown page, then a click on a menu: how long the
// user waits for the menu, beside a bare list fed the same lines. The lines enter the view
// tree where the program's enter (its layout, which hands them on in slices, here of the main
// thread's CPU time: CpuProgramClock). As shown (the rows in view built) and with every row
// built.
void BM_MenuAfterStatusPoll(benchmark::State &state)
{
    const CpuProgramClock slicesInCpuTime;
    const int rows = int(state.range(0));
    ShownLayout shown(rows);
    if (state.range(1) != 0)
        buildAllRows(shown.list);
    MenuProbe menu(&shown.window);
    BareList list(rows);
    MenuProbe bareMenu(&list.view);
    const QString polls[2] = {statusPoll(rows, 0), statusPoll(rows, 1)};
    PairedPasses passes(state);
    int round = 0;
    for (auto _ : state) {
        // A new string each time, as each poll's is.
        const QString &poll = polls[round++ % 2];
        passes.run(
            [&] {
                QMetaObject::invokeMethod(
                    shown.layout,
                    [&shown, &poll] {
                        shown.layout->processStatusData(QString(poll.constData(), poll.size()));
                    },
                    Qt::QueuedConnection);
                menu.waitForMenu();
            },
            [&] {
                QMetaObject::invokeMethod(
                    &list.view, [&list, &poll] { list.takeStatusLines(poll); },
                    Qt::QueuedConnection);
                bareMenu.waitForMenu();
            });
        // The rest of the poll, before the next.
        while (shown.layout->statusWaiting())
            orvixtest::runPendingEvents();
        orvixtest::runPendingEvents();
    }
    state.counters["longest_ms"] = menu.longestMs;
    state.counters["bare_longest_ms"] = bareMenu.longestMs;
    state.counters["built"] = double(shown.list->cells.size());
}
BENCHMARK(BM_MenuAfterStatusPoll)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(24)
    ->Unit(benchmark::kMillisecond);

// Long enough for two value refreshes.
constexpr int idleMs = 2 * TorvixLayout::refreshIntervalMs + 500;
// Left to the event loop, untimed, after a side is made and before its idle time: what its
// making set going ends within it (a timer of the first layout, the rows built after the
// first picture, the first drawing).
constexpr int settleMs = 1000;

// The CPU time in ns of the program's threads but the calling one: the whole process's
// clock less the calling thread's (both exact, also for threads running at that moment).
double otherThreadsCpuNs()
{
    const auto ns = [](clockid_t clock) {
        timespec now{};
        clock_gettime(clock, &now);
        return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
    };
    const double own = ns(CLOCK_THREAD_CPUTIME_ID);
    return ns(CLOCK_PROCESS_CPUTIME_ID) - own;
}

// The event loop left to run for ms; the CPU time in ns that the program's threads used
// meanwhile. With a refresh, it is called on the refresh timer and answers are given as they
// are asked for (looked for ten times a second, as a poll would bring them; nothing changes:
// every answer gives the values the last one gave). Without one, nothing but what is shown
// wakes the loop. The time is read by a thread of its own, at the start and the end of the
// stretch, and only then does that thread end the loop: the main thread is not woken to be
// measured, and its waking at the end (after a sleep, the costliest part of an idle stretch
// on a busy machine: its memory is cold) falls outside the stretch.
double runIdle(int ms, const std::function<void()> &refresh = {},
               const std::function<void()> &answer = {})
{
    QTimer refreshes;
    refreshes.setInterval(TorvixLayout::refreshIntervalMs);
    QTimer answers;
    answers.setInterval(100);
    if (refresh) {
        QObject::connect(&refreshes, &QTimer::timeout, refresh);
        QObject::connect(&answers, &QTimer::timeout, answer);
        refreshes.start();
        answers.start();
    }
    QEventLoop idle;
    double usedNs = 0;
    std::thread watch([&idle, &usedNs, ms] {
        const double begun = otherThreadsCpuNs();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        usedNs = otherThreadsCpuNs() - begun;
        QMetaObject::invokeMethod(&idle, &QEventLoop::quit, Qt::QueuedConnection);
    });
    idle.exec();
    watch.join();
    // Less counts as this much: two readings with nothing running lie up to some 20 us apart,
    // and a ratio of two such readings would say nothing.
    constexpr double resolutionNs = 50e3;
    return std::max(usedNs, resolutionNs);
}

// The CPU time of the whole program while the event loop runs for idleMs with the page shown,
// beside the same with a bare list of the same rows shown: with the page's value refresh on its
// timer (second argument 1), the bare list taking the same answers; and without it (0): the
// page alone, nothing else waking the loop, which must cost nothing, beside the bare list left
// alone. Each side is alone in the program while it is timed (the other freed), made anew and
// settled untimed before; which side goes first alternates from one repetition to the next.
void BM_IdleLargePage(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const bool polls = state.range(1) != 0;
    static int turns[2] = {}; // across the repetitions, each a run of this function
    std::unique_ptr<ReadingPage> reading;
    std::unique_ptr<RefreshedBareList> list;
    // Each pass times itself (runIdle).
    PairedPasses passes(state, PairedPasses::Clock::Process, turns[polls]++ % 2 == 0);
    for (auto _ : state) {
        passes.run(
            [&] {
                list.reset();
                reading = std::make_unique<ReadingPage>(rows);
                finishRefresh(reading->kanzo, 0); // the one of the page's first showing
                runIdle(settleMs);
            },
            [&] {
                if (!polls)
                    return runIdle(idleMs);
                RecordingKanzo &kanzo = reading->kanzo;
                return runIdle(
                    idleMs,
                    [&] {
                        // As the main window's refresh: one batch for the rows it asks for.
                        kanzo.initMultiRequest();
                        reading->refresh();
                        kanzo.doMultiRequest();
                    },
                    [&] { answerBatches(kanzo, 0); });
            },
            [&] {
                reading.reset();
                list = std::make_unique<RefreshedBareList>(rows);
                if (polls)
                    list->refresh(0); // the values the page has after its first refresh
                runIdle(settleMs);
            },
            [&] {
                if (!polls)
                    return runIdle(idleMs);
                return runIdle(
                    idleMs, [&] { list->refresh(0); }, [] {});
            });
    }
}
BENCHMARK(BM_IdleLargePage)
    ->Args({45000, 1})
    ->Args({45000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
