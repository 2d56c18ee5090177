#pragma once

#include "support/PeerProcess.h"
#include "support/TestFolders.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

class TorvixSettings;

namespace orvixtest {

// A gateway test peer (tools/gateway_peer.py) on fresh certificates, and the
// configuration the gateway tests run under: a small cap on reply bodies and blocks, and
// answer time-outs that a peer on a busy machine still meets (a test of a silent gateway
// shortens them with shortAnswerTimeout). The peer takes user "u", password "p", key "k".
class GatewayPeerTest : public ::testing::Test
{
protected:
    // Certificates are made once a day for all gateway tests.
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Replaces the configuration by the test defaults followed by these lines
    // (under [gateway] until a line names another section).
    void configure(const QStringList &gatewayKeys);
    // The time-out for answers a test of a silent gateway waits out.
    static QString shortAnswerTimeout() { return QStringLiteral("replyTimeoutMs=800"); }
    // Sends a command to the gateway peer and waits until the peer has taken it.
    void command(const QString &line);
    // A relay test peer in front of the gateway peer.
    bool startRelay(PeerProcess &relay, const QString &mode, int deviceNumber, qint64 clientId);
    // Starts another gateway peer on the same certificates, with more arguments.
    bool startGatewayPeer(PeerProcess &peer, const QStringList &more = {});
    // An account for a gateway peer (the default one unless named): its local route and
    // credentials, configuration hash "cafe", and the peer's certificate pinned.
    std::unique_ptr<TorvixSettings> peerAccount() const;
    std::unique_ptr<TorvixSettings> peerAccount(const PeerProcess &peer) const;
    // SHA-256 of a certificate file: 64 lower-case hex digits.
    static QString fingerprintOf(const QString &certificateFile);

    static const QString relayHash;
    static TestCertificates certificates;
    static QString gatewayHex; // the gateway peer's certificate
    static QString otherHex;   // another certificate of the same CA
    ScratchFolder folder;
    PeerProcess gateway;
};

} // namespace orvixtest
