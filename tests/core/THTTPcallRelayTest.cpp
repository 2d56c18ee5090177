#include "core/RelayRoute.h"
#include "core/THTTPcall.h"
#include "core/TorvixSettings.h"
#include "support/RelayPeer.h"
#include "support/ServicePeer.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"

#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using orvixtest::RelayPeer;
using orvixtest::ServicePeer;
using orvixtest::waitUntil;

namespace {

// A web server behind a relay test peer that joins its connections to it.
class RelayedCallTest : public ::testing::Test
{
protected:
    bool startPeers(bool tls, const QString &mode)
    {
        if (!(tls ? peer.start() : peer.startPlain()))
            return false;
        peer.control({{"body", "behind the gateway"}});
        return relay.start(peer.port(), mode);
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
    RelayPeer relay;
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
    // Thirty waits never join: the request must not go to the relay itself.
    for (const char *mode : {"ec:404", "refuse", "hash", "wa:31"}) {
        relay.process.send(QStringLiteral("mode ") + mode);
        ASSERT_TRUE(relay.process.waitForLine(QStringLiteral("MODE ") + mode)) << mode;
        EXPECT_EQ(run(QStringLiteral("http")), HttpCallResult::ConnectFailed) << mode;
    }
    EXPECT_EQ(peer.requests().size(), 1);

    setCurrentRelayRouteSource(
        [](const std::atomic<bool> &) { return RelayRoute{98, {}, {}, 0, 0, 0}; });
    EXPECT_EQ(run(QStringLiteral("http")), HttpCallResult::Failed);
}

namespace {

// The route a worker asks of source, as the clients and the connection do; the main thread
// serves it meanwhile.
RelayRoute routeFromWorker(const RelayRouteSource &source)
{
    RelayRoute route;
    const std::atomic<bool> stop = false;
    std::unique_ptr<QThread> worker(QThread::create([&] { route = source(stop); }));
    worker->start();
    EXPECT_TRUE(waitUntil([&] { return worker->isFinished(); }));
    return route;
}

} // namespace

TEST(RelayRouteTest, RouteOfTheCurrentAccountCarriesAHashAndTheRelay)
{
    ServicePeer service;
    ASSERT_TRUE(service.start()) << service.errorText().toStdString();
    auto current = std::make_shared<TorvixSettings>();
    TorvixSettings &account = *current;
    account.cliID = 99;
    const RelayRouteSource source = mainThreadRelayRouteSource([&current] { return current; });
    const RelayRoute first = routeFromWorker(source);
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.hash.size(), 64);
    EXPECT_EQ(first.relayHost, "127.0.0.1");
    EXPECT_EQ(first.relayPort, 2200);
    EXPECT_EQ(first.deviceNumber, 4711);
    EXPECT_EQ(first.clientId, 99);
    // The token stays in the account: the next route counts on from it.
    service.control({{"tokenReply", "only four fields here"}});
    const RelayRoute second = routeFromWorker(source);
    EXPECT_EQ(second.code, 0);
    EXPECT_NE(second.hash, first.hash);
    EXPECT_EQ(account.relayToken().OCSHashVN, 2);

    current.reset(); // no account: no route
    EXPECT_EQ(routeFromWorker(source).code, -1);
}

// A token holds until ten minutes past the time it carries (milliseconds since 30 December 1899)
// by the program's clock; the next route after that fetches a new one, whose hashes count from 0.
TEST(RelayRouteTest, ATokensAgeByTheProgramsClockDecidesWhenItIsRenewed)
{
    ServicePeer service;
    ASSERT_TRUE(service.start()) << service.errorText().toStdString();
    const QDateTime issued(QDate(1900, 1, 18), QTime(16, 13, 20));
    orvixtest::TestClock clock(issued);
    const QString token = "00112233445566778899AABBCCDDEEFF";
    const QString reply =
        token + ' ' + QString::number(msecsSince1899(issued)) + " 4711 127.0.0.1 2200";
    service.control({{"tokenReply", reply}});
    auto current = std::make_shared<TorvixSettings>();
    const RelayRouteSource source = mainThreadRelayRouteSource([&current] { return current; });
    EXPECT_EQ(routeFromWorker(source).hash, relayConnectionHash('~', 0, token));
    clock.advance(600000);
    EXPECT_EQ(routeFromWorker(source).hash, relayConnectionHash('~', 1, token));
    EXPECT_EQ(service.requests().size(), 1);
    clock.advance(1);
    EXPECT_EQ(routeFromWorker(source).hash, relayConnectionHash('~', 0, token));
    EXPECT_EQ(service.requests().size(), 2);
}
