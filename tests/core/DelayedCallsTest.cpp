/*
 * Checks when, where and whether delayed calls run. Tests about threads use the real event loop
 * and wait with waitUntil(), while tests about due times move a TestClock forward and so hit exact
 * milliseconds without waiting. Pending calls outlive the function that scheduled them, so the
 * shared fixture cancels what is left after each test.
 */
#include "core/DelayedCalls.h"

#include "support/TestClock.h"
#include "support/WaitUntil.h"

#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

using orvixtest::waitUntil;

class DelayedCallsTest : public ::testing::Test
{
protected:
    // The scheduled lambdas refer to locals of the test body, so one left pending must not run
    // during a later test.
    void TearDown() override { CancelAllDelayed(); }
    QObject context;
};

// The calls made on the main thread, on a clock the test moves on.
class DelayedCallsTimeTest : public DelayedCallsTest
{
protected:
    orvixtest::TestClock clock;
};

TEST_F(DelayedCallsTest, RunsLaterOnTheMainThreadNeverInsideTheCall)
{
    bool ran = false;
    QThread *ranOn = nullptr;
    const TTaskDelayed task = RunDelayed(
        &context,
        [&] {
            ran = true;
            ranOn = QThread::currentThread();
        },
        0);
    EXPECT_FALSE(task.isNull());
    // Even a delay of 0 goes through the event loop, so the caller finishes its own work first.
    EXPECT_FALSE(ran);
    ASSERT_TRUE(waitUntil([&] { return ran; }));
    EXPECT_EQ(ranOn, context.thread());
}

TEST_F(DelayedCallsTimeTest, CallWhoseContextWasFreedNeverRuns)
{
    int runs = 0;
    auto *owner = new QObject;
    RunDelayed(
        owner, [&] { ++runs; }, 10);
    // A call that ran despite its freed context would end the whole test program here.
    RunDelayedCall([](QObject *) { std::abort(); }, 10, true, owner);
    delete owner;
    RunDelayed(
        &context, [&] { runs += 10; }, 20);
    // At 19 ms both calls of the freed owner are past their due time of 10 ms, while the last call
    // is still 1 ms away.
    clock.advance(19);
    EXPECT_EQ(runs, 0);
    clock.advance(1);
    EXPECT_EQ(runs, 10);
    // Further time must not repeat the call: it runs once.
    clock.advance(30);
    EXPECT_EQ(runs, 10);
}

TEST_F(DelayedCallsTimeTest, CancelStopsOnlyItsOwnPendingCall)
{
    int first = 0;
    int second = 0;
    const TTaskDelayed done = RunDelayed(
        &context, [&] { ++first; }, 1);
    clock.advance(1);
    ASSERT_EQ(first, 1);

    // Adding 100 tells a wrongly run cancelled call apart from a second run of the first one.
    const TTaskDelayed cancelled = RunDelayed(
        &context, [&] { first += 100; }, 10);
    const TTaskDelayed pending = RunDelayed(
        &context, [&] { ++second; }, 20);
    CancelDelayed(cancelled);
    CancelDelayed(done); // stale: its call ran; must not touch the pending one
    CancelDelayed(TTaskDelayed{});
    clock.advance(20);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
    // Ids are not handed out again after a call ran, which is why the stale handle cannot hit the
    // newer call.
    EXPECT_NE(pending.id, done.id);
}

TEST_F(DelayedCallsTimeTest, CancelAllKeepsTheCallsThatCannotBeCancelled)
{
    QPointer<QObject> freed = new QObject;
    int cancellable = 0;
    int kept = 0;
    // Were this dropped by CancelAllDelayed(), the object would never be freed.
    FreeObjectAfter(freed, 20);
    // The final false exempts this call from cancelling; the call further down passes true and
    // must be stopped.
    RunDelayedMethod(
        &context, [&] { ++kept; }, 20, false);
    RunDelayed(
        &context, [&] { ++cancellable; }, 20);
    RunDelayedCall([](QObject *) { std::abort(); }, 20, true, &context);
    CancelAllDelayed();
    clock.advance(20);
    EXPECT_TRUE(freed.isNull());
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(cancellable, 0);
}

TEST_F(DelayedCallsTimeTest, RunDelayedCallPassesItsObject)
{
    // The callback captures nothing, so it can hand its result over only through a static, which
    // is cleared first in case the test is repeated.
    static QObject *received;
    received = nullptr;
    RunDelayedCall([](QObject *data) { received = data; }, 5, true, &context);
    clock.advance(5);
    EXPECT_EQ(received, &context);
}

TEST_F(DelayedCallsTest, FreeObjectAfterFromAWorkerFreesOnTheMainThread)
{
    auto *object = new QObject;
    QThread *destroyedOn = nullptr;
    QObject::connect(object, &QObject::destroyed,
                     [&destroyedOn] { destroyedOn = QThread::currentThread(); });
    std::thread([object] { FreeObjectAfter(object, 10); }).join();
    // The worker has already ended, but the main event loop has not run since, so nothing can be
    // freed yet.
    EXPECT_EQ(destroyedOn, nullptr);
    ASSERT_TRUE(waitUntil([&] { return destroyedOn != nullptr; }));
    EXPECT_EQ(destroyedOn, context.thread());
}

TEST_F(DelayedCallsTest, QueueOnMainThreadRunsAtOnceThereAndQueuesFromWorkers)
{
    int runs = 0;
    // Unlike RunDelayed() with delay 0, this runs inside the call when already on the main thread.
    QueueOnMainThread(&context, [&] { ++runs; });
    EXPECT_EQ(runs, 1);

    QThread *ranOn = nullptr;
    std::thread([&] {
        QueueOnMainThread(&context, [&] { ranOn = QThread::currentThread(); });
    }).join();
    EXPECT_EQ(ranOn, nullptr);
    ASSERT_TRUE(waitUntil([&] { return ranOn != nullptr; }));
    EXPECT_EQ(ranOn, context.thread());
}

} // namespace
