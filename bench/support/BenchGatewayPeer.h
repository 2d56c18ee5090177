#pragma once

// The gateway test peer (tools/gateway_peer.py) on certificates of its own, for the whole run
// of a benchmark program, and the controller connected to it as the program connects.
#include "core/OrvixConfig.h"
#include "core/SecureTransport.h"
#include "core/StatusStore.h"
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TestFolders.h"
#include "tests/support/WaitUntil.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <memory>

namespace orvixbench {

struct GatewayPeer
{
    GatewayPeer()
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
    // An account on the peer: its local route, its credentials and its certificate pinned.
    std::unique_ptr<TorvixSettings> account()
    {
        auto settings = std::make_unique<TorvixSettings>();
        settings->LocalHost = QStringLiteral("127.0.0.1");
        settings->LocalPort = process.port();
        settings->Username = QStringLiteral("u");
        settings->Password = QStringLiteral("p");
        settings->SharedKey = QStringLiteral("k");
        settings->MD5 = QStringLiteral("cafe");
        settings->setAppcert(fingerprint());
        return settings;
    }
    // The controller made the program's, on an account on the peer, and connected: true once
    // the peer has its persistent connection and the controller tells it is connected.
    bool connect(TKanzo &kanzo)
    {
        statusStore() = StatusStore();
        kanzo.addAccount(account());
        setKanzo(&kanzo);
        const qsizetype persistent = process.linesWith(QStringLiteral("PERSISTENT")).size();
        kanzo.Reconnect();
        return waitForMore(QStringLiteral("PERSISTENT"), persistent, 8000) &&
               orvixtest::waitUntil([&kanzo] { return kanzo.isConnected(); }, 8000);
    }

    orvixtest::ScratchFolder folder;
    orvixtest::TestCertificates certificates;
    orvixtest::PeerProcess process;
    bool ready = false;
};

// The one peer of the program run.
inline GatewayPeer &gatewayPeer()
{
    static GatewayPeer instance;
    return instance;
}

} // namespace orvixbench
