#include "shell/InactivityWatch.h"

#include <QList>
#include <gtest/gtest.h>
#include <QList>

namespace {

using namespace std::chrono_literals;
using Clock = InactivityWatch::Clock;

TEST(InactivityWatchTest, TheIdleRule)
{
    struct Case
    {
        qint64 idleMs;
        bool wasActive;
        std::optional<int> returnTime;
        bool up;
    };
    const Case cases[] = {
        {120000, true, 120, false},
        {120001, true, 120, true},
        {120001, false, 120, true},
        {60001, true, std::nullopt, true},
        {60000, false, std::nullopt, false},
        // Without a return time only the background counts, after 30 s.
        {30001, false, 0, true},
        {30001, true, 0, false},
        {29999, false, 0, false},
        {999999, true, -5, false},
        {30001, false, -5, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.idleMs << " " << c.wasActive << " " << c.returnTime.value_or(-99));
        EXPECT_EQ(idleTimeUp(c.idleMs, c.wasActive, c.returnTime), c.up);
    }
}

// Checks every five seconds from t0 on, as the window's timer does; the times the pages
// returned, in seconds after t0.
QList<int> returnsOver(InactivityWatch &watch, Clock::time_point t0, int seconds,
                       std::optional<int> returnTime, int backgroundFrom = -1)
{
    QList<int> returns;
    for (int s = 5; s <= seconds; s += 5) {
        const bool active = backgroundFrom < 0 || s < backgroundFrom;
        if (watch.check(t0 + std::chrono::seconds(s), active, returnTime))
            returns.append(s);
    }
    return returns;
}

TEST(InactivityWatchTest, ALeftClientReturnsOncePerReturnTime)
{
    const Clock::time_point t0{};
    InactivityWatch watch(t0);
    EXPECT_EQ(returnsOver(watch, t0, 400, 120), (QList<int>{125, 250, 375}));
}

TEST(InactivityWatchTest, ActivityRestartsTheClock)
{
    const Clock::time_point t0{};
    InactivityWatch watch(t0);
    EXPECT_FALSE(watch.check(t0 + 100s, true, 120));
    watch.userActive(t0 + 100s);
    EXPECT_FALSE(watch.check(t0 + 200s, true, 120));
    EXPECT_TRUE(watch.check(t0 + 225s, true, 120));
    EXPECT_EQ(watch.lastActivity(), t0 + 225s);
}

TEST(InactivityWatchTest, WithoutAReturnTimeOnlyTheBackgroundReturns)
{
    const Clock::time_point t0{};
    InactivityWatch active(t0);
    EXPECT_TRUE(returnsOver(active, t0, 600, 0).isEmpty());
    // Focus lost before the check at 100 s: that check restarts the clock, the first return
    // comes 30 to 35 s later and then every 35 s (the next check after 30 s).
    InactivityWatch background(t0);
    EXPECT_EQ(returnsOver(background, t0, 210, 0, 100), (QList<int>{135, 170, 205}));
}

TEST(InactivityWatchTest, WithoutAnAccountTheClockRunsButNothingReturns)
{
    const Clock::time_point t0{};
    InactivityWatch watch(t0);
    EXPECT_TRUE(returnsOver(watch, t0, 200, std::nullopt).isEmpty());
    EXPECT_EQ(watch.lastActivity(), t0 + 195s); // reset at 65, 130 and 195 s
}

} // namespace
