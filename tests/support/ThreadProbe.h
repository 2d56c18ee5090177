#pragma once

#include <atomic>

namespace orvixtest {

// The kernel's id of the calling thread, for waitForBlockedThread.
int currentThreadId();

// Waits, without running the event loop, until the thread with the given kernel id (0 while
// it has not said it yet) sleeps in a system call: a read waiting for data, a wait on a
// condition. Returns whether it did within the time.
bool waitForBlockedThread(const std::atomic<int> &threadId, int timeoutMs = 30000);

} // namespace orvixtest
