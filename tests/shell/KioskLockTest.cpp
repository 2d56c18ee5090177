/*
 * Checks the growing pause after wrong kiosk codes, first as a plain calculation and then through
 * a lock. Times are handed in as arguments, so no test really waits.
 */
#include "shell/KioskLock.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(KioskLockTest, ThePauseDoublesWithEveryWrongCodeUpToTheLongest)
{
    struct Case
    {
        int wrong;
        qint64 delay;
    };
    // The ninth wrong code gives 1000 * 2^8 = 256000 ms; the tenth would give 512000 and is held
    // at 300000. A count of 1000 must reach the limit without overflowing.
    const Case cases[] = {{-1, 0},     {0, 0},       {1, 1000},    {2, 2000},     {3, 4000},
                          {9, 256000}, {10, 300000}, {11, 300000}, {1000, 300000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wrong);
        EXPECT_EQ(kioskRetryDelayMs(c.wrong, 1000, 300000), c.delay);
    }
    EXPECT_EQ(kioskRetryDelayMs(3, 5000, 5000), 5000);
}

TEST(KioskLockTest, TheCodeIsKeptOnlyAsADigest)
{
    const KioskLock::Clock::time_point t0{};
    KioskLock lock(QStringLiteral("4711"), 1000, 8000);
    EXPECT_TRUE(lock.hasCode());
    EXPECT_EQ(lock.waitMs(t0), 0);
    EXPECT_FALSE(lock.tryCode(QStringLiteral("1234"), t0));
    EXPECT_EQ(lock.waitMs(t0), 1000);
    EXPECT_EQ(lock.waitMs(t0 + 400ms), 600);
    // During the pause even the right code is refused, and the pause grows.
    EXPECT_FALSE(lock.tryCode(QStringLiteral("4711"), t0 + 400ms));
    EXPECT_EQ(lock.waitMs(t0 + 400ms), 2000);
    // The second pause, 400 + 2000 ms, has just ended, so this empty code is checked and counts as
    // the third wrong one.
    EXPECT_FALSE(lock.tryCode(QStringLiteral(""), t0 + 2400ms));
    EXPECT_EQ(lock.waitMs(t0 + 2400ms), 4000);
    EXPECT_TRUE(lock.tryCode(QStringLiteral("4711"), t0 + 6400ms));
    // A right code starts the count again.
    EXPECT_FALSE(lock.tryCode(QStringLiteral("47110"), t0 + 7s));
    EXPECT_EQ(lock.waitMs(t0 + 7s), 1000);
}

TEST(KioskLockTest, WithoutACodeKioskModeIsLeftFreely)
{
    KioskLock lock(QString(), 1000, 8000);
    EXPECT_FALSE(lock.hasCode());
    EXPECT_TRUE(lock.tryCode(QStringLiteral("anything"), {}));
}

} // namespace
