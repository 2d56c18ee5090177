// A tap on a switch row should reach the gateway at once, also when the persistent
// connection is idle between its polls. The row is tapped with the mouse in a window,
// against the gateway test peer on 127.0.0.1 over an idle persistent connection; the time
// runs until the peer reports the group write. Beside it, in the same iterations, the same
// request written straight onto an open TLS connection to the same peer: the wire and the
// peer alone.
#include "bench/support/PairedPasses.h"
#include "cells/TorvixSwitchCell.h"
#include "core/GatewayWire.h"
#include "core/OrvixConfig.h"
#include "core/SecureTransport.h"
#include "core/StatusStore.h"
#include "core/TapDebounce.h"
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "support/PeerProcess.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

using orvixtest::PeerProcess;

const QString sentLine = QStringLiteral("REQUEST /iphone/send ");
constexpr int idleBetweenTapsMs = 250; // longer than a poll pass: the connection is idle

// The gateway peer on certificates of its own, for the whole program run.
struct Peer
{
    Peer()
    {
        QStandardPaths::setTestModeEnabled(true);
        OrvixConfig::load(folder.file(QStringLiteral("absent.ini")));
        ready = certificates.make(folder.path()) &&
                process.start(QStringLiteral("gateway_peer.py"),
                              {QStringLiteral("--cert"), certificates.serverCert,
                               QStringLiteral("--key"), certificates.serverKey});
    }
    // Runs the event loop until the peer has printed more lines beginning with prefix
    // than before; false after timeoutMs.
    bool waitForMore(const QString &prefix, qsizetype before, int timeoutMs = 5000)
    {
        QElapsedTimer waited;
        waited.start();
        while (process.linesWith(prefix).size() <= before) {
            if (waited.elapsed() > timeoutMs)
                return false;
            orvixtest::runPendingEvents();
        }
        return true;
    }
    // The peer's certificate as a TLS client sees it, to pin it.
    QString fingerprint()
    {
        SecureTransport wire;
        const TlsOptions options = acceptAnyPeer();
        wire.connectTcp(QStringLiteral("127.0.0.1"), process.port(), 3000);
        wire.startTls(options, 3000);
        return wire.peerCertificate().fingerprint;
    }
    static TlsOptions acceptAnyPeer()
    {
        TlsOptions options;
        options.mode = TlsOptions::Mode::Pinned;
        options.acceptPeer = [](const PeerCertificate &) { return true; };
        return options;
    }
    orvixtest::ScratchFolder folder;
    orvixtest::TestCertificates certificates;
    PeerProcess process;
    bool ready = false;
};

Peer &peer()
{
    static Peer instance;
    return instance;
}

// The account's controller connected to the peer over a persistent connection, a switch row
// of a window sending through it.
struct TappedRow
{
    explicit TappedRow(Peer &gateway)
    {
        statusStore() = StatusStore();
        auto account = std::make_unique<TorvixSettings>();
        account->LocalHost = QStringLiteral("127.0.0.1");
        account->LocalPort = gateway.process.port();
        account->Username = QStringLiteral("u");
        account->Password = QStringLiteral("p");
        account->SharedKey = QStringLiteral("k");
        account->MD5 = QStringLiteral("cafe");
        account->setAppcert(gateway.fingerprint());
        kanzo.addAccount(std::move(account));
        setKanzo(&kanzo);
        kanzo.Reconnect();
        const qsizetype persistent = gateway.process.linesWith(QStringLiteral("PERSISTENT")).size();
        connected = gateway.waitForMore(QStringLiteral("PERSISTENT"), persistent - 1, 8000);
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
    explicit StraightWire(Peer &gateway)
    {
        const TlsOptions options = Peer::acceptAnyPeer();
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
    Peer &gateway = peer();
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
