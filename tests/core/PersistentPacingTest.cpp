#include "core/PersistentPacing.h"

#include <QList>
#include <algorithm>
#include <functional>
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
    EXPECT_EQ(pacing.next(980, true), Action::Poll)
        << "no status asked for since the connection came up, and a request was answered";
    EXPECT_EQ(pacing.blockArrived("#", 990), Kind::Status);
    EXPECT_EQ(pacing.next(1000, true), Action::Post);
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

namespace {

// What a connection paced this way writes, against a gateway that answers every request and
// poll answerMs after it was written; the connection looks for work every 10 ms, and
// waiting(now) tells whether a request waits to be posted.
struct Written
{
    QList<qint64> polls;
    QList<qint64> posts;

    qint64 longestGapBetweenPolls() const
    {
        qint64 longest = 0;
        for (qsizetype i = 1; i < polls.size(); ++i)
            longest = std::max(longest, polls[i] - polls[i - 1]);
        return longest;
    }
};

Written runAgainstGateway(qint64 answerMs, const std::function<bool(qint64)> &waiting,
                          qint64 untilMs = 3000)
{
    PersistentPacing pacing(0);
    pacing.readySignalled(0);
    Written written;
    qint64 answerDue = -1;
    bool answeringPoll = false;
    for (qint64 now = 0; now <= untilMs; now += 10) {
        if (answerDue >= 0 && now >= answerDue) {
            answerDue = -1;
            if (answeringPoll) {
                pacing.blockArrived("#", now);
            } else {
                pacing.blockArrived("HTTP/1.1 200 OK", now);
                pacing.readySignalled(now);
            }
        }
        switch (pacing.next(now, waiting(now))) {
        case Action::Post:
            written.posts << now;
            answerDue = now + answerMs;
            answeringPoll = false;
            break;
        case Action::Poll:
            written.polls << now;
            answerDue = now + answerMs;
            answeringPoll = true;
            break;
        case Action::Wait:
            break;
        }
    }
    return written;
}

} // namespace

// A page that keeps requests waiting all the time (a long value refresh) must not hold the
// status back: the polls keep the pace of an idle connection, give or take the one request
// in flight when a poll comes due.
TEST(PersistentPacingTest, RequestsWaitingAllTheTimeLeaveThePollsTheirPace)
{
    for (const qint64 answerMs : {0, 40, 150}) {
        SCOPED_TRACE(answerMs);
        const Written idle = runAgainstGateway(answerMs, [](qint64) { return false; });
        const Written busy = runAgainstGateway(answerMs, [](qint64) { return true; });
        ASSERT_GT(idle.polls.size(), 5);
        EXPECT_TRUE(idle.posts.isEmpty());
        EXPECT_GE(busy.polls.size(), 5);
        EXPECT_LE(busy.longestGapBetweenPolls(), idle.longestGapBetweenPolls() + answerMs + 10);
        EXPECT_GT(busy.posts.size(), busy.polls.size()) << "the requests go out between them";
    }
}

// A tap after a quiet stretch goes out at once, not behind a poll; only a poll already
// written is answered first.
TEST(PersistentPacingTest, ARequestAfterAQuietStretchIsPostedAtOnce)
{
    for (const qint64 tapAt : {1000, 1050, 1100, 1150}) {
        SCOPED_TRACE(tapAt);
        constexpr qint64 answerMs = 30;
        const Written written = runAgainstGateway(
            answerMs, [tapAt](qint64 now) { return now >= tapAt; }, tapAt + 200);
        ASSERT_FALSE(written.posts.isEmpty());
        const qint64 posted = written.posts.first();
        EXPECT_LE(posted - tapAt, answerMs + 10);
        for (const qint64 poll : written.polls)
            EXPECT_FALSE(poll >= tapAt && poll < posted) << "a poll written before the tap";
    }
}

// The connection waits for bytes until a poll is due, or, while an answer is owed, until it
// would be overdue: an idle connection wakes once per poll, not on a fixed tick.
TEST(PersistentPacingTest, AWaitLastsUntilThereIsSomethingToDo)
{
    constexpr qint64 idle = PersistentPacing::IdleBeforePollMs;
    PersistentPacing pacing(0);
    EXPECT_EQ(pacing.quietMs(0, idle, 30000), 30001) << "the first readiness is owed";
    pacing.readySignalled(40);
    EXPECT_EQ(pacing.quietMs(50, idle, 30000), 91) << "the poll is due 101 ms after";
    EXPECT_EQ(pacing.next(140, false), Action::Wait);
    EXPECT_EQ(pacing.next(50 + 91, false), Action::Poll);
    EXPECT_EQ(pacing.quietMs(141, idle, 30000), 30001) << "its answer is owed";
    EXPECT_EQ(pacing.blockArrived("#", 150), Kind::Status);
    EXPECT_EQ(pacing.quietMs(150, 500, 30000), 501) << "in the background";
    EXPECT_EQ(pacing.quietMs(400, idle, 30000), 0) << "overdue for a poll: look now";

    // Posted since the last poll's answer: the next poll is due from that answer, not from the
    // reply that came later.
    EXPECT_EQ(pacing.next(160, true), Action::Post);
    EXPECT_EQ(pacing.blockArrived("HTTP/1.1 200 OK", 200), Kind::Reply);
    pacing.readySignalled(200);
    EXPECT_EQ(pacing.quietMs(200, idle, 30000), 51);
    EXPECT_EQ(pacing.next(251, false), Action::Poll);
}
