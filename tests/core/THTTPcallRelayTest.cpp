#include "core/RelayRoute.h"
#include "core/THTTPcall.h"
#include "core/TorvixSettings.h"
#include "support/ServicePeer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

using orvixtest::PeerProcess;
using orvixtest::ServicePeer;
using orvixtest::waitUntil;

namespace {

const QString relayHash = QStringLiteral("00112233445566778899AABBCCDDEEFF"
                                         "FFEEDDCCBBAA99887766554433221100");
constexpr qint32 deviceNumber = 4711;
constexpr qint64 clientId = 1234567890123LL;

// A web server behind a relay test peer that joins its connections to it.
class RelayedCallTest : public ::testing::Test
{
protected:
    void TearDown() override { setCurrentRelayRouteSource({}); }

    bool startPeers(bool tls, const QString &mode)
    {
        if (!(tls ? peer.start() : peer.startPlain()))
            return false;
        peer.control({{"body", "behind the gateway"}});
        if (!relay.start(QStringLiteral("relay_peer.py"),
                         {QStringLiteral("--gateway-port"), QString::number(peer.port()),
                          QStringLiteral("--hash"), relayHash, QStringLiteral("--devid"),
                          QString::number(deviceNumber), QStringLiteral("--clientid"),
                          QString::number(clientId), QStringLiteral("--target"),
                          QStringLiteral("127.0.0.1 %1").arg(peer.port()), QStringLiteral("--mode"),
                          mode}))
            return false;
        setCurrentRelayRouteSource([port = relay.port()] {
            return RelayRoute{0,    relayHash,    QStringLiteral("127.0.0.1"),
                              port, deviceNumber, clientId};
        });
        return true;
    }

    // Runs one relayed call; its result code (1 on success).
    int run(const QString &scheme)
    {
        int result = 0;
        auto *call = new THTTPcall(&owner);
        call->setOnFinished(&owner, [&result](THTTPcall *, int statusCode, int, bool,
                                              const QString &) { result = statusCode; });
        call->setOnFailed(&owner,
                          [&result](THTTPcall *, int statusCode, int) { result = statusCode; });
        call->Connect(scheme + QStringLiteral("://127.0.0.1:%1/cam/ptz.cgi").arg(peer.port()),
                      true);
        EXPECT_TRUE(waitUntil([&result] { return result != 0; }));
        delete call;
        return result;
    }

    ServicePeer peer;
    PeerProcess relay;
    QObject owner;
};

} // namespace

TEST_F(RelayedCallTest, PlainAndTlsRunThroughTheTunnel)
{
    ASSERT_TRUE(startPeers(true, QStringLiteral("wa:2")));
    EXPECT_EQ(run(QStringLiteral("https")), HttpCallResult::Success);
    ASSERT_EQ(peer.requests().size(), 1);
    EXPECT_EQ(peer.requests()[0]["path"].toString(), "/cam/ptz.cgi");
}

TEST_F(RelayedCallTest, RefusalsFailTheCall)
{
    ASSERT_TRUE(startPeers(false, QStringLiteral("ok")));
    EXPECT_EQ(run(QStringLiteral("http")), HttpCallResult::Success);
    for (const char *mode : {"ec:404", "refuse", "hash"}) {
        relay.send(QStringLiteral("mode ") + mode);
        ASSERT_TRUE(relay.waitForLine(QStringLiteral("MODE ") + mode)) << mode;
        EXPECT_EQ(run(QStringLiteral("http")), HttpCallResult::ConnectFailed) << mode;
    }
    EXPECT_EQ(peer.requests().size(), 1);

    setCurrentRelayRouteSource([] { return RelayRoute{98, {}, {}, 0, 0, 0}; });
    EXPECT_EQ(run(QStringLiteral("http")), HttpCallResult::Failed);
}

TEST(RelayRouteTest, RouteOfAnAccountCarriesAHashAndTheRelay)
{
    ServicePeer service;
    ASSERT_TRUE(service.start()) << service.errorText().toStdString();
    TorvixSettings account;
    account.cliID = 99;
    const RelayRoute first = relayRouteOf(account.relayAccess());
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.hash.size(), 64);
    EXPECT_EQ(first.relayHost, "127.0.0.1");
    EXPECT_EQ(first.relayPort, 2200);
    EXPECT_EQ(first.deviceNumber, 4711);
    EXPECT_EQ(first.clientId, 99);
}
