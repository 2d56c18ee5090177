#pragma once

#include <QThread>

// A worker thread of the program's own network clients (HTTP calls, camera
// streams). Its owner may let go of it while it still runs: the thread is
// told to stop and frees itself when it ends. When the application quits,
// every one still running is stopped and joined, and so when the application
// object is destroyed.
class WorkerThread : public QThread
{
    Q_OBJECT
public:
    WorkerThread();
    // Derived destructors stop and join the thread first.
    ~WorkerThread() override;

    // From any thread: asks the thread to end; blocked connects and reads return at once.
    virtual void requestStop() = 0;
    // Main thread: stops the thread and frees it now when it has ended, else as soon as it ends.
    void release();
    // Stops every worker thread and waits until each has ended.
    static void stopAll();

private:
    bool m_ended = false;    // main thread: the end was seen
    bool m_released = false; // main thread: free it when it ends
};
