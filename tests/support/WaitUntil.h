#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>

namespace orvixtest {

// Handles the events waiting now, once (a paint, a posted call, a socket read): for
// benchmarks that drive the event loop between their steps.
inline void runPendingEvents()
{
    QCoreApplication::processEvents();
}

// Runs the event loop until the condition holds or the time is up; returns whether the
// condition held. The time-out only bounds the wait: generous, so that a loaded machine or a
// sanitizer build reaches it only through a fault.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Runs the event loop for the given time: for benchmarks that let real time pass between
// their steps (tests move a test clock instead, or wait for what ends the wait).
inline void runEventsFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

} // namespace orvixtest
