/*
 * Checks that timers and animations follow the test clock instead of real time: advance() moves
 * the clock and runs what comes due on the way before it returns. The fixture's callbacks append a
 * name and the elapsed milliseconds to one list, which therefore shows both order and moment. The
 * lifetime test does without the fixture, because its clock has to die before its timer.
 */
#include "core/ProgramClock.h"

#include "support/TestClock.h"

#include <QStringList>
#include <QVariantAnimation>
#include <gtest/gtest.h>
#include <memory>

namespace {

using orvixtest::TestClock;

// What fired, and at which millisecond of the test clock.
class ProgramClockTest : public ::testing::Test
{
protected:
    // The timer is owned by owner and handed back without being started, so the test decides the
    // order of the starts.
    ClockTimer *timer(const QString &name, int ms, bool singleShot)
    {
        auto *made = new ClockTimer(&owner);
        made->setSingleShot(singleShot);
        made->setInterval(ms);
        QObject::connect(made, &ClockTimer::timeout, [this, name] { fire(name); });
        return made;
    }
    void fire(const QString &name)
    {
        fired << QStringLiteral("%1@%2").arg(name).arg(clock.steadyMs() - startMs);
    }

    TestClock clock{QDateTime(QDate(2026, 3, 1), QTime(12, 0))};
    // Members are initialised in the order they are declared, so clock must stay above this line.
    // Being destroyed in reverse, owner and its timers also go before clock.
    const qint64 startMs = clock.steadyMs();
    QObject owner;
    QStringList fired;
};

TEST_F(ProgramClockTest, TimersFireInTheOrderTheyComeDueAndOnlyWhenTheClockIsMoved)
{
    timer("late", 300, true)->start();
    timer("first", 100, true)->start();
    timer("second", 100, true)->start();
    timer("every250", 250, false)->start();
    ClockTimer::singleShot(120, &owner, [this] { fire("call"); });
    EXPECT_TRUE(fired.isEmpty());

    clock.advance(99);
    EXPECT_TRUE(fired.isEmpty());
    // The clock now stands at 99 + 501 = 600 ms: every250 has fired at 250 and 500, and its next
    // turn at 750 lies beyond. Of the two timers due at 100, the one started first fires first.
    clock.advance(501);
    EXPECT_EQ(fired, QStringList({"first@100", "second@100", "call@120", "every250@250", "late@300",
                                  "every250@500"}));
    EXPECT_EQ(clock.now(), QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0, 600)));
}

TEST_F(ProgramClockTest, StoppedRestartedAndOrphanedTimers)
{
    ClockTimer *stopped = timer("stopped", 50, true);
    stopped->start();
    stopped->stop();
    EXPECT_FALSE(stopped->isActive());

    ClockTimer *restarted = timer("restarted", 100, true);
    restarted->start();
    clock.advance(80);
    restarted->start(); // due 100 ms from now again
    EXPECT_TRUE(restarted->isActive());

    auto *gone = new QObject;
    ClockTimer::singleShot(10, gone, [this] { fire("gone"); });
    // The context object dies before the 10 ms are over, which cancels the call, so "gone" must
    // not show up in the list below.
    delete gone;

    // A timer that starts another at once and posts work: both run in the same move.
    ClockTimer *chain = timer("chain", 30, true);
    QObject::connect(chain, &ClockTimer::timeout, [this] {
        QMetaObject::invokeMethod(
            &owner, [this] { fire("posted"); }, Qt::QueuedConnection);
        ClockTimer::singleShot(0, &owner, [this] { fire("next"); });
    });
    chain->start();

    // This move starts at 80 ms: chain comes due at 110, the work it creates still runs at 110,
    // and restarted follows at 80 + 100 = 180.
    clock.advance(200);
    EXPECT_EQ(fired, QStringList({"chain@110", "posted@110", "next@110", "restarted@180"}));
    EXPECT_FALSE(restarted->isActive()) << "a single shot is over once it fired";
}

TEST_F(ProgramClockTest, AnimationsRunOnTheClockToo)
{
    QVariantAnimation fade;
    fade.setStartValue(0);
    fade.setEndValue(100);
    fade.setDuration(200);
    fade.start();
    clock.advance(100);
    EXPECT_EQ(fade.state(), QAbstractAnimation::Running);
    // The tolerance of 10 equals 20 ms of the fade, which leaves room for the step between two
    // updates.
    EXPECT_NEAR(fade.currentValue().toInt(), 50, 10);
    clock.advance(100);
    EXPECT_EQ(fade.state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(fade.currentValue().toInt(), 100);
}

TEST(ProgramClockLifetimeTest, ATimerOutlivesTheTestClockThatRanIt)
{
    auto left = std::make_unique<ClockTimer>();
    {
        TestClock clock;
        left->start(1000);
        EXPECT_TRUE(left->isActive());
    }
    // The system's clock runs again; stopping the orphan touches no freed clock.
    left->stop();
    left->start(60000);
    EXPECT_TRUE(left->isActive());
}

} // namespace
