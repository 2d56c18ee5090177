/*
 * Keeps each delayed call in one mutex-guarded table under its id, while the timer carries nothing
 * but that id. Arming stores the entry first and then starts a timer on the main thread; when it
 * expires, fire takes the entry out and runs it. Cancelling just erases the entry, and the timer
 * that still expires finds nothing to do.
 */
#include "core/DelayedCalls.h"
#include "core/ProgramClock.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <unordered_map>

namespace {

struct PendingCall
{
    // Turns null when the object is destroyed, which is how fire knows to drop the call.
    QPointer<QObject> context;
    std::function<void()> method;
    bool canBeCancelled = true;
};

// Worker threads arm calls too (a finishing connection thread frees itself), so
// the pending table is guarded; the calls themselves run only on the main thread.
struct DelayedPool
{
    QMutex mutex;
    quint64 lastId = 0;
    std::unordered_map<quint64, PendingCall> pending;
};

DelayedPool &pool()
{
    static DelayedPool instance;
    return instance;
}

bool onMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void fire(quint64 id)
{
    DelayedPool &calls = pool();
    PendingCall call;
    {
        QMutexLocker lock(&calls.mutex);
        auto found = calls.pending.find(id);
        if (found == calls.pending.end())
            return;
        // Taken out of the table and run after the lock is released: the mutex is not recursive,
        // so a method that arms or cancels another call would otherwise deadlock.
        call = std::move(found->second);
        calls.pending.erase(found);
    }
    if (call.context)
        call.method();
}

// For a call armed on a worker thread, ms counts from when the main thread's event loop reaches
// the queued request, not from the arming.
void startTimer(quint64 id, int ms)
{
    ClockTimer::singleShot(ms, QCoreApplication::instance(), [id] { fire(id); });
}

TTaskDelayed arm(QObject *context, std::function<void()> method, int ms, bool canBeCancelled)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!context || !method || !app)
        return {};
    DelayedPool &calls = pool();
    quint64 id;
    {
        QMutexLocker lock(&calls.mutex);
        // Incremented before use, so the first id is 1 and 0 stays free for the null handle.
        id = ++calls.lastId;
        calls.pending.emplace(id, PendingCall{context, std::move(method), canBeCancelled});
    }
    // A worker thread may have no event loop for a timer: start it on the main thread.
    if (onMainThread())
        startTimer(id, ms);
    else
        QMetaObject::invokeMethod(
            app, [id, ms] { startTimer(id, ms); }, Qt::QueuedConnection);
    return {id};
}

} // namespace

TTaskDelayed RunDelayed(QObject *context, std::function<void()> method, int ms)
{
    return RunDelayedMethod(context, std::move(method), ms, true);
}

TTaskDelayed RunDelayedMethod(QObject *context, std::function<void()> method, int ms,
                              bool canBeCancelled)
{
    return arm(context, std::move(method), ms, canBeCancelled);
}

TTaskDelayed RunDelayedCall(void (*procedure)(QObject *), int ms, bool canBeCancelled,
                            QObject *data)
{
    // Checked here because the lambda below is never an empty function, so arm's own check would
    // let a null procedure through.
    if (!procedure)
        return {};
    return arm(
        data, [procedure, data] { procedure(data); }, ms, canBeCancelled);
}

void FreeObjectAfter(QObject *object, int ms)
{
    arm(
        object,
        [object] {
            // The timer fires on the main thread, but an object may belong to another one;
            // deleteLater then leaves the deletion to that thread's event loop.
            if (object->thread() == QThread::currentThread())
                delete object;
            else
                object->deleteLater();
        },
        ms, false);
}

void CancelDelayed(TTaskDelayed task)
{
    DelayedPool &calls = pool();
    QMutexLocker lock(&calls.mutex);
    // Erasing an unknown id does nothing, so null and spent handles are harmless. canBeCancelled
    // is not consulted here, only in CancelAllDelayed.
    calls.pending.erase(task.id);
}

void CancelAllDelayed()
{
    DelayedPool &calls = pool();
    QMutexLocker lock(&calls.mutex);
    std::erase_if(calls.pending, [](const auto &entry) { return entry.second.canBeCancelled; });
}

void QueueOnMainThread(QObject *context, std::function<void()> method)
{
    if (!context || !method)
        return;
    if (onMainThread())
        method();
    else
        QMetaObject::invokeMethod(context, std::move(method), Qt::QueuedConnection);
}
