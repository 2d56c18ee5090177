#pragma once

#include <QObject>
#include <atomic>
#include <functional>

// Runs call on the main thread and waits until it has run, unless abandon
// becomes true first (a worker being stopped must not wait for a main thread
// that may itself be waiting for the worker to end). On the main thread the
// call runs at once. The call is dropped when context is gone before it runs.
// Returns whether the call ran.
bool runOnMainThreadAndWait(QObject *context, std::function<void()> call,
                            const std::atomic<bool> &abandon);
