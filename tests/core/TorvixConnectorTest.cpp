/*
 * Runs a TorvixConnector against gateway, service and relay peers and checks what its callbacks
 * report. The fixture turns the callbacks into text lines in one shared list, so a test sets the
 * routes, starts a connection or a request, waits for a line and then checks the order or absence
 * of others. Routes have to be set before Reconnect or Request, since both take their addresses
 * from the account. Failures raised inside a call are checked at once, while those that come from
 * a connection are waited for.
 */
#include "ConRecorder.h"
#include "support/GatewayPeers.h"

#include "core/OrvixConfig.h"
#include "core/TorvixConnector.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "support/ServicePeer.h"
#include "support/WaitUntil.h"

#include <QJsonObject>
#include <algorithm>

using namespace orvixtest;

namespace {

// Nothing listens here: connects are refused at once.
constexpr int ClosedPort = 1;

class TorvixConnectorTest : public GatewayPeerTest
{
protected:
    // The base SetUp runs first, as the tests take the port of the gateway peer from it. The
    // account then gets the credentials and the fingerprint with which the gateway accepts a
    // connection; single tests replace one of them to force a refusal.
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        account.Username = QStringLiteral("u");
        account.Password = QStringLiteral("p");
        account.SharedKey = QStringLiteral("k");
        account.setAppcert(gatewayHex);
        connector.setAccount(record);
        connector.onConnectionSucces = [this](int, const QString &text) { events << text; };
        // The text comes first and the numbers after it, so error 101 with status 0 is recorded as
        // "Could not connect. 101 0".
        connector.onConnectionFailed = [this](int error, int status, const QString &text) {
            events << QStringLiteral("%1 %2 %3").arg(text).arg(error).arg(status);
        };
        connector.onConnectionDisconnected = [this](const QString &text) { events << text; };
        connector.onRequestSucces = [this](TorvixRequest *r) {
            events << QStringLiteral("response ") + r->postcom;
        };
        connector.onRequestFailed = [this](TorvixRequest *r) {
            events << QStringLiteral("failed %1 %2 %3")
                          .arg(r->postcom)
                          .arg(r->ErrorNr)
                          .arg(r->statusCode);
        };
        connector.onStatusData = [this](const QString &text) { events << "status " + text; };
        connector.onSSLFail = [this] { events << QStringLiteral("certificate failed"); };
        // The owner is compared by address, not by content: a copy of the account with equal
        // fields would be recorded as "other".
        connector.onCertificateChecked = [this](const TorvixSettings *owner,
                                                const CertificateCheck &check) {
            events
                << QStringLiteral("certificate of %1").arg(owner == &account ? "account" : "other");
        };
    }
    void routes(const QString &local, int localPort, const QString &remote, int remotePort)
    {
        account.LocalHost = local;
        account.LocalPort = localPort;
        account.RemoteHost = remote;
        account.RemotePort = remotePort;
    }
    // Matches a whole line, not a part of one, and looks at the entire list. A line left from an
    // earlier step satisfies it at once, so a test that repeats a step has to clear the events
    // first.
    bool waitFor(const QString &event, int timeoutMs = 30000)
    {
        return waitUntil([&] { return events.contains(event); }, timeoutMs);
    }

    // Has to stay above the reference to it, because members are initialised in the order of their
    // declaration. The connector gets this same object, so a change made through the reference
    // reaches it without another setAccount.
    std::shared_ptr<TorvixSettings> record = std::make_shared<TorvixSettings>();
    TorvixSettings &account = *record;
    TorvixConnector connector;
    QStringList events;
};

} // namespace

// Starts both routes at once for different pairs of addresses and checks that one of them wins and
// the other stays silent. The connector is reused, so from the second case on Reconnect also has
// to replace a live connection without reporting it as disconnected.
TEST_F(TorvixConnectorTest, RoutesRace)
{
    const QString loopback = QStringLiteral("127.0.0.1");
    struct Case
    {
        const char *name;
        QString local;
        int localPort;
        QString remote;
        int remotePort;
        std::optional<bool> localWins; // none: either may
    };
    const Case cases[] = {
        {"local connects, remote refused", loopback, gateway.port(), loopback, ClosedPort, true},
        {"no local host", "", 0, loopback, gateway.port(), false},
        {"local refused", loopback, ClosedPort, loopback, gateway.port(), false},
        {"both connect", loopback, gateway.port(), loopback, gateway.port(), std::nullopt},
    };
    for (const Case &c : cases) {
        events.clear();
        routes(c.local, c.localPort, c.remote, c.remotePort);
        connector.Reconnect();
        // Taken directly after Reconnect, while both routes are still known to the connector.
        // QPointer turns null when its object is deleted, so a loser that is already gone can
        // still be tested below.
        const QList<QPointer<TorvixConThread>> racing{connector.localCon, connector.remoteCon};
        ASSERT_TRUE(waitFor(QStringLiteral("Connected"))) << c.name;
        EXPECT_EQ(connector.status, 2) << c.name;
        if (c.localWins) {
            EXPECT_EQ(connector.local, *c.localWins) << c.name;
        }
        // The losing route ends and reaches nobody.
        EXPECT_TRUE(waitUntil([&] {
            // A route is settled when it was never made or is deleted, when it is the winner, or
            // when its thread has finished.
            return std::all_of(racing.begin(), racing.end(), [&](const auto &route) {
                return !route || route == connector.activeCon || route->isFinished();
            });
        })) << c.name;
        // Delivers what the loser may have posted before it ended; without this a late second
        // report would escape the count below.
        runPendingEvents();
        // The filter looks for part of a line but minds the case, so "Disconnected" with its small
        // c is not counted here.
        EXPECT_EQ(events.filter(QStringLiteral("Connected")).size(), 1) << c.name;
        EXPECT_FALSE(events.contains(QStringLiteral("Disconnected"))) << c.name;
    }
    connector.Disconnect();
    EXPECT_EQ(connector.status, 4);
}

// Covers two ways to fail. Without hosts there is nothing to wait for, and the report comes with
// error 0 before Connect returns. With refused ports it comes later with error 101, and a request
// held meanwhile fails with that same code.
TEST_F(TorvixConnectorTest, NoRouteConnects)
{
    routes(QString(), 0, QString(), 0);
    connector.Connect();
    EXPECT_EQ(events, QStringList{"Could not connect. 0 0"}) << "raised during Connect";

    events.clear();
    routes(QStringLiteral("127.0.0.1"), ClosedPort, QStringLiteral("127.0.0.1"), ClosedPort);
    connector.Reconnect();
    auto request = gatewayRequest(QStringLiteral("/iphone/send"));
    connector.Request(request.get(), true); // held while the routes race
    // Neither the refusal nor the failed request may be reported from inside Reconnect or Request;
    // both need the event loop to run.
    EXPECT_TRUE(events.isEmpty());
    ASSERT_TRUE(waitFor(QStringLiteral("Could not connect. 101 0")));
    EXPECT_TRUE(events.contains(QStringLiteral("failed /iphone/send 101 0")));
}

TEST_F(TorvixConnectorTest, AnAccountItsOwnerDroppedStillServesTheRequestsSentToIt)
{
    routes(QStringLiteral("127.0.0.1"), gateway.port(), QString(), 0);
    // A separate copy, so that the fixture's own record cannot keep it alive. After the reset
    // below, the test has no hold on it, and the connector has to keep it for the queued request
    // as well as for one made later.
    auto dropped = std::make_shared<TorvixSettings>(account);
    connector.setAccount(dropped);
    connector.Reconnect();
    auto queued = gatewayRequest(QStringLiteral("/iphone/send"), {"v=1"});
    connector.Request(queued.get(), true);
    dropped.reset(); // a settings reload replaced the account list meanwhile
    auto single = gatewayRequest(QStringLiteral("/iphone/send"), {"v=2"});
    connector.Request(single.get(), false);
    // Both requests have the same path and so leave the same line, which is why the lines are
    // counted. The bodies v=1 and v=2 then show that each request got its own answer.
    ASSERT_TRUE(
        waitUntil([&] { return events.count(QStringLiteral("response /iphone/send")) == 2; }));
    EXPECT_EQ(queued->requestResultString, "echo /iphone/send|v=1");
    EXPECT_EQ(single->requestResultString, "echo /iphone/send|v=2");
}

TEST_F(TorvixConnectorTest, RequestMadeWhileConnectingIsSentOnceConnected)
{
    routes(QStringLiteral("127.0.0.1"), gateway.port(), QString(), 0);
    connector.Reconnect();
    auto request = gatewayRequest(QStringLiteral("/iphone/send"), {"v=1"});
    connector.Request(request.get(), true);
    ASSERT_TRUE(waitFor(QStringLiteral("response /iphone/send")));
    // The certificate is reported before the connection counts as connected, and the held request
    // is answered only after that.
    EXPECT_EQ(events.first(), "certificate of account");
    EXPECT_LT(events.indexOf(QStringLiteral("Connected")),
              events.indexOf(QStringLiteral("response /iphone/send")));
    EXPECT_EQ(request->requestResultString, "echo /iphone/send|v=1");

    gateway.send(QStringLiteral("status S x I 1"));
    // The recorded text ends with a line feed that the text given to the gateway lacks, so a
    // comparison has to include it.
    EXPECT_TRUE(waitFor(QStringLiteral("status S x I 1\n")));
}

// Where onLog is set, the connection's own lines reach it named by the route's role; the
// status blocks it reads do not.
TEST_F(TorvixConnectorTest, TheConnectionsLinesReachOnLog)
{
    QStringList logged;
    connector.onLog = [&logged](const QString &line) { logged << line; };
    routes(QStringLiteral("127.0.0.1"), gateway.port(), QString(), 0);
    connector.Reconnect();
    ASSERT_TRUE(waitFor(QStringLiteral("Connected")));
    gateway.send(QStringLiteral("status S x I 1"));
    ASSERT_TRUE(waitFor(QStringLiteral("status S x I 1\n")));
    EXPECT_TRUE(logged.contains(QStringLiteral("local: Connected")))
        << logged.join(QLatin1Char('|')).toStdString();
    // The status block has already arrived at this point, so its absence from the log is not just
    // a matter of time.
    EXPECT_TRUE(logged.filter(QStringLiteral("S x I 1")).isEmpty())
        << logged.join(QLatin1Char('|')).toStdString();
}

TEST_F(TorvixConnectorTest, DisconnectFailsWhatTheConnectionOwed)
{
    routes(QStringLiteral("127.0.0.1"), gateway.port(), QString(), 0);
    connector.Reconnect();
    ASSERT_TRUE(waitFor(QStringLiteral("Connected")));
    // Keeps the gateway from answering, so that the request is still open when Disconnect is
    // called.
    command(QStringLiteral("fault silence"));
    auto request = gatewayRequest(QStringLiteral("/iphone/send"));
    connector.Request(request.get(), true);
    // Makes sure the request has left the connector; otherwise the test could end up checking one
    // that was still queued.
    ASSERT_TRUE(gateway.waitForLine(QStringLiteral("REQUEST /iphone/send")));
    const QPointer<TorvixConThread> connection = connector.activeCon;
    connector.Disconnect();
    // Checked without waiting: Disconnect itself fails the open request, with error 102, before it
    // returns.
    EXPECT_TRUE(events.contains(QStringLiteral("failed /iphone/send 102 0")));
    EXPECT_TRUE(waitUntil([&] { return !connection || connection->isFinished(); }))
        << "the connection ended";
    runPendingEvents(); // what it posted before it ended
    // A disconnect that was asked for is not reported; the next test shows that one caused by the
    // gateway is.
    EXPECT_FALSE(events.contains(QStringLiteral("Disconnected")));
}

TEST_F(TorvixConnectorTest, DroppedConnectionIsReported)
{
    routes(QStringLiteral("127.0.0.1"), gateway.port(), QString(), 0);
    connector.Reconnect();
    ASSERT_TRUE(waitFor(QStringLiteral("Connected")));
    gateway.send(QStringLiteral("dropall"));
    EXPECT_TRUE(waitFor(QStringLiteral("Disconnected")));
    // The connector has let go of the connection by the time the report is seen, so a handler
    // can't count on finding it there.
    EXPECT_FALSE(connector.activeCon);
}

// Sends requests without calling Reconnect first, so there is no standing connection and those
// given a host open their own. Their answers may come in any order, so each is waited for by its
// path.
TEST_F(TorvixConnectorTest, SingleRequests)
{
    routes(QStringLiteral("127.0.0.1"), gateway.port(), QString(), 0);
    auto routed = gatewayRequest(QStringLiteral("/routed"));
    connector.Request(routed.get(), false);
    auto noHost = gatewayRequest(QStringLiteral("/nohost"));
    // Only the local host is filled in, yet the last argument 2 does not fall back to it: the
    // request fails with 102 inside the call.
    connector.RequestEx(noHost.get(), false, 2);
    EXPECT_TRUE(events.contains(QStringLiteral("failed /nohost 102 0")));
    auto explicitHost = gatewayRequest(QStringLiteral("/explicit"));
    connector.RequestS(explicitHost.get(), QStringLiteral("127.0.0.1"), gateway.port(), false,
                       QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("k"), gatewayHex);
    auto wrongPassword = gatewayRequest(QStringLiteral("/wrong"));
    // Differs from the request before it only in the password, so error 110 with status 401 comes
    // from the login and not from the route.
    connector.RequestS(wrongPassword.get(), QStringLiteral("127.0.0.1"), gateway.port(), false,
                       QStringLiteral("u"), QStringLiteral("bad"), QStringLiteral("k"), gatewayHex);
    EXPECT_TRUE(waitFor(QStringLiteral("response /routed")));
    EXPECT_TRUE(waitFor(QStringLiteral("response /explicit")));
    EXPECT_TRUE(waitFor(QStringLiteral("failed /wrong 110 401")));
    // Connections made for one request remove themselves from the list, after failures as well as
    // after answers.
    EXPECT_TRUE(waitUntil([&] { return connector.singleConnectors.isEmpty(); }));
}

// One refused certificate makes onRequestFailed run twice for the same request, first with 0 and
// 88 and then with 101 and 0. A handler has to expect the second call.
TEST_F(TorvixConnectorTest, RejectedCertificateFailsTheRequestTwice)
{
    routes(QStringLiteral("127.0.0.1"), gateway.port(), QString(), 0);
    account.setAppcert(otherHex);
    auto request = gatewayRequest(QStringLiteral("/iphone/status"));
    connector.Request(request.get(), false);
    // Waits for the last of the four lines, so the exact comparison below sees the complete list.
    ASSERT_TRUE(waitFor(QStringLiteral("failed /iphone/status 101 0")));
    EXPECT_EQ(events, (QStringList{"certificate of account", "certificate failed",
                                   "failed /iphone/status 0 88", "failed /iphone/status 101 0"}));
}

TEST_F(TorvixConnectorTest, RelayRoute)
{
    // The web service hands out a token naming the relay; the relay checks the
    // connection hash made from it and joins the connection to the gateway.
    const QString token = QStringLiteral("00112233445566778899AABBCCDDEEFF");
    ServicePeer service;
    ASSERT_TRUE(service.start()) << service.errorText().toStdString();
    PeerProcess relay;
    // The relay is told to expect the hash for counter 0. The token's time, 1700000000, is long
    // past, so each connection fetches the token again and starts at 0; the hash therefore suits
    // both connections made here.
    ASSERT_TRUE(relay.start(QStringLiteral("relay_peer.py"),
                            {QStringLiteral("--gateway-port"), QString::number(gateway.port()),
                             QStringLiteral("--hash"),
                             relayConnectionHash(OrvixConfig::get().relayHashFrame, 0, token),
                             QStringLiteral("--devid"), QStringLiteral("7"),
                             QStringLiteral("--clientid"), QString::number(account.cliID)}));
    QJsonObject tokenReply;
    // Five fields parted by spaces: token, time, device id, relay host and relay port. The 7 has
    // to equal the --devid given to the relay above.
    tokenReply[QStringLiteral("tokenReply")] =
        QString(token + QStringLiteral(" 1700000000 7 127.0.0.1 ") + QString::number(relay.port()));
    service.control(tokenReply);
    // No local host is set, so only the remote route can connect. With useOCS the connection goes
    // to the address in the token reply, not to this host name.
    routes(QString(), 0, QStringLiteral("gateway.example"), 2199);
    account.useOCS = true;

    connector.Reconnect();
    ASSERT_TRUE(waitFor(QStringLiteral("Connected")));
    EXPECT_FALSE(connector.local);
    auto persistent = gatewayRequest(QStringLiteral("/through/persistent"));
    connector.Request(persistent.get(), true);
    auto single = gatewayRequest(QStringLiteral("/through/single"));
    connector.RequestEx(single.get(), false, 2);
    EXPECT_TRUE(waitFor(QStringLiteral("response /through/persistent")));
    EXPECT_TRUE(waitFor(QStringLiteral("response /through/single")));
    // Checked after both answers, so it covers the standing connection as well as the single one.
    EXPECT_FALSE(relay.sawLine(QStringLiteral("BADBLOCK")));
}
