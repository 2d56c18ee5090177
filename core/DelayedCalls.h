#pragma once

#include <QtGlobal>
#include <functional>

class QObject;

// Calls run once, a given number of milliseconds later, on the main thread.
// Every call is bound to a context object: when the context is destroyed first,
// the call never runs. A handle names one call only (ids are never reused), so a
// handle kept after its call ran or was cancelled cancels nothing.
struct TTaskDelayed
{
    quint64 id = 0;
    bool isNull() const { return id == 0; }
};

// RunDelayedMethod(context, method, ms, true).
TTaskDelayed RunDelayed(QObject *context, std::function<void()> method, int ms);
TTaskDelayed RunDelayedMethod(QObject *context, std::function<void()> method, int ms,
                              bool canBeCancelled);
// procedure(data) after ms; data is also the context.
TTaskDelayed RunDelayedCall(void (*procedure)(QObject *), int ms, bool canBeCancelled,
                            QObject *data);
// Deletes the object after ms; not cancellable. May be called from any thread.
void FreeObjectAfter(QObject *object, int ms);
void CancelDelayed(TTaskDelayed task);
// Cancels every pending call that may be cancelled.
void CancelAllDelayed();
// Runs method at once on the main thread; from another thread queues it to the
// main thread without waiting (dropped when context, a main-thread object, is
// destroyed meanwhile).
void QueueOnMainThread(QObject *context, std::function<void()> method);
