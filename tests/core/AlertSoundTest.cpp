#include "core/AlertSound.h"
#include "core/AlertSoundPlayer.h"
#include "core/OrvixBase.h"
#include "support/WaitUntil.h"

#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

using orvixtest::waitUntil;

// What the fake outputs saw, shared with the sound thread. An output made while hang is set
// blocks in play until the gate opens (a sound system that never answers).
struct SoundRecord
{
    QMutex mutex;
    QList<QUrl> played;
    QList<Qt::HANDLE> threads; // where each sound was played and each output freed
    std::atomic<int> made{0};
    std::atomic<int> entered{0};
    std::atomic<bool> hang{false};
    QSemaphore gate;

    QList<QUrl> playedNow()
    {
        const QMutexLocker lock(&mutex);
        return played;
    }
};

class FakeOutput : public ISoundOutput
{
public:
    FakeOutput(std::shared_ptr<SoundRecord> record, bool hang)
        : m_record(std::move(record))
        , m_hang(hang)
    {}
    ~FakeOutput() override
    {
        const QMutexLocker lock(&m_record->mutex);
        m_record->threads.append(QThread::currentThreadId());
    }
    void play(const QUrl &source) override
    {
        ++m_record->entered;
        if (m_hang)
            m_record->gate.acquire();
        const QMutexLocker lock(&m_record->mutex);
        m_record->played.append(source);
        m_record->threads.append(QThread::currentThreadId());
    }

private:
    std::shared_ptr<SoundRecord> m_record;
    bool m_hang;
};

class AlertSoundPlayerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Hung outputs end, so that their threads do.
        record->gate.release(100);
    }
    SoundOutputMaker maker()
    {
        return [record = record] {
            ++record->made;
            return std::make_unique<FakeOutput>(record, record->hang.load());
        };
    }
    static QUrl sound(int n) { return QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(n)); }

    std::shared_ptr<SoundRecord> record = std::make_shared<SoundRecord>();
};

// A burst of alerts while the first sound is still being started (the media back end takes
// a second for each here, or never answers): the window goes on, and of the sounds that came
// meanwhile only the newest plays.
TEST_F(AlertSoundPlayerTest, BurstWhileASoundStartsPlaysOnlyTheNewestAfterIt)
{
    record->hang = true;
    AlertSoundPlayer player(maker(), 60000);
    player.play(sound(0));
    ASSERT_TRUE(waitUntil([this] { return record->entered == 1; }));
    for (int n = 1; n < 20; ++n)
        player.play(sound(n));
    bool windowAnswers = false;
    QTimer::singleShot(0, [&windowAnswers] { windowAnswers = true; });
    EXPECT_TRUE(waitUntil([&windowAnswers] { return windowAnswers; }));
    record->gate.release(2);
    ASSERT_TRUE(waitUntil([this] { return record->playedNow().size() == 2; }));
    EXPECT_EQ(record->playedNow(), QList<QUrl>({sound(0), sound(19)}));
    EXPECT_EQ(record->made, 1);
    EXPECT_EQ(player.playersGivenUp(), 0);
}

TEST_F(AlertSoundPlayerTest, SoundsPlayAndEndOffTheMainThread)
{
    {
        AlertSoundPlayer player(maker(), 60000);
        player.play(sound(1));
        ASSERT_TRUE(waitUntil([this] { return record->playedNow().size() == 1; }));
    }
    // The destructor waited for the thread, which freed the output there.
    const QMutexLocker lock(&record->mutex);
    ASSERT_EQ(record->threads.size(), 2);
    EXPECT_NE(record->threads[0], QThread::currentThreadId());
    EXPECT_EQ(record->threads[1], record->threads[0]);
    EXPECT_EQ(record->played.size(), 1);
}

// A player that never takes its sound is given up once its time is out; the next sound gets a
// new player, and after the last one given up the sounds stay off.
TEST_F(AlertSoundPlayerTest, PlayerThatDoesNotAnswerIsGivenUp)
{
    record->hang = true;
    AlertSoundPlayer player(maker(), 60000);
    auto *answerTime = player.findChild<QTimer *>();
    ASSERT_NE(answerTime, nullptr);
    for (int given = 1; given <= AlertSoundPlayer::maxPlayersGivenUp; ++given) {
        player.play(sound(given));
        ASSERT_TRUE(waitUntil([this, given] { return record->entered == given; }));
        EXPECT_EQ(player.playersGivenUp(), given - 1);
        answerTime->start(0); // the time is out
        ASSERT_TRUE(waitUntil([&player, given] { return player.playersGivenUp() == given; }));
    }
    player.play(sound(9));
    EXPECT_EQ(record->made, AlertSoundPlayer::maxPlayersGivenUp);
    EXPECT_FALSE(answerTime->isActive());
}

TEST_F(AlertSoundPlayerTest, PlayerThatDoesNotAnswerDoesNotHoldUpTheClose)
{
    record->hang = true;
    auto player = std::make_unique<AlertSoundPlayer>(maker(), 100);
    player->play(sound(1));
    player.reset();
    // Let go, a player that took its sound plays it and frees its output on its own thread.
    record->gate.release();
    EXPECT_TRUE(waitUntil([this] {
        const QMutexLocker lock(&record->mutex);
        return record->threads.size() == 2 * record->made;
    }));
}

// The real player of the media module, on a machine without an audio device: a burst of
// sounds leaves the window free, and the player ends with the window.
TEST(AlertSoundTest, BurstOfSoundsLeavesTheWindowFreeAndEndsWithIt)
{
    auto owner = std::make_unique<QObject>();
    baseState().mainWindow = owner.get();
    for (int n = 0; n < 20; ++n)
        PlayAlertSound(QStringLiteral("doorbell"));
    ASSERT_NE(owner->findChild<AlertSoundPlayer *>(), nullptr);
    bool windowAnswers = false;
    QTimer::singleShot(0, [&windowAnswers] { windowAnswers = true; });
    EXPECT_TRUE(waitUntil([&windowAnswers] { return windowAnswers; }));
    owner.reset();
}

} // namespace
