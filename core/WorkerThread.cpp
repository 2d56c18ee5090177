#include "core/WorkerThread.h"

#include <QCoreApplication>
#include <QSet>

namespace {

// Every worker thread that exists. Main thread only.
QSet<WorkerThread *> &liveThreads()
{
    static QSet<WorkerThread *> threads;
    return threads;
}

void joinThreadsAtShutdown()
{
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     &WorkerThread::stopAll);
    // A program that ends without its event loop's quit (a test program, an early
    // return) still joins its workers before the libraries they use are torn down.
    qAddPostRoutine(&WorkerThread::stopAll);
}

} // namespace

WorkerThread::WorkerThread()
{
    joinThreadsAtShutdown();
    liveThreads().insert(this);
    connect(
        this, &QThread::finished, this,
        [this] {
            m_ended = true;
            if (m_released)
                deleteLater();
        },
        Qt::QueuedConnection);
}

WorkerThread::~WorkerThread()
{
    liveThreads().remove(this);
}

void WorkerThread::release()
{
    requestStop();
    if (m_ended || !isRunning())
        delete this;
    else
        m_released = true;
}

void WorkerThread::stopAll()
{
    const QSet<WorkerThread *> threads = liveThreads();
    for (WorkerThread *thread : threads)
        thread->requestStop();
    for (WorkerThread *thread : threads)
        thread->wait();
}
