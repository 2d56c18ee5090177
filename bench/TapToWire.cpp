// A tap on a switch row should reach the gateway at once, also when the persistent
// connection is idle between its polls. The row is tapped with the mouse in a window,
// against the gateway test peer on 127.0.0.1 over an idle persistent connection; the time
// runs until the peer reports the group write. Beside it, in the same iterations, the same
// request written straight onto an open TLS connection to the same peer: the wire and the
// peer alone.
#include "bench/support/BenchGatewayPeer.h"
#include "bench/support/PairedPasses.h"
#include "cells/TorvixSwitchCell.h"
#include "core/GatewayWire.h"
#include "core/TapDebounce.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

using orvixbench::GatewayPeer;

const QString sentLine = QStringLiteral("REQUEST /iphone/send ");
constexpr int idleBetweenTapsMs = 250; // longer than a poll pass: the connection is idle

// The account's controller connected to the peer over a persistent connection, a switch row
// of a window sending through it.
struct TappedRow
{
    explicit TappedRow(GatewayPeer &gateway)
    {
        connected = gateway.connect(kanzo);
        light.cType = QStringLiteral("switch");
        light.Name = QStringLiteral("Ceiling light");
        light.sendgroup = QStringLiteral("1/1/1");
        light.statusgroup = QStringLiteral("1/1/2");
        light.Init();
        window.resize(400, 100);
        row = new TorvixSwitchCell(nullptr, &light, &window);
        row->setExtra(light.extra);
        row->setGeometry(0, 0, 400, 50);
        window.show();
    }
    ~TappedRow()
    {
        delete row;
        setKanzo(nullptr);
    }

    void tap()
    {
        MarkTapTime(TapClockNow() - 1000); // no tap before this one
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(100, 25));
    }

    TKanzo kanzo;
    bool connected = false;
    TorvixPageComponent light;
    QWidget window;
    TorvixSwitchCell *row = nullptr;
};

// The bare baseline: an open TLS connection to the same peer in persistent mode, the write's
// request put straight onto it.
struct StraightWire
{
    explicit StraightWire(GatewayPeer &gateway)
    {
        const TlsOptions options = GatewayPeer::acceptAnyPeer();
        ready = wire.connectTcp(QStringLiteral("127.0.0.1"), gateway.process.port(), 3000) &&
                wire.startTls(options, 3000) &&
                wire.writeAll(request(QStringLiteral("setPC"), nullptr)) && readUntilReady();
    }

    static QByteArray request(const QString &path, const QStringList *lines)
    {
        return gatewayRequestBytes(path, QStringLiteral("u"), QStringLiteral("p"),
                                   QStringLiteral("k"), 2, -1, lines);
    }

    bool write()
    {
        const QStringList lines{QStringLiteral("md5=cafe"), QStringLiteral("group=1/1/1"),
                                QStringLiteral("eis=1.001"), QStringLiteral("value=1")};
        return wire.writeAll(request(QStringLiteral("/iphone/send"), &lines));
    }

    bool readUntilReady()
    {
        QByteArray seen;
        while (!seen.contains("NEXTCOMMAND")) {
            const QByteArray more = wire.readSome(65536, 3000);
            if (more.isEmpty())
                return false;
            seen += more;
        }
        return true;
    }

    SecureTransport wire;
    bool ready = false;
};

// The time from a tap (or the straight write) until the peer reports the write, on the wall
// clock: the wait spans the connection's thread and the peer's process.
void BM_TapToWire(benchmark::State &state)
{
    GatewayPeer &gateway = orvixbench::gatewayPeer();
    if (!gateway.ready) {
        state.SkipWithError("the gateway peer did not start");
        return;
    }
    auto tapped = std::make_unique<TappedRow>(gateway);
    StraightWire straight(gateway);
    if (!tapped->connected || !straight.ready) {
        state.SkipWithError("no persistent connection");
        return;
    }
    PairedPasses passes(state, PairedPasses::Clock::Wall);
    bool arrived = true;
    const auto reported = [&](const std::function<bool()> &send) {
        const qsizetype sent = gateway.process.linesWith(sentLine).size();
        arrived = arrived && send() && gateway.waitForMore(sentLine, sent);
    };
    for (auto _ : state) {
        orvixtest::runEventsFor(idleBetweenTapsMs);
        passes.run(
            [&] {
                reported([&] {
                    tapped->tap();
                    return true;
                });
            },
            [&] { reported([&] { return straight.write(); }); });
        if (!arrived || !straight.readUntilReady()) {
            state.SkipWithError("the write did not reach the peer");
            break;
        }
    }
    tapped.reset();
    orvixtest::runEventsFor(50);
}
BENCHMARK(BM_TapToWire)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
