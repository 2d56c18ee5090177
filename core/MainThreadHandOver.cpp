/*
 * Queues a call to the thread of the context object, which must therefore live on the main thread,
 * and blocks the worker on a condition variable until the call has finished or the abandon flag is
 * seen.
 */
#include "core/MainThreadHandOver.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

struct Waiter
{
    std::mutex mutex;
    std::condition_variable ran;
    bool done = false;
};

// How often a waiting worker looks at its abandon flag.
constexpr std::chrono::milliseconds AbandonCheck(20);

} // namespace

bool runOnMainThreadAndWait(QObject *context, std::function<void()> call,
                            const std::atomic<bool> &abandon)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        call();
        return true;
    }
    // Shared by both sides, because a queued call can still run after the worker has given up.
    auto waiter = std::make_shared<Waiter>();
    QMetaObject::invokeMethod(
        context,
        [waiter, call = std::move(call)] {
            call();
            std::lock_guard<std::mutex> lock(waiter->mutex);
            waiter->done = true;
            waiter->ran.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(waiter->mutex);
    while (!waiter->done) {
        if (abandon)
            return false;
        // Setting abandon signals nothing, so the wait must time out to notice it.
        waiter->ran.wait_for(lock, AbandonCheck);
    }
    return true;
}
