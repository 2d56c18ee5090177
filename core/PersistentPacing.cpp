/*
 * Keeps the turn-taking of a gateway connection as a small state machine that does no input or
 * output and is given the time by its caller. next() gives up readiness with each post or poll. A
 * poll's answer restores it in blockArrived(), but after a reply only readySignalled() does.
 */
#include "core/PersistentPacing.h"

#include <algorithm>

PersistentPacing::Action PersistentPacing::next(qint64 nowMs, bool requestWaiting)
{
    if (!m_ready)
        return Action::Wait;
    const bool pollDue = m_postedSincePoll && nowMs - m_lastPollAnsweredMs > IdleBeforePollMs;
    if (requestWaiting && !pollDue) {
        m_ready = false;
        m_inFlight = true;
        m_postedSincePoll = true;
        m_lastActivityMs = nowMs;
        return Action::Post;
    }
    if (pollDue || nowMs - m_lastActivityMs > IdleBeforePollMs) {
        m_ready = false;
        m_polling = true;
        m_postedSincePoll = false;
        m_lastActivityMs = nowMs;
        return Action::Poll;
    }
    return Action::Wait;
}

PersistentPacing::BlockKind PersistentPacing::blockArrived(const QByteArray &block, qint64 nowMs)
{
    m_lastActivityMs = nowMs;
    if (m_polling) {
        // Whatever answers the poll ends it; only a "#" block carries status.
        m_polling = false;
        m_ready = true;
        m_lastPollAnsweredMs = nowMs;
        return block.startsWith('#') ? BlockKind::Status : BlockKind::Stray;
    }
    if (m_inFlight) {
        m_inFlight = false;
        return BlockKind::Reply;
    }
    return BlockKind::Stray;
}

void PersistentPacing::readySignalled(qint64 nowMs)
{
    m_lastActivityMs = nowMs;
    // A ready signal while an answer is still owed is ignored, or a second command could go out
    // before that answer.
    if (!m_polling && !m_inFlight)
        m_ready = true;
}

bool PersistentPacing::overdue(qint64 nowMs, qint64 limitMs) const
{
    return !m_ready && nowMs - m_lastActivityMs > limitMs;
}

qint64 PersistentPacing::quietMs(qint64 nowMs, qint64 idleMs, qint64 limitMs) const
{
    qint64 lastMs = m_lastActivityMs;
    if (m_ready && m_postedSincePoll)
        lastMs = std::min(lastMs, m_lastPollAnsweredMs);
    // The extra millisecond matches the strict comparisons in next() and overdue(): idle since
    // 1000 with idleMs 100, a poll is due at 1101, so at 1040 the wait is 61.
    const qint64 dueMs = lastMs + (m_ready ? idleMs : limitMs) + 1;
    return std::max<qint64>(0, dueMs - nowMs);
}
