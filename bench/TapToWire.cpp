// A tap on a switch row should reach the gateway at once, also when the persistent
// connection is idle between its polls. The row is tapped with the mouse in a window,
// against the gateway test peer on 127.0.0.1 over an idle persistent connection; the time
// runs until the peer reports the group write. Beside it, the same request written
// straight onto an open TLS connection to the same peer: the wire and the peer alone.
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
#include <algorithm>
#include <benchmark/benchmark.h>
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

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

void BM_TapToWire(benchmark::State &state)
{
    Peer &gateway = peer();
    if (!gateway.ready) {
        state.SkipWithError("the gateway peer did not start");
        return;
    }
    statusStore() = StatusStore();
    auto kanzo = std::make_unique<TKanzo>();
    auto account = std::make_unique<TorvixSettings>();
    account->LocalHost = QStringLiteral("127.0.0.1");
    account->LocalPort = gateway.process.port();
    account->Username = QStringLiteral("u");
    account->Password = QStringLiteral("p");
    account->SharedKey = QStringLiteral("k");
    account->MD5 = QStringLiteral("cafe");
    account->setAppcert(gateway.fingerprint());
    kanzo->addAccount(std::move(account));
    setKanzo(kanzo.get());
    kanzo->Reconnect();
    const qsizetype persistent = gateway.process.linesWith(QStringLiteral("PERSISTENT")).size();
    if (!gateway.waitForMore(QStringLiteral("PERSISTENT"), persistent - 1, 8000)) {
        state.SkipWithError("no persistent connection");
        setKanzo(nullptr);
        return;
    }

    TorvixPageComponent light;
    light.cType = QStringLiteral("switch");
    light.Name = QStringLiteral("Ceiling light");
    light.sendgroup = QStringLiteral("1/1/1");
    light.statusgroup = QStringLiteral("1/1/2");
    light.Init();
    QWidget window;
    window.resize(400, 100);
    auto *row = new TorvixSwitchCell(nullptr, &light, &window);
    row->setExtra(light.extra);
    row->setGeometry(0, 0, 400, 50);
    window.show();

    std::vector<double> samples;
    for (auto _ : state) {
        orvixtest::runEventsFor(idleBetweenTapsMs);
        MarkTapTime(TapClockNow() - 1000); // no tap before this one
        const qsizetype sent = gateway.process.linesWith(sentLine).size();
        QElapsedTimer tap;
        tap.start();
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(100, 25));
        if (!gateway.waitForMore(sentLine, sent)) {
            state.SkipWithError("the write did not reach the peer");
            break;
        }
        const double seconds = double(tap.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);
    }
    state.counters["median_ms"] = median(samples);
    state.counters["max_ms"] = samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
    delete row;
    setKanzo(nullptr);
    kanzo.reset();
    orvixtest::runEventsFor(50);
}
BENCHMARK(BM_TapToWire)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_WriteStraightOnTheWire(benchmark::State &state)
{
    Peer &gateway = peer();
    if (!gateway.ready) {
        state.SkipWithError("the gateway peer did not start");
        return;
    }
    SecureTransport wire;
    const TlsOptions options = Peer::acceptAnyPeer();
    const auto request = [](const QString &path, const QStringList *lines) {
        return gatewayRequestBytes(path, QStringLiteral("u"), QStringLiteral("p"),
                                   QStringLiteral("k"), 2, -1, lines);
    };
    if (!wire.connectTcp(QStringLiteral("127.0.0.1"), gateway.process.port(), 3000) ||
        !wire.startTls(options, 3000) || !wire.writeAll(request(QStringLiteral("setPC"), nullptr))) {
        state.SkipWithError("no connection to the peer");
        return;
    }
    const auto readUntilReady = [&wire] {
        QByteArray seen;
        while (!seen.contains("NEXTCOMMAND")) {
            const QByteArray more = wire.readSome(65536, 3000);
            if (more.isEmpty())
                return false;
            seen += more;
        }
        return true;
    };
    if (!readUntilReady()) {
        state.SkipWithError("the peer did not start persistent mode");
        return;
    }
    const QStringList write{QStringLiteral("md5=cafe"), QStringLiteral("group=1/1/1"),
                            QStringLiteral("eis=1.001"), QStringLiteral("value=1")};
    std::vector<double> samples;
    for (auto _ : state) {
        orvixtest::runEventsFor(idleBetweenTapsMs);
        const qsizetype sent = gateway.process.linesWith(sentLine).size();
        QElapsedTimer tap;
        tap.start();
        if (!wire.writeAll(request(QStringLiteral("/iphone/send"), &write)) ||
            !gateway.waitForMore(sentLine, sent)) {
            state.SkipWithError("the write did not reach the peer");
            break;
        }
        const double seconds = double(tap.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000);
        if (!readUntilReady()) {
            state.SkipWithError("no answer");
            break;
        }
    }
    state.counters["median_ms"] = median(samples);
}
BENCHMARK(BM_WriteStraightOnTheWire)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
