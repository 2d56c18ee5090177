#pragma once

#include <QByteArray>
#include <QtGlobal>

// When a persistent gateway connection may post, poll or must wait.
// The gateway takes one command at a time: a request is posted only while the
// gateway is ready (it said "NEXTCOMMAND", or a status block ended), and a
// "*" poll is written only while it is ready and nothing has happened for
// more than the idle time. After a poll nothing is posted until the poll's
// answer has been framed, so that answer is never taken for a reply.
// Requests never hold the polls back: once requests have been posted since the
// last poll was answered and the idle time has passed since that answer, the
// next poll goes out before the next request, so that status keeps the pace it
// has on an idle connection however many requests wait. A request that comes
// after a quiet stretch is posted at once.
class PersistentPacing
{
public:
    enum class Action { Wait, Post, Poll };
    enum class BlockKind { Status, Reply, Stray };

    static constexpr qint64 IdleBeforePollMs = 100;

    // The connection came up at startMs; the gateway has not said it is ready.
    explicit PersistentPacing(qint64 startMs = 0)
        : m_lastActivityMs(startMs)
        , m_lastPollAnsweredMs(startMs)
    {}

    // What to do now; Post and Poll also record that it was done.
    Action next(qint64 nowMs, bool requestWaiting);
    // A framed block: the answer to a poll ("#..."), the reply of the request
    // in flight, or anything else (dropped by the caller).
    BlockKind blockArrived(const QByteArray &block, qint64 nowMs);
    // The gateway said "NEXTCOMMAND".
    void readySignalled(qint64 nowMs);
    // Bytes arrived (complete or not).
    void bytesArrived(qint64 nowMs) { m_lastActivityMs = nowMs; }
    // The gateway has owed an answer for longer than the limit.
    bool overdue(qint64 nowMs, qint64 limitMs) const;
    // How long the connection may wait for bytes before next() or overdue() can tell anything
    // new: until a poll comes due on a ready connection idle for idleMs, or, while an answer
    // is owed, until it is overdue after limitMs. So an idle connection wakes once per poll.
    qint64 quietMs(qint64 nowMs, qint64 idleMs, qint64 limitMs) const;

    bool isReady() const { return m_ready; }
    bool isPolling() const { return m_polling; }

private:
    bool m_ready = false;
    bool m_polling = false;
    bool m_inFlight = false;
    bool m_postedSincePoll = false;
    qint64 m_lastActivityMs;
    qint64 m_lastPollAnsweredMs;
};
