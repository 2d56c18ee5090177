#include "core/PersistentPacing.h"

#include <gtest/gtest.h>

using Action = PersistentPacing::Action;
using Kind = PersistentPacing::BlockKind;

TEST(PersistentPacingTest, WaitsForReadinessBeforePosting)
{
    PersistentPacing pacing(0);
    EXPECT_EQ(pacing.next(500, true), Action::Wait);
    EXPECT_EQ(pacing.blockArrived("", 510), Kind::Stray);
    EXPECT_EQ(pacing.next(520, true), Action::Wait);
    pacing.readySignalled(530);
    EXPECT_EQ(pacing.next(540, true), Action::Post);
    EXPECT_EQ(pacing.next(900, true), Action::Wait) << "one request at a time";
    EXPECT_EQ(pacing.blockArrived("HTTP/1.1 200 OK", 950), Kind::Reply);
    EXPECT_EQ(pacing.next(960, true), Action::Wait) << "a reply alone is no readiness";
    pacing.readySignalled(970);
    EXPECT_EQ(pacing.next(980, true), Action::Post);
}

TEST(PersistentPacingTest, PollsWhenIdleAndPostsNothingUntilItsAnswer)
{
    PersistentPacing pacing(0);
    pacing.readySignalled(0);
    EXPECT_EQ(pacing.next(100, false), Action::Wait) << "not idle for more than 100 ms";
    EXPECT_EQ(pacing.next(101, false), Action::Poll);
    EXPECT_TRUE(pacing.isPolling());
    EXPECT_EQ(pacing.next(150, true), Action::Wait) << "the poll's answer is still owed";
    pacing.readySignalled(160);
    EXPECT_EQ(pacing.next(170, true), Action::Wait) << "a stray ready word does not end the poll";
    EXPECT_EQ(pacing.blockArrived("#S a I 1\n", 200), Kind::Status);
    EXPECT_EQ(pacing.next(210, true), Action::Post);
}

TEST(PersistentPacingTest, OtherAnswersToAPollAreStray)
{
    PersistentPacing pacing(0);
    pacing.readySignalled(0);
    EXPECT_EQ(pacing.next(200, false), Action::Poll);
    EXPECT_EQ(pacing.blockArrived("garbage", 210), Kind::Stray);
    EXPECT_TRUE(pacing.isReady());
    EXPECT_EQ(pacing.blockArrived("unasked", 220), Kind::Stray);
}

TEST(PersistentPacingTest, OverdueOnlyWhileAnAnswerIsOwed)
{
    PersistentPacing pacing(0);
    EXPECT_FALSE(pacing.overdue(1000, 1000));
    EXPECT_TRUE(pacing.overdue(1001, 1000)) << "the first readiness never came";
    pacing.readySignalled(1001);
    EXPECT_FALSE(pacing.overdue(99999, 1000)) << "ready and idle";
    EXPECT_EQ(pacing.next(99999, true), Action::Post);
    pacing.bytesArrived(100500);
    EXPECT_FALSE(pacing.overdue(101000, 1000)) << "bytes keep it alive";
    EXPECT_TRUE(pacing.overdue(101501, 1000));
}
