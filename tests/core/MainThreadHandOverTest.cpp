#include "core/MainThreadHandOver.h"
#include "support/ThreadProbe.h"
#include "support/WaitUntil.h"

#include <QObject>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

TEST(MainThreadHandOverTest, RunsOnTheMainThreadAndWaits)
{
    QObject context;
    std::atomic<bool> abandon = false;
    std::atomic<bool> ran = false;
    std::atomic<bool> returned = false;
    bool onMain = false;
    std::thread worker([&] {
        returned = runOnMainThreadAndWait(
            &context,
            [&] {
                onMain = QThread::currentThread() == context.thread();
                ran = true;
            },
            abandon);
    });
    EXPECT_TRUE(orvixtest::waitUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(onMain);
}

TEST(MainThreadHandOverTest, AWorkerBeingStoppedStopsWaiting)
{
    // The main thread is busy (here: joining the worker) and cannot run the call.
    QObject context;
    std::atomic<bool> abandon = false;
    std::atomic<int> workerId = 0;
    bool result = true;
    std::thread worker([&] {
        workerId = orvixtest::currentThreadId();
        result = runOnMainThreadAndWait(
            &context, [] {}, abandon);
    });
    EXPECT_TRUE(orvixtest::waitForBlockedThread(workerId)) << "waits for the main thread";
    abandon = true;
    worker.join();
    EXPECT_FALSE(result);
}

TEST(MainThreadHandOverTest, OnTheMainThreadRunsAtOnce)
{
    QObject context;
    std::atomic<bool> abandon = true;
    bool ran = false;
    EXPECT_TRUE(runOnMainThreadAndWait(
        &context, [&] { ran = true; }, abandon));
    EXPECT_TRUE(ran);
}
