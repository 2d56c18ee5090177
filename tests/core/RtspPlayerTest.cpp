#include "core/RtspPlayer.h"
#include "core/CameraStreamPolicy.h"
#include "support/RtspPeer.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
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
        EXPECT_TRUE(waitUntil([&] { return seen.frames.size() >= 5; }, 15000));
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
    EXPECT_TRUE(waitUntil([&] { return !seen.frames.isEmpty(); }, 15000));

    RtspPlayer refused;
    Seen refusal(refused);
    refused.play(VideoSource{.url = peer.url(QStringLiteral("viewer:wrong"))});
    ASSERT_TRUE(waitUntil([&] { return !refusal.ended.isEmpty(); }, 15000));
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

    // The media module loads with the first player; the clock is for the time-out alone.
    ASSERT_NE(mediaModule(), nullptr);
    RtspPlayer player;
    Seen seen(player);
    QElapsedTimer clock;
    clock.start();
    player.play(VideoSource{.url = url, .timeoutMs = 500});
    ASSERT_TRUE(waitUntil([&] { return !seen.ended.isEmpty(); }, 5000));
    EXPECT_LT(clock.elapsed(), 4000);

    RtspPlayer stopped;
    Seen quiet(stopped);
    stopped.play(VideoSource{.url = url, .timeoutMs = 60000});
    ASSERT_TRUE(waitUntil([&] { return held.size() >= 2; }));
    clock.restart();
    stopped.stop();
    EXPECT_LT(clock.elapsed(), 200);
    runPendingEvents();
    EXPECT_TRUE(quiet.ended.isEmpty());
}

TEST(RtspPlayerMovieTest, ADemoMoviePlaysAtItsOwnPace)
{
    QFile file(demoMovieFile(2));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    RtspPlayer player;
    Seen seen(player);
    // Timed from the start: a busy test thread may take the pictures late and several at
    // once, never early.
    QElapsedTimer sinceStart;
    sinceStart.start();
    player.play(VideoSource{.movie = file.readAll(), .loop = true});
    ASSERT_TRUE(waitUntil([&] { return !seen.frames.isEmpty(); }));
    EXPECT_EQ(seen.frames.first(), QSize(640, 360));
    // Ten pictures a second, not as fast as they decode: five after the first take half a
    // second.
    ASSERT_TRUE(waitUntil([&] { return seen.frames.size() >= 6; }));
    EXPECT_GE(sinceStart.elapsed(), 450);
    EXPECT_TRUE(seen.ended.isEmpty());
}

} // namespace
