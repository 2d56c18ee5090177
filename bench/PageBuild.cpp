// Opening a page builds one row per component and lays them out while the user waits. A
// page of 10,000 switch rows is built in a page stack, shown and given its first layout;
// beside it, the same number of plain widgets created, placed and shown in a window. The
// window must keep answering while the user scrolls such a page: one Page Down, drawn, on
// pages of 10,000 and 45,000 rows, beside a bare QListView and a bare QScrollArea of the
// same rows. And at each value refresh: the page asks for its values in one batch and the
// gateway's answer is handed to the rows, beside a bare list taking the same answer. And the
// window answers a menu while the page scrolls and refreshes: the time from the click to the
// menu drawn, behind a Page Down and the answer to a refresh step waiting before it, and
// behind one poll bringing a new value for each of 10,000 rows, beside a bare list. And a
// page left alone costs nothing beyond its value refresh: the CPU time of the whole program
// over a few seconds of the event loop with the refresh on its timer, beside a bare list
// taking the same answers.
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
#include <QElapsedTimer>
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

void BM_BuildAndShowPage(benchmark::State &state)
{
    const std::unique_ptr<TorvixPageComponent> page = pageOfSwitches(int(state.range(0)));
    for (auto _ : state) {
        auto shown = std::make_unique<ShownPage>(page.get());
        benchmark::DoNotOptimize(shown->view->cells.size());
        state.PauseTiming();
        shown.reset();
        orvixtest::runPendingEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_BuildAndShowPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScrollLargePage(benchmark::State &state)
{
    const std::unique_ptr<TorvixPageComponent> page = pageOfSwitches(int(state.range(0)));
    const ShownPage shown(page.get());
    TorvixListPage *view = shown.view;
    QScrollBar *scroll = view->verticalScrollBar();
    for (auto _ : state) {
        // Down by a screen, and back to the top at the end.
        const int next = scroll->value() + view->viewport()->height();
        scroll->setValue(next > scroll->maximum() ? 0 : next);
        orvixtest::runPendingEvents();
    }
    state.counters["built"] = double(view->cells.size());
}
BENCHMARK(BM_ScrollLargePage)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CreatePlainWidgets(benchmark::State &state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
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
        benchmark::DoNotOptimize(content->children().size());
        state.PauseTiming();
        window.reset();
        orvixtest::runPendingEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CreatePlainWidgets)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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

void BM_PageDownLargePage(benchmark::State &state)
{
    const std::unique_ptr<TorvixPageComponent> page = pageOfSwitches(int(state.range(0)));
    const ShownPage shown(page.get());
    for (auto _ : state)
        pageDown(shown.view);
    state.counters["built"] = double(shown.view->cells.size());
}
BENCHMARK(BM_PageDownLargePage)->Arg(10000)->Arg(45000)->Unit(benchmark::kMillisecond);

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

// The same with every row built before: the cost must not grow with the rows built.
void BM_PageDownBuiltPage(benchmark::State &state)
{
    const std::unique_ptr<TorvixPageComponent> page = pageOfSwitches(int(state.range(0)));
    const ShownPage shown(page.get());
    buildAllRows(shown.view);
    for (auto _ : state)
        pageDown(shown.view);
    state.counters["built"] = double(shown.view->cells.size());
}
BENCHMARK(BM_PageDownBuiltPage)->Arg(10000)->Arg(45000)->Unit(benchmark::kMillisecond);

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

void BM_PageDownBareListView(benchmark::State &state)
{
    BareList list(int(state.range(0)));
    for (auto _ : state)
        pageDown(&list.view);
}
BENCHMARK(BM_PageDownBareListView)->Arg(10000)->Arg(45000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_PageDownBareScrollArea)->Arg(10000)->Arg(45000)->Unit(benchmark::kMillisecond);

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

// One value refresh of a shown page: its batch built, answered and handed to its rows. The
// time the window is held is that of the longest step (the page may refresh in steps).
void BM_RefreshLargePage(benchmark::State &state)
{
    ReadingPage reading(int(state.range(0)));
    RecordingKanzo &kanzo = reading.kanzo;
    ShownPage &shown = *reading.shown;
    int round = 0;
    qsizetype asked = 0;
    for (auto _ : state) {
        kanzo.sent.clear();
        reading.refresh();
        orvixtest::runPendingEvents();
        for (const TorvixRequest *batch : kanzo.sent)
            asked += qsizetype(batch->members.size());
        answerBatches(kanzo, round++);
    }
    state.counters["asked"] = double(asked) / double(round);
}
BENCHMARK(BM_RefreshLargePage)->Arg(10000)->Arg(45000)->Unit(benchmark::kMillisecond);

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

// One whole value refresh of a shown page, every step asked and answered: what the page
// costs at each refresh, the polls an idle page may cost.
void BM_WholeRefreshLargePage(benchmark::State &state)
{
    ReadingPage reading(int(state.range(0)));
    RecordingKanzo &kanzo = reading.kanzo;
    ShownPage &shown = *reading.shown;
    qsizetype asked = 0;
    for (auto _ : state) {
        kanzo.initMultiRequest();
        reading.refresh();
        kanzo.doMultiRequest();
        asked += finishRefresh(kanzo, 0);
    }
    state.counters["asked"] = benchmark::Counter(double(asked), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeRefreshLargePage)->Arg(45000)->Unit(benchmark::kMillisecond);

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
// waits from the click to the menu drawn.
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

    // The seconds from the click, posted after the work already waiting, to the menu drawn.
    double waitForMenu()
    {
        m_watch.painted = false;
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(
            &m_menu, [this] { m_menu.popup(QPoint(10, 10)); }, Qt::QueuedConnection);
        while (!m_watch.painted)
            QCoreApplication::processEvents();
        const double waited = double(clock.nsecsElapsed()) / 1e9;
        m_menu.hide();
        longest = qMax(longest, waited);
        return waited;
    }

    double longest = 0;

private:
    QMenu m_menu;
    PaintWatch m_watch;
};

void BM_MenuWhileScrollingAndRefreshing(benchmark::State &state)
{
    ReadingPage reading(int(state.range(0)));
    RecordingKanzo &kanzo = reading.kanzo;
    ShownPage &shown = *reading.shown;
    MenuProbe menu(&shown.window);
    int round = 0;
    for (auto _ : state) {
        // A refresh under way, a Page Down and the answer to its first step waiting, then
        // the click that opens the menu.
        reading.refresh();
        QCoreApplication::postEvent(
            shown.view, new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
        QMetaObject::invokeMethod(
            &kanzo, [&kanzo, round] { answerBatches(kanzo, round); }, Qt::QueuedConnection);
        state.SetIterationTime(menu.waitForMenu());
        // The rest of the refresh, and back to the top at the end of the page.
        finishRefresh(kanzo, round);
        QScrollBar *scroll = shown.view->verticalScrollBar();
        if (scroll->value() >= scroll->maximum())
            scroll->setValue(0);
        ++round;
    }
    state.counters["longest_ms"] = menu.longest * 1000;
}
BENCHMARK(BM_MenuWhileScrollingAndRefreshing)
    ->Arg(10000)
    ->Arg(45000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
    }

private:
    QHash<QString, int> m_rowOf;
    TorvixRequest m_batch;
};

void BM_RefreshBareListView(benchmark::State &state)
{
    RefreshedBareList list(int(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        list.refresh(round++);
        orvixtest::runPendingEvents();
    }
}
BENCHMARK(BM_RefreshBareListView)->Arg(10000)->Arg(45000)->Unit(benchmark::kMillisecond);

// One poll's status text: a line with a new value for every row.
QString statusPoll(int rows, int round)
{
    QString text;
    for (int r = 0; r < rows; ++r)
        text += QStringLiteral("S %1 I %2\r\n").arg(groupOf(r)).arg((r + round) % 2);
    return text;
}

// A poll bringing a line for every row of a shown page, then a click on a menu: how long
// the user waits for the menu. As shown (the rows in view built) and with every row built.
void BM_MenuAfterStatusPoll(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const std::unique_ptr<TorvixPageComponent> page = pageOfSwitches(rows);
    ShownPage shown(page.get());
    if (state.range(1) != 0)
        buildAllRows(shown.view);
    MenuProbe menu(&shown.window);
    const QString polls[2] = {statusPoll(rows, 0), statusPoll(rows, 1)};
    int round = 0;
    for (auto _ : state) {
        // A new string each time, as each poll's is.
        const QString &poll = polls[round++ % 2];
        QMetaObject::invokeMethod(
            shown.stack,
            [&shown, &poll] {
                shown.stack->processStatusData(QString(poll.constData(), poll.size()));
            },
            Qt::QueuedConnection);
        state.SetIterationTime(menu.waitForMenu());
        orvixtest::runPendingEvents();
    }
    state.counters["longest_ms"] = menu.longest * 1000;
    state.counters["built"] = double(shown.view->cells.size());
}
BENCHMARK(BM_MenuAfterStatusPoll)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_MenuAfterStatusPollBareListView(benchmark::State &state)
{
    const int rows = int(state.range(0));
    RefreshedBareList list(rows);
    MenuProbe menu(&list.view);
    const QString polls[2] = {statusPoll(rows, 0), statusPoll(rows, 1)};
    int round = 0;
    for (auto _ : state) {
        const QString &poll = polls[round++ % 2];
        QMetaObject::invokeMethod(
            &list.view, [&list, &poll] { list.takeStatusLines(poll); }, Qt::QueuedConnection);
        state.SetIterationTime(menu.waitForMenu());
        orvixtest::runPendingEvents();
    }
    state.counters["longest_ms"] = menu.longest * 1000;
}
BENCHMARK(BM_MenuAfterStatusPollBareListView)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Long enough for two value refreshes.
constexpr int idleMs = 2 * TorvixLayout::refreshIntervalMs + 500;

// The event loop left to run, with refresh called on the refresh timer and answers given
// as they are asked for (looked for ten times a second, as a poll would bring them). Nothing
// changes: every answer gives the values the last one gave.
void runIdle(benchmark::State &state, const std::function<void()> &refresh,
             const std::function<void()> &answer)
{
    QTimer refreshes;
    refreshes.setInterval(TorvixLayout::refreshIntervalMs);
    QObject::connect(&refreshes, &QTimer::timeout, refresh);
    QTimer answers;
    answers.setInterval(100);
    QObject::connect(&answers, &QTimer::timeout, answer);
    refreshes.start();
    answers.start();
    for (auto _ : state) {
        QEventLoop idle;
        QTimer::singleShot(idleMs, &idle, &QEventLoop::quit);
        idle.exec();
    }
}

// With the value refresh (second argument 1), and without it: the page alone, which must
// cost nothing while nothing changes.
void BM_IdleLargePage(benchmark::State &state)
{
    ReadingPage reading(int(state.range(0)));
    RecordingKanzo &kanzo = reading.kanzo;
    ShownPage &shown = *reading.shown;
    const bool polls = state.range(1) != 0;
    finishRefresh(kanzo, 0); // the one of the page's first showing
    runIdle(
        state,
        [&] {
            // As the main window's refresh: one batch for the rows it asks for at once.
            if (!polls)
                return;
            kanzo.initMultiRequest();
            reading.refresh();
            kanzo.doMultiRequest();
        },
        [&] { answerBatches(kanzo, 0); });
}
BENCHMARK(BM_IdleLargePage)
    ->Args({45000, 1})
    ->Args({45000, 0})
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_IdleBareListView(benchmark::State &state)
{
    RefreshedBareList list(int(state.range(0)));
    runIdle(
        state, [&] { list.refresh(0); }, [] {});
}
BENCHMARK(BM_IdleBareListView)
    ->Arg(45000)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
