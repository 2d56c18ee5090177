/*
 * Tells when another thread of this process has gone to sleep, by polling its stat file under
 * /proc about once a millisecond.
 */
#include "support/ThreadProbe.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <unistd.h>

namespace orvixtest {

namespace {

// The state letter of /proc/self/task/<id>/stat: after the command name, which may itself
// hold spaces and parentheses.
char threadState(int threadId)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(threadId));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    // In "12 (a) b) S 1" the last parenthesis is followed by a space, then the state.
    return nameEnd >= 0 && nameEnd + 2 < line.size() ? line.at(nameEnd + 2) : 0;
}

} // namespace

int currentThreadId()
{
    return int(gettid());
}

bool waitForBlockedThread(const std::atomic<int> &threadId, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const int id = threadId.load();
        if (id != 0) {
            const char state = threadState(id);
            // S is an interruptible sleep, D an uninterruptible one; 0, from an unreadable file,
            // keeps the wait going.
            if (state == 'S' || state == 'D')
                return true;
        }
        QThread::msleep(1);
    }
    return false;
}

} // namespace orvixtest
