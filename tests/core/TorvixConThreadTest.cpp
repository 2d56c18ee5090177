/*
 * Runs TorvixConThread against a gateway peer process and checks the events that reach its
 * listener. A test configures a thread, starts it as a persistent connection or for a single
 * request, and tells the peer which fault to play. It then waits for the recorder to show the
 * expected event texts. Requests belong to the test and are filled in by the connection, so they
 * have to live until their response or failure is reported. A thread object goes away by itself
 * when its run ends, which the tests watch through a QPointer.
 */
#include "ConRecorder.h"
#include "support/GatewayPeers.h"

#include "core/OrvixConfig.h"
#include "core/TorvixConThread.h"
#include "core/TorvixRequest.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <memory>
#include <vector>

using namespace orvixtest;

namespace {

class TorvixConThreadTest : public GatewayPeerTest
{
protected:
    void TearDown() override
    {
        delete thread.data(); // a thread still running is stopped and joined
        // Checked after the thread is gone, when no further callback can come: the listener must
        // have been called on the main thread throughout.
        EXPECT_FALSE(recorder.offMainThread);
        // The gateway goes last, since a running thread still talks to it.
        GatewayPeerTest::TearDown();
    }
    // Configures a thread without starting it. The certificate string is the peer's own, so the
    // check passes unless a test changes it. The pointer to the previous thread is overwritten, so
    // that thread has to be gone before the next call.
    TorvixConThread *makeThread()
    {
        thread = new TorvixConThread;
        thread->Host = QStringLiteral("127.0.0.1");
        thread->Port = gateway.port();
        thread->Username = QStringLiteral("u");
        thread->Password = QStringLiteral("p");
        thread->SharedKey = QStringLiteral("k");
        thread->CertStr = gatewayHex;
        thread->Listener = &recorder;
        return thread;
    }
    // Returns after the connected event, so the faults a test sends next meet an established
    // connection and not its start.
    void connectPersistent()
    {
        makeThread()->startPersistant();
        ASSERT_TRUE(waitUntil([&] { return recorder.saw(QStringLiteral("connected")); }));
    }
    bool waitFor(const QString &event, int timeoutMs = 30000)
    {
        return waitUntil([&] { return recorder.saw(event); }, timeoutMs);
    }

    ConRecorder recorder;
    // Becomes null when the thread object is destroyed, which makes deleting it twice harmless and
    // the end of a run visible.
    QPointer<TorvixConThread> thread;
};

} // namespace

TEST_F(TorvixConThreadTest, ARunThroughTheRelayReadsTheAccountOnTheMainThreadOnly)
{
    makeThread()->useOCS = true;
    int asked = 0;
    bool offMainThread = false;
    // The account went away while the run started: no route, and the run ends.
    thread->relayRoute = mainThreadRelayRouteSource([&]() -> std::shared_ptr<TorvixSettings> {
        // Counts the calls: the account is read once for the run, and the missing route is not
        // asked for again.
        ++asked;
        // The |= keeps a single call on the wrong thread visible, however many correct ones
        // follow.
        offMainThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
        return nullptr;
    });
    thread->startPersistant();
    ASSERT_TRUE(waitFor(QStringLiteral("connect failed 111")));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(offMainThread);
}

TEST_F(TorvixConThreadTest, PollAnswersWithoutStatusLinesPassNothingOn)
{
    connectPersistent();
    for (int poll = 0; poll < 3; ++poll)
        ASSERT_TRUE(gateway.waitForLine(QStringLiteral("POLL")));
    // Events arrive in order: once this line is in, every earlier answer was handled.
    gateway.send(QStringLiteral("status S 1/2/3 I 5"));
    ASSERT_TRUE(waitFor(QStringLiteral("status S 1/2/3 I 5\n")));
    // Compares whole event texts, as the status received above would otherwise match too. An empty
    // poll answer passed on would appear as this bare prefix.
    EXPECT_FALSE(recorder.saw(QStringLiteral("status ")));
}

// The blocks a connection reads are not logged, whether or not the listener takes its log
// lines: the log gets the connection's own lines only, and an idle connection's poll answers
// never wake the main thread.
TEST_F(TorvixConThreadTest, TheBlocksAConnectionReadsAreNotLogged)
{
    for (const bool logged : {true, false}) {
        SCOPED_TRACE(logged ? "logged" : "not logged");
        recorder.logLines.clear();
        makeThread()->logged = logged;
        thread->startPersistant();
        ASSERT_TRUE(waitFor(QStringLiteral("connected")));
        // Makes sure that at least one block with content has been read before the log is checked;
        // an empty log would prove little otherwise.
        gateway.send(QStringLiteral("status S 1/2/3 I 5"));
        ASSERT_TRUE(waitFor(QStringLiteral("status S 1/2/3 I 5\n")));
        EXPECT_TRUE(recorder.logLines.isEmpty())
            << recorder.logLines.join(QLatin1Char('|')).toStdString();
        // The thread has to end before makeThread overwrites the pointer, and the events are
        // cleared after that, so the next pass cannot be satisfied by those of this one.
        delete thread.data();
        recorder.events.clear();
    }
}

TEST_F(TorvixConThreadTest, PersistentConnectionPollsStatusAndPostsRequests)
{
    connectPersistent();
    // The version is known by the time the connected event arrives.
    EXPECT_EQ(GatewayVersion, 2010005);
    gateway.send(QStringLiteral("status S 1/2/3 I 5"));
    EXPECT_TRUE(waitFor(QStringLiteral("status S 1/2/3 I 5\n")));

    auto request = gatewayRequest(QStringLiteral("/iphone/send"), {"md5=x", "group=1/2/3"});
    // Hands over a bare pointer; the test keeps the ownership and reads the results only after the
    // response event.
    ASSERT_TRUE(thread->addPost(request.get()));
    ASSERT_TRUE(waitFor(QStringLiteral("response /iphone/send")));
    EXPECT_EQ(request->statusCode, 200);
    EXPECT_EQ(request->contentType, 1);
    // The peer echoes the path and the parameters, joined by bars, which ties the reply to this
    // very request.
    EXPECT_EQ(request->requestResultString, "echo /iphone/send|md5=x|group=1/2/3");
    EXPECT_FALSE(request->simuPlayback);
    EXPECT_FALSE(recorder.saw(QStringLiteral("disconnected")));
}

TEST_F(TorvixConThreadTest, SectionSignSplitAcrossReadsIsFramed)
{
    connectPersistent();
    // In UTF-8 the section sign takes two bytes, so a read can end between them. The first byte
    // has to be kept until the second arrives, or the end of the block would be missed.
    command(QStringLiteral("fault split"));
    gateway.send(QStringLiteral("status S a I 1"));
    EXPECT_TRUE(waitFor(QStringLiteral("status S a I 1\n")));

    // The same split is now applied to the reply of a request, combined with a fault that shows up
    // in simuPlayback.
    command(QStringLiteral("fault split"));
    command(QStringLiteral("fault simu"));
    auto request = gatewayRequest(QStringLiteral("/iphone/status"));
    ASSERT_TRUE(thread->addPost(request.get()));
    ASSERT_TRUE(waitFor(QStringLiteral("response /iphone/status")));
    EXPECT_EQ(request->requestResultString, "echo /iphone/status|");
    EXPECT_TRUE(request->simuPlayback);
}

TEST_F(TorvixConThreadTest, PollAnswerIsNeverTakenForAReply)
{
    connectPersistent();
    // The poll's answer comes late; a request queued meanwhile waits for it.
    command(QStringLiteral("fault delay 400"));
    gateway.send(QStringLiteral("status S late I 1"));
    ASSERT_TRUE(gateway.waitForLine(QStringLiteral("POLL")));
    auto request = gatewayRequest(QStringLiteral("/iphone/send"), {"v=1"});
    ASSERT_TRUE(thread->addPost(request.get()));
    ASSERT_TRUE(waitFor(QStringLiteral("response /iphone/send")));
    // If the late poll answer were taken for the reply, the status text would stand here and each
    // later answer would be off by one.
    EXPECT_EQ(request->requestResultString, "echo /iphone/send|v=1");
    EXPECT_TRUE(recorder.saw(QStringLiteral("status S late I 1\n")));
    EXPECT_FALSE(recorder.saw(QStringLiteral("disconnected")));
}

// A long queue of requests that the gateway answers slowly (a large page's value refresh)
// does not hold the status back until the queue is through: the polls go on between them.
TEST_F(TorvixConThreadTest, StatusIsPolledForWhileRequestsQueueUp)
{
    connectPersistent();
    // With 60 ms for each answer, 40 requests take at least 2.4 s, long enough for polls to fall
    // in between.
    command(QStringLiteral("fault delay 60"));
    command(QStringLiteral("status S pushed I 1"));
    constexpr int queued = 40;
    // Holds pointers, so the requests stay at their addresses while the vector grows and the
    // thread uses them.
    std::vector<std::unique_ptr<TorvixRequest>> requests;
    for (int n = 0; n < queued; ++n) {
        requests.push_back(gatewayRequest(QStringLiteral("/iphone/mstatus")));
        ASSERT_TRUE(thread->addPost(requests.back().get()));
    }
    ASSERT_TRUE(waitFor(QStringLiteral("status S pushed I 1\n"), 20000));
    const qsizetype statusAt = recorder.events.indexOf(QStringLiteral("status S pushed I 1\n"));
    // Counts the responses recorded before the status. Fewer than 20 of the 40 means the status
    // did not wait for the queue to empty.
    EXPECT_LT(recorder.events.mid(0, statusAt).count(QStringLiteral("response /iphone/mstatus")),
              queued / 2);
    // The polls in between must not cost a request its answer: all 40 have to be reported.
    ASSERT_TRUE(waitUntil(
        [&] { return recorder.events.count(QStringLiteral("response /iphone/mstatus")) == queued; },
        20000));
}

TEST_F(TorvixConThreadTest, DroppedConnectionFailsTheRequestsItHeld)
{
    connectPersistent();
    command(QStringLiteral("fault drop"));
    auto first = gatewayRequest(QStringLiteral("/first"));
    auto second = gatewayRequest(QStringLiteral("/second"));
    ASSERT_TRUE(thread->addPost(first.get()));
    ASSERT_TRUE(thread->addPost(second.get()));
    // Once the thread is gone the list of events is complete and can be compared exactly.
    ASSERT_TRUE(waitUntil([&] { return thread.isNull(); }));
    // The lost connection is reported first, then each request it held, in the order they were
    // queued and with the same code.
    EXPECT_EQ(recorder.events.mid(recorder.events.indexOf(QStringLiteral("disconnected"))),
              (QStringList{"disconnected", "failed /first 102", "failed /second 102"}));
    EXPECT_TRUE(first->requestResultString.isEmpty());
}

TEST_F(TorvixConThreadTest, SilentGatewayEndsTheConnection)
{
    // Set before the connection is made, so that it works with the short time-out.
    configure({shortAnswerTimeout()});
    connectPersistent();
    command(QStringLiteral("fault silence"));
    auto request = gatewayRequest(QStringLiteral("/iphone/send"));
    ASSERT_TRUE(thread->addPost(request.get()));
    // Waits 5 s and not the usual 30, so the test also fails if the short time-out is not applied.
    ASSERT_TRUE(waitFor(QStringLiteral("failed /iphone/send 102"), 5000));
    EXPECT_TRUE(recorder.saw(QStringLiteral("disconnected")));
}

TEST_F(TorvixConThreadTest, OversizedBlockEndsTheConnection)
{
    connectPersistent();
    // 150000 characters exceed what the connection accepts as one block, so it gives up instead of
    // buffering on.
    gateway.send(QStringLiteral("status ") + QString(150000, QLatin1Char('x')));
    EXPECT_TRUE(waitFor(QStringLiteral("disconnected")));
}

TEST_F(TorvixConThreadTest, ClosedRunReportsNothing)
{
    connectPersistent();
    const qsizetype before = recorder.events.size();
    thread->CloseCon();
    ASSERT_TRUE(waitUntil([&] { return thread.isNull(); }));
    // A run closed from this side ends silently, without even the disconnected event that a
    // dropped connection gives.
    EXPECT_EQ(recorder.events.size(), before);
    EXPECT_FALSE(thread ? thread->addPost(nullptr) : false);
}

TEST_F(TorvixConThreadTest, SingleRequests)
{
    struct Case
    {
        const char *name;
        QString fault;
        QString path;
        QString certificate; // empty: the peer's own
        QStringList events;
        int status; // of the request
    };
    const Case cases[] = {
        {"text reply", "", "/iphone/status", "", {"connected", "response /iphone/status"}, 200},
        {"binary reply", "", "/image.bin", "", {"connected", "response /image.bin"}, 200},
        // The connector copies the thread's status into a failed request.
        {"status 302",
         "fault status 302",
         "/iphone/status",
         "",
         {"connected", "failed /iphone/status 110"},
         0},
        {"wrong server",
         "fault server other",
         "/iphone/status",
         "",
         {"connected", "failed /iphone/status 105"},
         0},
        {"other certificate",
         "",
         "/iphone/status",
         otherHex,
         {"certificate checked", "certificate failed", "failed /iphone/status 101"},
         0},
    };
    for (const Case &c : cases) {
        // Removes the fault of the previous case, so each case meets only its own.
        gateway.send(QStringLiteral("clear"));
        if (!c.fault.isEmpty())
            command(c.fault);
        recorder.events.clear();
        auto request = gatewayRequest(c.path);
        TorvixConThread *single = makeThread();
        if (!c.certificate.isEmpty())
            single->CertStr = c.certificate;
        single->doPost(request.get());
        // A single request needs no CloseCon: the run ends by itself after the reply or the
        // failure, and its events are then complete.
        ASSERT_TRUE(waitUntil([&] { return thread.isNull(); })) << c.name;
        // The check event is taken out of both lists, so the cases compare only the events around
        // it and their order.
        recorder.events.removeAll(QStringLiteral("certificate checked"));
        QStringList expected = c.events;
        expected.removeAll(QStringLiteral("certificate checked"));
        EXPECT_EQ(recorder.events, expected) << c.name;
        EXPECT_EQ(request->statusCode, c.status) << c.name;
        if (c.path.endsWith(QLatin1String(".bin"))) {
            EXPECT_EQ(request->requestData.size(), 256) << c.name;
        }
    }
}

TEST_F(TorvixConThreadTest, CertificateCheckIsHandedToTheMainThread)
{
    const int code =
        certificateId(gatewayHex, OrvixConfig::get().certIdWeights, OrvixConfig::get().certIdMask);
    TorvixConThread *persistent = makeThread();
    // Without a stored fingerprint the code in manMVC has to decide. It is computed from the
    // peer's certificate with the configured weights and mask, so it matches.
    persistent->CertStr.clear();
    persistent->manMVC = code;
    persistent->startPersistant();
    ASSERT_TRUE(waitFor(QStringLiteral("connected")));
    ASSERT_EQ(recorder.checks.size(), 1);
    // The thread only reports that the fingerprint is to be adopted, and hands over the hex text
    // and the code with it.
    EXPECT_TRUE(recorder.checks[0].adoptFingerprint);
    EXPECT_TRUE(recorder.checks[0].fetchFingerprint);
    EXPECT_EQ(recorder.checks[0].hex, gatewayHex);
    EXPECT_EQ(recorder.checks[0].certificateId, code);
}
