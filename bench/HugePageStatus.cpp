// Status must keep reaching a page of tens of thousands of rows. Over the gateway test peer
// on 127.0.0.1, answering every request and poll 80 ms late as a busy gateway does, the
// program's controller and connection with a 45,000-row page shown in a view tree and its
// value refresh on its timer: the time between two polls over 9 s (three refreshes), the
// value reads sent meanwhile, and how long a line the gateway pushes takes to show in its
// row. Beside it, taking turns with it (which goes first alternates), the same connection
// with no page refreshing and the lines going to a bare QListView: a bare polling client.
// These are wall-clock figures: the pace is the gateway's and the connection thread's.
//
// And the window must answer while a poll of thousands of lines is handed to the rows: a
// poll over the wire bringing a line for each of the 10,000 rows of a page, and a click on a
// menu as the lines arrive; the main thread's CPU time to the menu drawn, beside the same
// lines going to a bare QListView, in turns. Reported as the counters "orvix" and "bare", as
// bench/support/PairedPasses.h reports its passes.
#include "bench/support/BenchGatewayPeer.h"
#include "bench/support/BenchViews.h"

#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

using namespace orvixbench;

constexpr int gatewayDelayMs = 80;
constexpr int measuredMs = 3 * TorvixLayout::refreshIntervalMs;

// The controller connected to the peer as the program connects it, while it lives.
struct Connection
{
    explicit Connection(GatewayPeer &gateway)
        : up(gateway.connect(*kanzo))
    {}
    ~Connection()
    {
        setKanzo(nullptr);
        kanzo.reset();
        orvixtest::runEventsFor(50);
    }

    std::unique_ptr<TKanzo> kanzo = std::make_unique<TKanzo>();
    bool up = false;
};

// Over measuredMs of the event loop: the polls and the value reads the peer saw, and the
// milliseconds from a line the peer pushed half way to shownNow() holding (-1: never).
struct Stretch
{
    double msBetweenPolls = 0;
    double readsPerMinute = 0;
    double shownMs = -1;
};

Stretch measureStretch(GatewayPeer &gateway, const QString &pushed,
                       const std::function<bool()> &shownNow)
{
    orvixtest::PeerProcess &peer = gateway.process;
    const qsizetype polls = peer.linesWith(QStringLiteral("POLL")).size();
    const qsizetype reads = peer.linesWith(QStringLiteral("REQUEST /iphone/mstatus")).size();
    QElapsedTimer clock;
    clock.start();
    orvixtest::runEventsFor(measuredMs / 2);
    QElapsedTimer sinceThePush;
    sinceThePush.start();
    peer.send(QStringLiteral("status ") + pushed);
    Stretch stretch;
    while (clock.elapsed() < measuredMs) {
        orvixtest::runPendingEvents();
        if (stretch.shownMs < 0 && shownNow())
            stretch.shownMs = double(sinceThePush.nsecsElapsed()) / 1e6;
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const qsizetype polled = peer.linesWith(QStringLiteral("POLL")).size() - polls;
    stretch.msBetweenPolls = seconds * 1000 / double(std::max<qsizetype>(polled, 1));
    stretch.readsPerMinute =
        double(peer.linesWith(QStringLiteral("REQUEST /iphone/mstatus")).size() - reads) * 60 /
        seconds;
    return stretch;
}

// Runs first and second, or second and first: turn by turn the other way round.
void inTurns(int &turn, const std::function<void()> &first, const std::function<void()> &second)
{
    if (turn++ % 2 == 0) {
        first();
        second();
    } else {
        second();
        first();
    }
}

void BM_StatusOnAHugePage(benchmark::State &state)
{
    GatewayPeer &gateway = gatewayPeer();
    if (!gateway.ready) {
        state.SkipWithError("the gateway peer did not start");
        return;
    }
    gateway.process.send(QStringLiteral("fault delay %1").arg(gatewayDelayMs));
    const Connection connection(gateway);
    if (!connection.up) {
        state.SkipWithError("no persistent connection");
        return;
    }
    const int rows = int(state.range(0));
    ShownLayout shown(rows);
    shown.layout->refreshtimer.stop();
    BareList bare(rows);
    TKanzo &kanzo = *connection.kanzo;
    static int turn = 0; // across the repetitions, each a run of this function
    // Each repetition's rows are new, its row 0 off until the line pushed turns it on.
    const QString key = groupOf(0);
    const QString pushed = QStringLiteral("S %1 I 1").arg(key);
    Stretch program, client;
    for (auto _ : state) {
        const auto runProgram = [&] {
            // The page refreshes on its timer and takes the pushed lines.
            const QMetaObject::Connection lines = QObject::connect(
                &kanzo, &TKanzo::statusDataArrived, shown.layout, &TorvixLayout::processStatusData);
            shown.layout->refreshtimer.start();
            program = measureStretch(gateway, pushed, [&shown] { return shown.row(0)->fonoff; });
            shown.layout->refreshtimer.stop();
            // The refresh under way answered, the lines handed on.
            orvixtest::runEventsFor(2 * gatewayDelayMs + 500);
            QObject::disconnect(lines);
        };
        const auto runClient = [&] {
            const QMetaObject::Connection lines =
                QObject::connect(&kanzo, &TKanzo::statusDataArrived, &bare.view,
                                 [&bare](const QString &text) { bare.takeStatusLines(text); });
            client = measureStretch(gateway, pushed,
                                    [&] { return bare.rowText(0) == key + QStringLiteral(" 1"); });
            orvixtest::runEventsFor(2 * gatewayDelayMs + 500);
            QObject::disconnect(lines);
        };
        inTurns(turn, runProgram, runClient);
        state.SetIterationTime(program.msBetweenPolls / 1000);
    }
    state.counters["poll_ms"] = program.msBetweenPolls;
    state.counters["bare_poll_ms"] = client.msBetweenPolls;
    state.counters["reads_per_min"] = program.readsPerMinute;
    state.counters["shown_ms"] = program.shownMs;
    state.counters["bare_shown_ms"] = client.shownMs;
    gateway.process.send(QStringLiteral("clear"));
}
BENCHMARK(BM_StatusOnAHugePage)
    ->Arg(45000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A poll of a line for every row, and a click on a menu as the lines arrive (before the
// view takes them): the milliseconds of the main thread's CPU to the menu drawn (-1: the poll
// did not come). take hands the lines to the view.
double menuAfterPoll(GatewayPeer &gateway, TKanzo &kanzo, const QString &pollFile, MenuProbe &menu,
                     const std::function<void(const QString &)> &take)
{
    bool arrived = false;
    const QMetaObject::Connection click =
        QObject::connect(&kanzo, &TKanzo::statusDataArrived, &kanzo, [&](const QString &) {
            if (!arrived)
                menu.click();
            arrived = true;
        });
    const QMetaObject::Connection lines =
        QObject::connect(&kanzo, &TKanzo::statusDataArrived, &kanzo, take);
    gateway.process.send(QStringLiteral("statusfile ") + pollFile);
    const bool came = orvixtest::waitUntil([&arrived] { return arrived; }, 10000);
    const double waited = came ? menu.waitForDrawing() : -1;
    QObject::disconnect(click);
    QObject::disconnect(lines);
    return waited;
}

void BM_MenuAfterAPollOverTheWire(benchmark::State &state)
{
    GatewayPeer &gateway = gatewayPeer();
    if (!gateway.ready) {
        state.SkipWithError("the gateway peer did not start");
        return;
    }
    const Connection connection(gateway);
    if (!connection.up) {
        state.SkipWithError("no persistent connection");
        return;
    }
    const int rows = int(state.range(0));
    QStringList polls;
    for (int round = 0; round < 2; ++round) {
        polls << gateway.folder.file(QStringLiteral("poll%1.txt").arg(round));
        QFile file(polls.last());
        if (!file.open(QIODevice::WriteOnly) || file.write(statusPoll(rows, round).toUtf8()) < 0) {
            state.SkipWithError("the poll's file cannot be written");
            return;
        }
    }
    ShownLayout shown(rows);
    shown.layout->refreshtimer.stop(); // the reads' answers would fall into either pass
    BareList bare(rows);
    MenuProbe menu(&shown.window);
    MenuProbe bareMenu(&bare.view);
    TKanzo &kanzo = *connection.kanzo;
    double programMs = 0, clientMs = 0;
    int round = 0, turn = 0;
    for (auto _ : state) {
        const QString &poll = polls[round++ % 2];
        double program = 0, client = 0;
        inTurns(
            turn,
            [&] {
                program = menuAfterPoll(gateway, kanzo, poll, menu, [&shown](const QString &text) {
                    shown.layout->processStatusData(text);
                });
                orvixtest::waitUntil([&shown] { return !shown.layout->statusWaiting(); });
            },
            [&] {
                client =
                    menuAfterPoll(gateway, kanzo, poll, bareMenu,
                                  [&bare](const QString &text) { bare.takeStatusLines(text); });
            });
        if (program < 0 || client < 0) {
            state.SkipWithError("the poll did not come");
            return;
        }
        state.SetIterationTime(program / 1000);
        programMs += program;
        clientMs += client;
    }
    state.counters["orvix"] = benchmark::Counter(programMs, benchmark::Counter::kAvgIterations);
    state.counters["bare"] = benchmark::Counter(clientMs, benchmark::Counter::kAvgIterations);
    state.counters["longest_ms"] = menu.longestMs;
    state.counters["bare_longest_ms"] = bareMenu.longestMs;
}
BENCHMARK(BM_MenuAfterAPollOverTheWire)
    ->Arg(10000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
