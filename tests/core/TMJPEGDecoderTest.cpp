/*
 * Runs TMJPEGDecoder against a local camera peer and checks the frames, failure codes and messages
 * it signals. The fixture starts the peer and loads short timings before any decoder exists, then
 * connects the decoder's three signals to one shared record. A test connects to a peer path whose
 * query selects a behaviour, waits until the record shows enough, and compares it with the
 * requests the peer logged. The relayed tests send the same traffic through a relay peer and check
 * that its refusals keep requests from the camera.
 */
#include "core/TMJPEGDecoder.h"
#include "core/MjpegStream.h"
#include "core/OrvixConfig.h"
#include "core/RelayRoute.h"
#include "core/WorkerThread.h"
#include "support/CameraPeer.h"
#include "support/RelayPeer.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

using orvixtest::CameraPeer;
using orvixtest::waitUntil;

namespace {

// What a decoder reported.
struct Seen
{
    // Only the size of a frame is kept. That is enough to tell the peer's pictures apart, as each
    // index has its own expected size.
    QList<QSize> frames;
    QList<int> failures;
    QStringList messages;

    // Compares the start of each message, so a message with a variable tail, such as the headers
    // of a reply, still matches.
    bool said(const QString &prefix) const
    {
        for (const QString &message : messages) {
            if (message.startsWith(prefix))
                return true;
        }
        return false;
    }
};

// Holds one decoder at a time together with its record. makeDecoder renews both, while the peer
// and its request log live for the whole test, so loops have to count requests from where the log
// stood before.
class DecoderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test waits for
        // frames from a peer that did not start.
        ASSERT_TRUE(peer.start()) << peer.errorText().toStdString();
        // Short pauses, so that retries and stalls show within a test.
        QFile ini(folder.file(QStringLiteral("orvix.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[camera]\npictureIntervalMs=100\nretryMinMs=100\nretryMaxMs=400\n"
                  "stallTimeoutMs=1000\n");
        // Closing writes out what QFile still buffers; without it the load on the next line could
        // read an incomplete file.
        ini.close();
        OrvixConfig::load(ini.fileName());
    }

    void TearDown() override
    {
        // The decoder must go first. Its handlers write to seen, which is declared later and would
        // therefore be destroyed earlier than the decoder if the members were left to their
        // destructors.
        decoder.reset();
        // Loads a path that nothing here writes, so that the short timings do not carry over to
        // later tests in the same process.
        OrvixConfig::load(folder.file(QStringLiteral("absent.ini")));
    }

    // Empties the record and replaces the previous decoder, so each loop pass counts its own
    // signals only. The handlers are in place before the caller can call Connect, so none of its
    // signals is missed. The returned reference is good until the next makeDecoder or
    // decoder.reset().
    TMJPEGDecoder &makeDecoder()
    {
        seen = {};
        decoder = std::make_unique<TMJPEGDecoder>();
        QObject::connect(decoder.get(), &TMJPEGDecoder::OnFrame,
                         [this](const QImage &frame) { seen.frames << frame.size(); });
        QObject::connect(decoder.get(), &TMJPEGDecoder::OnFailed,
                         [this](int code, const QString &text) {
                             seen.failures << code;
                             // Checks the text along with each code, in whatever test it occurs:
                             // code 5 has to come with "Decoder thread error: 5".
                             EXPECT_EQ(text, QStringLiteral("Decoder thread error: %1").arg(code));
                         });
        QObject::connect(decoder.get(), &TMJPEGDecoder::OnMessage,
                         [this](const QString &text) { seen.messages << text; });
        return *decoder;
    }

    // A new decoder connected to the peer's path.
    TMJPEGDecoder &start(const QString &path, const QString &user = {},
                         const QString &password = {})
    {
        TMJPEGDecoder &d = makeDecoder();
        // Set before Connect, because the very first request already carries the credentials. With
        // the default arguments both are empty.
        d.SetAuth(user, password);
        d.Connect(peer.url(path), false);
        return d;
    }

    // Counts from the last makeDecoder and returns as soon as the number is reached; more frames
    // may have arrived by then, so callers must not expect an exact count.
    bool waitForFrames(int count)
    {
        return waitUntil([&] { return seen.frames.size() >= count; });
    }
    bool waitForFailure()
    {
        return waitUntil([&] { return !seen.failures.isEmpty(); });
    }

    // Every frame is one of the stream's pictures, not the one in skipped.
    void expectStreamFrames(int skipped = -1)
    {
        // as_const keeps the range loop from detaching the shared list.
        for (const QSize &size : std::as_const(seen.frames)) {
            bool known = false;
            // A size passes if it belongs to some picture other than the skipped one. The default
            // of -1 equals no index, so all pictures are allowed; with 2, a frame of the size of
            // picture 2 fails the test.
            for (int i = 0; i < CameraPeer::frameCount; ++i)
                known = known || (size == CameraPeer::frameSize(i) && i != skipped);
            EXPECT_TRUE(known) << size.width() << "x" << size.height();
        }
    }

    orvixtest::ScratchFolder folder;
    CameraPeer peer;
    std::unique_ptr<TMJPEGDecoder> decoder;
    Seen seen;
};

} // namespace

TEST_F(DecoderTest, StreamDeliversItsPartsWhateverTheirHeaders)
{
    for (const char *query : {"", "?boundary=--cut-here--&caps=1"}) {
        SCOPED_TRACE(query);
        start(QStringLiteral("/stream") + QLatin1String(query));
        // Two full rounds, so the decoder has to keep finding part boundaries after the first
        // round of pictures.
        ASSERT_TRUE(waitForFrames(2 * CameraPeer::frameCount));
        expectStreamFrames();
        EXPECT_TRUE(seen.failures.isEmpty());
        EXPECT_TRUE(seen.said("Connected, sending request"));
        EXPECT_TRUE(seen.said("Code 200 OK"));
        EXPECT_TRUE(seen.said("Receiving frame"));
    }
    // One request for each of the two decoders: all frames came over a single connection, without
    // a reconnect in between.
    EXPECT_EQ(peer.requests().size(), 2);
}

TEST_F(DecoderTest, PartWithoutLengthGivesNoFrameAndTheStreamGoesOn)
{
    start(QStringLiteral("/stream?nolength=3")); // every third part: the third picture
    // One picture of each round is missing, so reaching this count takes more than two rounds and
    // the stream has to survive several such parts.
    ASSERT_TRUE(waitForFrames(2 * CameraPeer::frameCount));
    expectStreamFrames(2);
    EXPECT_TRUE(seen.failures.isEmpty());
}

TEST_F(DecoderTest, SinglePicturesComeAgainAfterTheirPause)
{
    for (const char *path : {"/snap.jpg", "/snap.png", "/snap.jpg?nolength=1"}) {
        SCOPED_TRACE(path);
        // The peer's log grows over the passes; mid(before) later picks out the requests of this
        // pass.
        const qsizetype before = peer.requests().size();
        TMJPEGDecoder &d = makeDecoder();
        // Differs on purpose from the 100 ms of the ini file. The gaps of at least 0.24 s checked
        // below show that the value set here wins; the 10 ms less leave room for timer tolerance.
        d.setRefreshInterval(250);
        d.Connect(peer.url(QString::fromLatin1(path)), false);
        ASSERT_TRUE(waitForFrames(3));
        for (const QSize &size : std::as_const(seen.frames))
            EXPECT_EQ(size, CameraPeer::snapSize);
        d.Disconnect();
        const QList<QJsonObject> requests = peer.requests().mid(before);
        // Three frames need three requests, but a fourth may already be under way, hence no exact
        // count.
        ASSERT_GE(requests.size(), 3);
        // A new connection for every picture, never sooner than the pause after the last one.
        for (qsizetype i = 1; i < requests.size(); ++i)
            EXPECT_GE(requests[i]["time"].toDouble() - requests[i - 1]["time"].toDouble(), 0.24);
        EXPECT_TRUE(seen.failures.isEmpty());
    }
}

TEST_F(DecoderTest, WebPageIsRefusedUntilDisconnected)
{
    TMJPEGDecoder &d = start(QStringLiteral("/page.html"));
    // Waits for messages and not for a failure, since a refused page is reported through OnMessage
    // alone; the last check of the test confirms that OnFailed stayed silent.
    ASSERT_TRUE(waitUntil([&] { return seen.messages.size() >= 4; }));
    EXPECT_TRUE(seen.said("Error: Invalid content type received from server: text/html"));
    EXPECT_TRUE(seen.said("Error: HTTP/1.1 200 OK\nContent-Type: text/html"));
    d.Connect(peer.url(QStringLiteral("/stream")), false); // ignored: the refusal stands
    d.Disconnect();
    d.Connect(peer.url(QStringLiteral("/stream")), false);
    ASSERT_TRUE(waitForFrames(1));
    const QList<QJsonObject> requests = peer.requests();
    // Exactly two: the Connect made before Disconnect sent nothing, and the decoder did not ask
    // for the page again by itself.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1]["path"].toString(), "/stream");
    EXPECT_TRUE(seen.failures.isEmpty());
}

// The first request carries Basic credentials in every case. A Digest challenge is answered by one
// second request, so a Digest login takes two. When the peer challenges that answer as well, the
// decoder reports a refusal even though the password is right.
TEST_F(DecoderTest, BasicAndDigestAuthentication)
{
    const QString user = QStringLiteral("viewer"), password = QStringLiteral("s3cret pass");
    struct Case
    {
        const char *path;
        QString user, password;
        int requests; // until frames or the refusal
        bool refused;
    } cases[] = {
        {"/stream?auth=basic", user, password, 1, false},
        {"/stream?auth=basic", user, QStringLiteral("wrong"), 1, true},
        {"/stream?auth=digest", user, password, 2, false},
        {"/stream?auth=digest", user, QStringLiteral("wrong"), 2, true},
        {"/stream?auth=digest-twice", user, password, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.password.toStdString());
        const qsizetype before = peer.requests().size();
        start(QString::fromLatin1(c.path), c.user, c.password);
        if (c.refused) {
            ASSERT_TRUE(waitForFailure());
            EXPECT_EQ(seen.failures, QList<int>{MjpegFailure::Credentials});
            EXPECT_TRUE(seen.frames.isEmpty());
        } else {
            ASSERT_TRUE(waitForFrames(1));
        }
        // Ends the decoder before the requests are counted, so that a retry after the refusal does
        // not add to them.
        decoder.reset();
        const QList<QJsonObject> requests = peer.requests().mid(before);
        ASSERT_EQ(requests.size(), c.requests);
        EXPECT_TRUE(requests[0]["authorization"].toString().startsWith("Basic "));
        if (c.requests == 2) {
            const QString answer = requests[1]["authorization"].toString();
            EXPECT_TRUE(answer.startsWith("Digest username=\"viewer\", realm=\"camera\""));
            // The client nonce changes from run to run, so only its form is checked: 32 upper-case
            // hex digits.
            EXPECT_TRUE(answer.contains(QRegularExpression("cnonce=\"[0-9A-F]{32}\"")));
        }
    }
}

// A refused login is reported each time and tried again after the growing pause of a failed
// connect (100, 200, then 400 ms here), not given up nor tried at once.
TEST_F(DecoderTest, ARefusedLoginIsTriedAgainAfterAGrowingPause)
{
    const qsizetype before = peer.requests().size();
    TMJPEGDecoder &d = start(QStringLiteral("/stream?auth=basic"), QStringLiteral("viewer"),
                             QStringLiteral("wrong"));
    // Four failures have three pauses between them, one for each step of the growth up to
    // retryMaxMs.
    ASSERT_TRUE(waitUntil([&] { return seen.failures.size() >= 4; }));
    // The decoder counts as connected during the pauses, in contrast to the stream faults tested
    // further down, which end the connection.
    EXPECT_TRUE(d.isConnected());
    EXPECT_TRUE(seen.frames.isEmpty());
    const QList<QJsonObject> logins = peer.requests().mid(before);
    ASSERT_GE(logins.size(), 4);
    // In seconds, like the peer's time stamps. With the tolerance of 5 ms, the second gap has to
    // be at least 0.195 s.
    const double pauses[] = {0.1, 0.2, 0.4};
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(logins[i + 1]["time"].toDouble() - logins[i]["time"].toDouble(),
                  pauses[i] - 0.005)
            << i;
    for (int code : std::as_const(seen.failures))
        EXPECT_EQ(code, MjpegFailure::Credentials);
}

TEST_F(DecoderTest, CredentialsInTheUrlReplaceTheGivenOnes)
{
    TMJPEGDecoder &d = makeDecoder();
    // These would be refused, so frames can arrive only if the credentials in the URL take their
    // place.
    d.SetAuth(QStringLiteral("other"), QStringLiteral("other"));
    d.Connect(QStringLiteral("http://viewer:s3cret pass@127.0.0.1:%1/snap.png?auth=digest")
                  .arg(peer.port()),
              false);
    ASSERT_TRUE(waitForFrames(2)); // the second picture answers the same challenge again
    EXPECT_TRUE(seen.failures.isEmpty());
}

TEST_F(DecoderTest, StreamFaultsStopItWithTheirCode)
{
    struct Case
    {
        const char *path;
        // A lower bound. The first case asks for none, so it does not depend on how many pictures
        // get through before the drop.
        int frames; // before the failure
        int failure;
    } cases[] = {
        {"/stream?frames=2&interval=0", 0, MjpegFailure::ConnectionGone}, // dropped mid-stream
        {"/drop", 0, MjpegFailure::ConnectionGone},
        {"/stream?stall=1", 1, MjpegFailure::Read},
        {"/hang", 0, MjpegFailure::Read},
        {"/stream?longline=1", 0, MjpegFailure::Read},
        {"/stream?garble=1", 0, MjpegFailure::Picture},
        // A peer cannot make us allocate what it announces.
        {"/stream?length=1000000000000", 0, MjpegFailure::Picture},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        TMJPEGDecoder &d = start(QString::fromLatin1(c.path));
        ASSERT_TRUE(waitForFailure());
        EXPECT_GE(seen.frames.size(), c.frames);
        // One failure and no more: a fault in the stream ends it, whereas a refused login is
        // reported again after each retry.
        EXPECT_EQ(seen.failures, QList<int>{c.failure});
        // The stream has stopped: a new Connect starts it again.
        EXPECT_FALSE(d.isConnected());
        d.Connect(peer.url(QStringLiteral("/stream")), false);
        ASSERT_TRUE(waitUntil([&] { return seen.frames.size() > c.frames; }));
    }
}

TEST_F(DecoderTest, DisconnectWhileStreamingReportsTheLostConnection)
{
    TMJPEGDecoder &d = start(QStringLiteral("/stream"));
    ASSERT_TRUE(waitForFrames(1));
    d.Disconnect();
    ASSERT_TRUE(waitForFailure());
    // Disconnect during a stream is not silent; it is reported once, with the same code as a
    // connection the peer dropped.
    EXPECT_EQ(seen.failures, QList<int>{MjpegFailure::ConnectionGone});
}

TEST_F(DecoderTest, FailedConnectIsTriedAgainAfterAPause)
{
    TMJPEGDecoder &d = makeDecoder();
    d.Connect(QStringLiteral("http://127.0.0.1:1/stream"), false); // nobody listens there
    // Three equal messages prove at least two retries. A failed connect shows up as a message only
    // and never reaches OnFailed, as checked below.
    ASSERT_TRUE(
        waitUntil([&] { return seen.messages.count("Error: Could not connect to server") >= 3; }));
    EXPECT_TRUE(d.isConnected());
    EXPECT_TRUE(seen.failures.isEmpty());
    // Ends the retries, after which the same decoder takes the new URL.
    d.Disconnect();
    d.Connect(peer.url(QStringLiteral("/stream")), false);
    ASSERT_TRUE(waitForFrames(1));
}

TEST_F(DecoderTest, DecoderMayGoAtAnyTime)
{
    // Inside its own frame handler, while the thread waits for the handler.
    TMJPEGDecoder &d = start(QStringLiteral("/stream"));
    // Qt calls handlers in the order they were connected, so the frame is recorded first and then
    // the sender is destroyed in the middle of its own signal. The reference d must not be used
    // after this.
    QObject::connect(&d, &TMJPEGDecoder::OnFrame, [this] { decoder.reset(); });
    ASSERT_TRUE(waitUntil([&] { return !decoder; }));
    // While its thread blocks in a read.
    start(QStringLiteral("/hang"));
    // The first request belongs to /stream, the second to /hang. Once the second is logged, the
    // thread has nothing left but to wait for an answer.
    ASSERT_TRUE(waitUntil([&] { return peer.requests().size() == 2; }));
    decoder.reset();
    WorkerThread::stopAll(); // its thread too has ended
    // Delivers whatever the threads left queued. None of it may reach a destroyed decoder or add a
    // failure.
    orvixtest::runPendingEvents();
    EXPECT_TRUE(seen.failures.isEmpty());
}

// The inherited TearDown runs before any member is destroyed, so the decoder has ended by the time
// the relay goes.
class RelayedDecoderTest : public DecoderTest
{
protected:
    // The second argument of Connect selects the relay. The URL still names the camera, not the
    // relay.
    void connectThroughRelay(const QString &path) { makeDecoder().Connect(peer.url(path), true); }

    orvixtest::RelayPeer relay;
};

TEST_F(RelayedDecoderTest, StreamThroughTheRelay)
{
    // Frames still arrive when the relay answers wa:2, whereas wa:31 in the next test counts as a
    // refusal.
    ASSERT_TRUE(relay.start(peer.port(), QStringLiteral("wa:2")));
    connectThroughRelay(QStringLiteral("/stream"));
    ASSERT_TRUE(waitForFrames(2));
    expectStreamFrames();
}

TEST_F(RelayedDecoderTest, RelayRefusalsStopTheStreamWithoutARequest)
{
    struct Case
    {
        const char *mode;
        int failure;
    } cases[] = {
        {"hash", MjpegFailure::RelayHashRefusal},
        {"ec:403", MjpegFailure::Relay},
        {"refuse", MjpegFailure::Relay},
        // Never joined: the request must not go to the relay itself.
        {"wa:31", MjpegFailure::Relay},
    };
    ASSERT_TRUE(relay.start(peer.port(), QStringLiteral("ok")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        relay.process.send(QStringLiteral("mode ") + QLatin1String(c.mode));
        // Waits until the relay confirms the new mode; otherwise the connection that follows could
        // still meet the previous one.
        ASSERT_TRUE(relay.process.waitForLine(QStringLiteral("MODE")));
        connectThroughRelay(QStringLiteral("/stream?auth=basic"));
        ASSERT_TRUE(waitForFailure());
        EXPECT_EQ(seen.failures, QList<int>{c.failure});
    }
    // Checked after all modes: neither the request nor its credentials got to the camera, and the
    // relay joined nobody.
    EXPECT_TRUE(peer.requests().isEmpty());
    EXPECT_FALSE(relay.process.sawLine(QStringLiteral("JOINED")));

    // Replaces the source of the route, so the failure arises before the relay is involved. It has
    // its own code, RelayHash, while a refusal by the relay gave RelayHashRefusal above.
    setCurrentRelayRouteSource(
        [](const std::atomic<bool> &) { return RelayRoute{98, {}, {}, 0, 0, 0}; });
    connectThroughRelay(QStringLiteral("/stream"));
    ASSERT_TRUE(waitForFailure());
    EXPECT_EQ(seen.failures, QList<int>{MjpegFailure::RelayHash});
}
