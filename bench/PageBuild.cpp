// Opening a page builds one row per component and lays them out while the user waits. A
// page of 10,000 switch rows is built in a page stack, shown and given its first layout;
// beside it, the same number of plain widgets created, placed and shown in a window. The
// window must keep answering while the user scrolls such a page: one Page Down, drawn, on
// pages of 10,000 and 45,000 rows, beside a bare QListView (and a bare QScrollArea) of the
// same rows. And at each value refresh: the page asks for its values in one batch and the
// gateway's answer is handed to the rows, beside a bare list taking the same answer. And the
// window answers a menu while the page scrolls and refreshes: the main thread's CPU time from
// the click to the menu drawn, behind a Page Down and the answer to a refresh step waiting
// before it, and behind one poll bringing a new value for each of 10,000 rows, beside a bare
// list. And a page left alone costs nothing beyond its value refresh: the CPU time of the
// whole program over a few seconds of the event loop with the refresh on its timer, beside a
// bare list taking the same answers. Where a bare baseline stands beside orvix, both are
// timed in the same iterations (bench/support/PairedPasses.h).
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
#include "tests/support/PageTreeBuilder.h"
#include "tests/support/RecordingKanzo.h"
#include "tests/support/WaitUntil.h"
#include "widgets/StatusLines.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <memory>

namespace {

// Distinct for up to 65,536 rows.
QString groupOf(int row)
{
    return QStringLiteral("%1/%2/%3").arg(row / 2048).arg(row / 256 % 8).arg(row % 256);
}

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
    TorvixPageComponent *section = orvixtest::addNode(page.get(), QStringLiteral("section"));
    for (int r = 0; r < rows; ++r) {
        const QString group = groupOf(r);
        orvixtest::addNode(section, QStringLiteral("switch"), {}, {}, group)->Name = group;
    }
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
BENCHMARK(BM_BuildAndShowPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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

QStringList rowNames(int rows)
{
    QStringList names;
    names.reserve(rows);
    for (int r = 0; r < rows; ++r)
        names << groupOf(r);
    return names;
}

// A bare list of the same rows, shown in a window of the same size.
struct BareList
{
    explicit BareList(int rows)
        : model(rowNames(rows))
    {
        view.setUniformItemSizes(true);
        view.setModel(&model);
        view.resize(1024, 768);
        view.show();
        orvixtest::runPendingEvents();
    }

    QStringListModel model;
    QListView view;
};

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
    PairedPasses passes(state);
    for (auto _ : state)
        passes.run([&] { pageDown(shown.view); }, [&] { pageDown(&list.view); });
    state.counters["built"] = double(shown.view->cells.size());
}
BENCHMARK(BM_PageDown)
    ->Args({10000, 0})
    ->Args({45000, 0})
    ->Args({10000, 1})
    ->Args({45000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ScrollAScreen(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const std::unique_ptr<TorvixPageComponent> page = pageOfSwitches(rows);
    const ShownPage shown(page.get());
    BareList list(rows);
    PairedPasses passes(state);
    for (auto _ : state)
        passes.run([&] { scrollAScreen(shown.view); }, [&] { scrollAScreen(&list.view); });
    state.counters["built"] = double(shown.view->cells.size());
}
BENCHMARK(BM_ScrollAScreen)->Arg(10000)->Unit(benchmark::kMillisecond);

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
    for (auto _ : state)
        pageDown(&view);
}
BENCHMARK(BM_PageDownBareScrollArea)->Arg(45000)->Unit(benchmark::kMillisecond);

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

// Answers the batches of a refresh under way until no more steps ask; returns the reads the
// batches held.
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
        for (int r = 0; r < rows; ++r) {
            m_rowOf.insert(groupOf(r), r);
            m_batch.postbody << QStringLiteral("id=") + groupOf(r);
        }
    }

    // Each "S" line's value into the row of its key.
    void takeStatusLines(const QString &text)
    {
        ForEachStatusLine(text, [this](QStringView line) {
            const QList<QStringView> fields = line.split(QLatin1Char(' '));
            if (fields.size() >= 4 && fields[0] == QLatin1String("S"))
                model.setData(model.index(m_rowOf.value(fields[1].toString())),
                              QString(fields[1] + QLatin1Char(' ') + fields[3]));
        });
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
                model.setData(model.index(m_rowOf.value(key)), QString(key + line.mid(6)));
        }
        orvixtest::runPendingEvents();
    }

private:
    QHash<QString, int> m_rowOf;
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

// One step of a value refresh of a shown page: its batch built, answered with values of the
// round and handed to its rows; the reads it asked for. The time the window is held is that
// of the longest step (the page may refresh in steps).
qsizetype refreshStep(ReadingPage &reading, int round)
{
    RecordingKanzo &kanzo = reading.kanzo;
    kanzo.sent.clear();
    reading.refresh();
    orvixtest::runPendingEvents();
    qsizetype asked = 0;
    for (const TorvixRequest *batch : kanzo.sent)
        asked += qsizetype(batch->members.size());
    answerBatches(kanzo, round);
    return asked;
}

// A whole value refresh of a shown page, every step asked and answered with the values it
// had: what the page costs at each refresh, the polls an idle page may cost.
qsizetype wholeRefresh(ReadingPage &reading)
{
    reading.kanzo.initMultiRequest();
    reading.refresh();
    reading.kanzo.doMultiRequest();
    return finishRefresh(reading.kanzo, 0);
}

// One refresh step (second argument 0) or a whole refresh (1), beside the bare list taking the
// same answer.
void BM_Refresh(benchmark::State &state)
{
    PageBesideBareList both(int(state.range(0)));
    const bool whole = state.range(1) != 0;
    PairedPasses passes(state);
    int round = 0;
    qsizetype asked = 0;
    for (auto _ : state) {
        const int values = whole ? 0 : round;
        passes.run(
            [&] {
                asked += whole ? wholeRefresh(both.reading) : refreshStep(both.reading, values);
            },
            [&] { both.list.refresh(values); });
        ++round;
    }
    state.counters["asked"] = double(asked) / double(round);
}
BENCHMARK(BM_Refresh)
    ->Args({10000, 0})
    ->Args({45000, 0})
    ->Args({45000, 1})
    ->Unit(benchmark::kMillisecond);

// Tells when a widget was last drawn.
class PaintWatch : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// A menu of the window, opened by a click that waits behind other work: how long the user
// waits from the click to the menu drawn, in the main thread's CPU time (the work the click
// waits behind; on a busy machine the wall clock adds the time other processes take).
class MenuProbe
{
public:
    explicit MenuProbe(QWidget *window)
        : m_menu(window)
    {
        for (const char *item : {"Refresh", "Settings", "About", "Quit"})
            m_menu.addAction(QString::fromLatin1(item));
        m_menu.installEventFilter(&m_watch);
    }

    // Posts the click after the work already waiting and runs the event loop until the menu
    // is drawn.
    void waitForMenu()
    {
        m_watch.painted = false;
        const double start = cpuMs();
        QMetaObject::invokeMethod(
            &m_menu, [this] { m_menu.popup(QPoint(10, 10)); }, Qt::QueuedConnection);
        while (!m_watch.painted)
            QCoreApplication::processEvents();
        longestMs = qMax(longestMs, cpuMs() - start);
        m_menu.hide();
    }

    double longestMs = 0;

private:
    static double cpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    QMenu m_menu;
    PaintWatch m_watch;
};

// The menu opened behind a Page Down and the answer to a refresh step, with a refresh under way.
void BM_MenuWhileScrollingAndRefreshing(benchmark::State &state)
{
    ReadingPage reading(int(state.range(0)));
    RecordingKanzo &kanzo = reading.kanzo;
    ShownPage &shown = *reading.shown;
    MenuProbe menu(&shown.window);
    PairedPasses passes(state);
    int round = 0;
    for (auto _ : state) {
        // A refresh under way, a Page Down and the answer to its first step waiting, then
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
    ->Unit(benchmark::kMillisecond);

// One poll's status text: a line with a new value for every row.
QString statusPoll(int rows, int round)
{
    QString text;
    for (int r = 0; r < rows; ++r)
        text += QStringLiteral("S %1 I %2\r\n").arg(groupOf(r)).arg((r + round) % 2);
    return text;
}

// A poll bringing a line for every row of a shown page, then a click on a menu: how long the
// user waits for the menu, beside a bare list fed the same lines. As shown (the rows in view
// built) and with every row built.
void BM_MenuAfterStatusPoll(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const std::unique_ptr<TorvixPageComponent> page = pageOfSwitches(rows);
    ShownPage shown(page.get());
    if (state.range(1) != 0)
        buildAllRows(shown.view);
    MenuProbe menu(&shown.window);
    RefreshedBareList list(rows);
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
                    shown.stack,
                    [&shown, &poll] {
                        shown.stack->processStatusData(QString(poll.constData(), poll.size()));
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
        orvixtest::runPendingEvents();
    }
    state.counters["longest_ms"] = menu.longestMs;
    state.counters["bare_longest_ms"] = bareMenu.longestMs;
    state.counters["built"] = double(shown.view->cells.size());
}
BENCHMARK(BM_MenuAfterStatusPoll)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// Long enough for two value refreshes.
constexpr int idleMs = 2 * TorvixLayout::refreshIntervalMs + 500;

// The event loop left to run, with refresh called on the refresh timer and answers given
// as they are asked for (looked for ten times a second, as a poll would bring them). Nothing
// changes: every answer gives the values the last one gave.
void runIdle(const std::function<void()> &refresh, const std::function<void()> &answer)
{
    QTimer refreshes;
    refreshes.setInterval(TorvixLayout::refreshIntervalMs);
    QObject::connect(&refreshes, &QTimer::timeout, refresh);
    QTimer answers;
    answers.setInterval(100);
    QObject::connect(&answers, &QTimer::timeout, answer);
    refreshes.start();
    answers.start();
    QEventLoop idle;
    QTimer::singleShot(idleMs, &idle, &QEventLoop::quit);
    idle.exec();
}

// The CPU time of the whole program while the event loop runs: with the page's value refresh
// (second argument 1) beside a bare list taking the same answers, and without it (0): the page
// alone, which must cost nothing while nothing changes.
void BM_IdleLargePage(benchmark::State &state)
{
    const int rows = int(state.range(0));
    ReadingPage reading(rows);
    RecordingKanzo &kanzo = reading.kanzo;
    const bool polls = state.range(1) != 0;
    finishRefresh(kanzo, 0); // the one of the page's first showing
    std::unique_ptr<RefreshedBareList> list;
    if (polls)
        list = std::make_unique<RefreshedBareList>(rows);
    PairedPasses passes(state, PairedPasses::Clock::Process);
    for (auto _ : state) {
        passes.run(
            [&] {
                runIdle(
                    [&] {
                        // As the main window's refresh: one batch for the rows it asks for.
                        if (!polls)
                            return;
                        kanzo.initMultiRequest();
                        reading.refresh();
                        kanzo.doMultiRequest();
                    },
                    [&] { answerBatches(kanzo, 0); });
            },
            [&] {
                if (list)
                    runIdle([&] { list->refresh(0); }, [] {});
            });
    }
}
BENCHMARK(BM_IdleLargePage)
    ->Args({45000, 1})
    ->Args({45000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
