/*
 * Drives TorvixConnectorSocket directly, without its thread, against the gateway and relay peers.
 * Each test aims a socket, connects it over SSL, as a persistent connection or through the relay,
 * and may then post a request. The results are read from the socket's public fields: ErrorNr,
 * FStatusCode and the buffers. Faults are set on the peer by command before the step they should
 * hit, and tables use a new socket for each case, so that no state carries over.
 */
#include "support/GatewayPeers.h"
#include "support/ThreadProbe.h"

#include "core/GatewayCertificate.h"
#include "core/OrvixConfig.h"
#include "core/TorvixConnectorSocket.h"

#include <QElapsedTimer>
#include <thread>

using orvixtest::currentThreadId;
using orvixtest::GatewayPeerTest;
using orvixtest::PeerProcess;
using orvixtest::waitForBlockedThread;

namespace {

class TorvixConnectorSocketTest : public GatewayPeerTest
{
protected:
    // Aims a socket at the port with the peer's credentials and certificate.
    void aim(TorvixConnectorSocket &target, quint16 port)
    {
        target.Host = QStringLiteral("127.0.0.1");
        target.Port = port;
        target.FxUsername = QStringLiteral("u");
        target.FxPassword = QStringLiteral("p");
        target.FxSharedKey = QStringLiteral("k");
        target.CertStr = gatewayHex;
    }
    void aimAtGateway(quint16 port)
    {
        aim(socket, port);
        // Collects the certificate decisions, so a test can tell how often the check ran and with
        // what result.
        socket.certificateChecked = [this](const CertificateCheck &check) { checks << check; };
    }
    bool postStatusRequest()
    {
        // The ü is one character but two UTF-8 bytes, so a length counted in characters would
        // differ from one counted in bytes.
        const QStringList extra{QStringLiteral("md5=x"), QString::fromUtf8("id=\xc3\xbc")};
        return socket.POST(QStringLiteral("/iphone/status"), 2, -1, &extra);
    }

    TorvixConnectorSocket socket;
    QList<CertificateCheck> checks;
};

} // namespace

TEST_F(TorvixConnectorSocketTest, PinnedGatewayAnswersARequest)
{
    aimAtGateway(gateway.port());
    ASSERT_TRUE(socket.ConnectSSL()) << socket.ErrorNr;
    ASSERT_TRUE(postStatusRequest());
    // A successful post leaves 1 here, whereas a successful ConnectSSL alone leaves 0, as the
    // certificate cases show.
    EXPECT_EQ(socket.ErrorNr, 1);
    EXPECT_EQ(socket.FStatusCode, 200);
    EXPECT_EQ(socket.FContentType, "text/plain");
    EXPECT_EQ(socket.readCompleteBufferUTF8(),
              QString::fromUtf8("echo /iphone/status|md5=x|id=\xc3\xbc"));
    // The peer counts Content-Length the way the gateway does.
    EXPECT_TRUE(gateway.waitForLine(QString::fromUtf8("REQUEST /iphone/status md5=x|id=\xc3\xbc")));
    EXPECT_FALSE(gateway.sawLine(QStringLiteral("BADLENGTH")));
    ASSERT_EQ(checks.size(), 1);
    EXPECT_TRUE(checks[0].accepted);
    EXPECT_EQ(checks[0].hex, gatewayHex);
}

TEST_F(TorvixConnectorSocketTest, BinaryBodyIsReadWhole)
{
    aimAtGateway(gateway.port());
    ASSERT_TRUE(socket.ConnectSSL());
    ASSERT_TRUE(socket.POST(QStringLiteral("/image.bin"), 2, -1, nullptr));
    QByteArray all;
    // Every byte value once, zero included, so a body treated as text or cut at a zero byte would
    // differ.
    for (int i = 0; i < 256; ++i)
        all += char(i);
    EXPECT_EQ(socket.readBuffer(), all);
}

TEST_F(TorvixConnectorSocketTest, CertificateDecisions)
{
    const QString gatewayPin = gatewayHex; // fixture members, read before the table
    const int gatewayId =
        certificateId(gatewayHex, OrvixConfig::get().certIdWeights, OrvixConfig::get().certIdMask);
    struct Case
    {
        const char *name;
        QString expected;
        int manMvc;
        QStringList config;
        bool connects;
        bool reported; // a gateway certificate check reached the hook
        bool adopt;
    };
    QString colonForm;
    // Writes the 64 hex digits as 32 upper-case pairs with colons between them, such as "AB:CD";
    // the first pair gets none. The configured pin has to match in this form too.
    for (int i = 0; i < 64; i += 2)
        colonForm += (i ? QStringLiteral(":") : QString()) + gatewayPin.mid(i, 2).toUpper();
    const Case cases[] = {
        {"stored fingerprint matches", gatewayPin, -1, {}, true, true, false},
        {"stored fingerprint differs", otherHex, -1, {}, false, true, false},
        {"nothing stored", "", -1, {}, false, true, false},
        {"nothing stored, the user's code matches", "", gatewayId, {}, true, true, true},
        {"pinned relay subject",
         "",
         -1,
         {"[relay]", "certSubject=/CN=server", "certFingerprint=" + colonForm},
         true,
         false,
         false},
        {"relay subject with another pin",
         gatewayPin,
         -1,
         {"[relay]", "certSubject=/CN=server", "certFingerprint=00:11"},
         false,
         false,
         false},
    };
    for (const Case &c : cases) {
        configure(c.config);
        // A new socket for each case, so ErrorNr and sslfail cannot stem from the one before.
        TorvixConnectorSocket fresh;
        QList<CertificateCheck> seen;
        fresh.Host = QStringLiteral("127.0.0.1");
        fresh.Port = gateway.port();
        fresh.CertStr = c.expected;
        fresh.manMVC = c.manMvc;
        fresh.certificateChecked = [&seen](const CertificateCheck &check) { seen << check; };
        EXPECT_EQ(fresh.ConnectSSL(), c.connects) << c.name;
        EXPECT_EQ(fresh.ErrorNr, c.connects ? 0 : 101) << c.name;
        EXPECT_EQ(fresh.sslfail, !c.connects) << c.name;
        // For the relay's subject the hook stays silent, because the configured pin alone decides.
        // The last case shows it: the stored fingerprint matches, yet the connection is refused.
        EXPECT_EQ(!seen.isEmpty(), c.reported) << c.name;
        if (!seen.isEmpty()) {
            EXPECT_EQ(seen[0].certificateId, gatewayId) << c.name;
            EXPECT_EQ(seen[0].adoptFingerprint, c.adopt) << c.name;
            // Follows from the stored fingerprint alone: it is set whenever none is stored, even
            // if the connection is refused.
            EXPECT_EQ(seen[0].fetchFingerprint, c.expected.isEmpty()) << c.name;
        }
    }
}

TEST_F(TorvixConnectorSocketTest, ReplyFaults)
{
    struct Case
    {
        const char *fault;
        int errorNr;
        // A refused reply keeps its status, so 302 stays readable next to error 110; without any
        // reply it is 0.
        int status;
    };
    const Case cases[] = {
        {"status 302", 110, 302},
        {"server nginx/1.0", 105, 200},
        {"length 99999999", 104, 200}, // over the configured cap
        {"drop", 103, 0},
        {"silence", 103, 0},
    };
    // Keeps the silence case short, as it ends only by time-out.
    configure({shortAnswerTimeout()});
    for (const Case &c : cases) {
        gateway.send(QStringLiteral("clear"));
        command(QStringLiteral("fault ") + QString::fromLatin1(c.fault));
        TorvixConnectorSocket fresh;
        aim(fresh, gateway.port());
        // The connection itself succeeds in every case; the faults concern the reply to the post.
        ASSERT_TRUE(fresh.ConnectSSL()) << c.fault;
        EXPECT_FALSE(fresh.POST(QStringLiteral("/iphone/status"), 2, -1, nullptr)) << c.fault;
        EXPECT_EQ(fresh.ErrorNr, c.errorNr) << c.fault;
        EXPECT_EQ(fresh.FStatusCode, c.status) << c.fault;
    }
}

TEST_F(TorvixConnectorSocketTest, PersistentStartGivesTheGatewayVersion)
{
    aimAtGateway(gateway.port());
    ASSERT_TRUE(socket.ConnectPersistant()) << socket.ErrorNr;
    // From here on replies are not read by POST, so the check after the post looks at what the
    // peer received.
    EXPECT_TRUE(socket.FPersistant);
    EXPECT_EQ(socket.firmwareversion, 2010005);
    // In persistent mode a post only writes.
    EXPECT_TRUE(postStatusRequest());
    EXPECT_TRUE(gateway.waitForLine(QStringLiteral("REQUEST /iphone/status")));
}

TEST_F(TorvixConnectorSocketTest, WrongCredentialsRefuseThePersistentStart)
{
    aimAtGateway(gateway.port());
    socket.FxPassword = QStringLiteral("wrong");
    EXPECT_FALSE(socket.ConnectPersistant());
    // The same number as for the 302 reply above.
    EXPECT_EQ(socket.ErrorNr, 110);
}

TEST_F(TorvixConnectorSocketTest, CloseFromAnotherThreadWakesABlockedRead)
{
    // Far longer than the 10 s allowed below, so a read that ends in time was woken by the close
    // and not by its time-out.
    configure({QStringLiteral("replyTimeoutMs=20000")});
    aimAtGateway(gateway.port());
    ASSERT_TRUE(socket.ConnectSSL());
    command(QStringLiteral("fault silence"));
    bool posted = true;
    // Atomic, because this thread reads it while the owner runs. The plain bool posted is read
    // only after the join.
    std::atomic<int> ownerId = 0;
    std::thread owner([&] {
        ownerId = currentThreadId();
        posted = postStatusRequest();
    });
    ASSERT_TRUE(gateway.waitForLine(QStringLiteral("REQUEST /iphone/status")));
    // Closing before the owner blocks would not test the wake-up, so this waits until it does.
    EXPECT_TRUE(waitForBlockedThread(ownerId)) << "waits for the answer";
    QElapsedTimer sinceClose;
    sinceClose.start();
    socket.CloseCon();
    owner.join();
    EXPECT_FALSE(posted);
    EXPECT_LT(sinceClose.elapsed(), 10000) << "not after the 20 s reply time-out";
    // The close is final: a later post or read fails and leaves the buffer empty.
    EXPECT_FALSE(socket.POST(QStringLiteral("/iphone/status"), 2, -1, nullptr));
    QByteArray bytes;
    EXPECT_FALSE(socket.readArrived(bytes, 0));
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(TorvixConnectorSocketTest, RelayReplies)
{
    struct Case
    {
        const char *mode;
        int deviceNumber; // the relay expects 7
        bool connects;
        int errorNr;
    };
    // The digits after ec: become the error number, read as decimal, so 042 gives 42. Text that is
    // no number gives -2, just like a plain refusal. A device number the relay does not expect
    // ends in 403.
    const Case cases[] = {
        {"ok", 7, true, 0},       {"wa:2", 7, true, 0},     {"ec:042", 7, false, 42},
        {"ec:x1z", 7, false, -2}, {"refuse", 7, false, -2}, {"ok", 8, false, 403},
    };
    PeerProcess relay;
    ASSERT_TRUE(startRelay(relay, QStringLiteral("ok"), 7, 99));
    for (const Case &c : cases) {
        relay.send(QStringLiteral("mode ") + QString::fromLatin1(c.mode));
        // The relay must have taken over the mode before the next socket connects.
        ASSERT_TRUE(relay.waitForLine(QStringLiteral("MODE"))) << c.mode;
        TorvixConnectorSocket fresh;
        aim(fresh, relay.port());
        fresh.OCSdevID = c.deviceNumber;
        fresh.cliID = 99;
        EXPECT_EQ(fresh.ConnectOCS(relayHash, true), c.connects) << c.mode;
        if (c.connects) {
            // The version comes from the gateway behind the relay, so it proves that the
            // connection reached it.
            EXPECT_EQ(fresh.firmwareversion, 2010005) << c.mode;
        } else {
            EXPECT_EQ(fresh.ErrorNr, c.errorNr) << c.mode;
        }
    }
}
