#include "core/RtspPlayer.h"
#include "core/CameraStreamPolicy.h"
#include "core/ProgramClock.h"
#include "support/RtspPeer.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

// What a player showed.
struct Seen
{
    QList<QSize> frames;
    QStringList ended;

    explicit Seen(RtspPlayer &player)
    {
        QObject::connect(&player, &RtspPlayer::frameReady, &player,
                         [this](const QImage &picture) { frames << picture.size(); });
        QObject::connect(&player, &RtspPlayer::ended, &player,
                         [this](const QString &text) { ended << text; });
    }
};

class RtspPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(peer.start()) << peer.errorText().toStdString(); }
    RtspPeer peer;
};

TEST_F(RtspPlayerTest, PlaysTheLiveStreamOverTcpAndUdp)
{
    for (const bool tcp : {true, false}) {
        SCOPED_TRACE(tcp ? "TCP" : "UDP");
        RtspPlayer player;
        Seen seen(player);
        player.play(VideoSource{.url = peer.url(), .tcp = tcp});
        EXPECT_TRUE(waitUntil([&] { return seen.frames.size() >= 5; }));
        ASSERT_FALSE(seen.frames.isEmpty());
        EXPECT_EQ(seen.frames.first(), QSize(640, 480));
        EXPECT_TRUE(seen.ended.isEmpty());
        player.stop();
        EXPECT_FALSE(player.isPlaying());
    }
}

TEST(RtspPlayerAuthTest, DigestCredentialsOpenTheStreamAndWrongOnesEndIt)
{
    RtspPeer peer;
    ASSERT_TRUE(peer.start({QStringLiteral("--auth"), QStringLiteral("digest")}));
    RtspPlayer player;
    Seen seen(player);
    player.play(VideoSource{.url = rtspUrlWithCredentials(peer.url(), QStringLiteral("viewer"),
                                                          QStringLiteral("s3cret pass"))});
    EXPECT_TRUE(waitUntil([&] { return !seen.frames.isEmpty(); }));

    RtspPlayer refused;
    Seen refusal(refused);
    refused.play(VideoSource{.url = peer.url(QStringLiteral("viewer:wrong"))});
    ASSERT_TRUE(waitUntil([&] { return !refusal.ended.isEmpty(); }));
    EXPECT_TRUE(refusal.ended.first().contains(QLatin1String("401")))
        << refusal.ended.first().toStdString();
    EXPECT_FALSE(refusal.ended.first().contains(QLatin1String("wrong")));
    EXPECT_TRUE(refusal.frames.isEmpty());
    EXPECT_FALSE(refused.isPlaying());
}

TEST(RtspPlayerSilenceTest, ASilentSourceEndsAfterTheTimeOutAndAStopIsPrompt)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        while (QTcpSocket *socket = silent.nextPendingConnection())
            held << socket;
    });
    const QString url = QStringLiteral("rtsp://127.0.0.1:%1/cam").arg(silent.serverPort());

    // The media module loads with the first player. The bounds are far above the times
    // meant and far below the other time-outs, so that only a fault reaches them.
    ASSERT_NE(mediaModule(), nullptr);
    RtspPlayer player;
    Seen seen(player);
    player.play(VideoSource{.url = url, .timeoutMs = 500});
    // Well before the usual 10 s of silence.
    ASSERT_TRUE(waitUntil([&] { return !seen.ended.isEmpty(); }, 8000));

    RtspPlayer stopped;
    Seen quiet(stopped);
    stopped.play(VideoSource{.url = url, .timeoutMs = 60000});
    ASSERT_TRUE(waitUntil([&] { return held.size() >= 2; }));
    QElapsedTimer clock;
    clock.start();
    stopped.stop();
    EXPECT_LT(clock.elapsed(), 5000) << "not after the source's 60 s of silence";
    runPendingEvents();
    EXPECT_TRUE(quiet.ended.isEmpty());
}

// The media module as a player's thread meets it, with the waits noted instead of slept:
// the movie's pace, read from the moments its pictures are held back until.
class PaceRecorder : public IVideoSink
{
public:
    explicit PaceRecorder(int pictures)
        : m_pictures(pictures)
    {}

    QList<double> dueSeconds; // of each picture handed, after the movie's start
    QList<QSize> sizes;

    bool stopped() const override { return sizes.size() >= m_pictures; }
    bool interrupted() const override { return stopped(); }
    void touch() override {}
    void hand(QImage &&picture) override
    {
        dueSeconds << m_waitedFor;
        sizes << picture.size();
    }
    void startClock() override { m_waitedFor = 0; }
    bool waitFor(double seconds) override
    {
        m_waitedFor = seconds;
        return true;
    }

private:
    int m_pictures;
    double m_waitedFor = -1;
};

TEST(RtspPlayerMovieTest, ADemoMoviePlaysAtItsOwnPace)
{
    QFile file(demoMovieFile(2));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray movie = file.readAll();
    IMediaModule *module = mediaModule();
    ASSERT_NE(module, nullptr);
    PaceRecorder pace(6);
    module->playVideo(VideoSource{.movie = movie, .loop = true}, pace);
    // Ten pictures a second, each held back until its moment, not as fast as they decode.
    ASSERT_GE(pace.dueSeconds.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(pace.dueSeconds[i], i * 0.1, 0.001) << i;
    EXPECT_EQ(pace.sizes.first(), QSize(640, 360));

    RtspPlayer player;
    Seen seen(player);
    player.play(VideoSource{.movie = movie, .loop = true});
    ASSERT_TRUE(waitUntil([&] { return seen.frames.size() >= 6; }));
    EXPECT_EQ(seen.frames.first(), QSize(640, 360));
    EXPECT_TRUE(seen.ended.isEmpty());
}

// A module that asks the player's thread to wait for a picture and notes how long it slept,
// on that thread, so that a busy main thread does not count.
class WaitingModule : public IMediaModule
{
public:
    std::atomic<qint64> sleptMs = -1;

    QString playVideo(const VideoSource &, IVideoSink &sink) override
    {
        sink.startClock();
        const qint64 start = realSteadyMs();
        if (sink.waitFor(0.3))
            sleptMs = realSteadyMs() - start;
        return QStringLiteral("done");
    }
    std::unique_ptr<ISoundOutput> makeSoundOutput() override { return nullptr; }
};

TEST(RtspPlayerMovieTest, ThePlayersThreadHoldsAPictureBackUntilItsMoment)
{
    WaitingModule module;
    auto slot = std::make_shared<VideoFrameSlot>();
    VideoPlayerThread thread(VideoSource{.movie = "x"}, slot, &module);
    thread.start();
    ASSERT_TRUE(thread.wait(QDeadlineTimer(60000)));
    EXPECT_GE(module.sleptMs, 300);
}

} // namespace
