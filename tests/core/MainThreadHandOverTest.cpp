#include "core/MainThreadHandOver.h"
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
    bool result = true;
    std::thread worker([&] {
        result = runOnMainThreadAndWait(
            &context, [] {}, abandon);
    });
    QThread::msleep(50);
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
