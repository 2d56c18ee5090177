#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

// Milliseconds of the monotonic clock that the light cells pace their sends by.
qint64 PacingClockNow();
// Puts another clock in its place (tests); an empty function restores the real one.
void setPacingClock(std::function<qint64()> clock);

// The send pacing of a value the user drags (a brightness, a colour): the first change goes
// out at once, later ones at most once per 500 ms, and a trailing send from the cell's timer
// makes the final value follow. Status for the value is not shown for a while after a real
// send, so that the gateway's older values do not make the control jump back. Before the
// first send nothing is held back.
class SendPacing
{
public:
    static constexpr qint64 sendGapMs = 500;

    explicit SendPacing(qint64 statusHoldMs)
        : m_statusHoldMs(statusHoldMs)
    {}

    // A change may go out now.
    bool maySend(qint64 nowMs) const { return !m_lastSend || nowMs - *m_lastSend > sendGapMs; }
    // Status for the value may be shown now.
    bool showsStatus(qint64 nowMs) const
    {
        return !m_lastSend || nowMs - *m_lastSend > m_statusHoldMs;
    }
    void sent(qint64 nowMs) { m_lastSend = nowMs; }
    // The user changed the value; the timer checks that the change went out.
    void changed() { m_pending = true; }
    bool pending() const { return m_pending; }
    // The timer's check, once a send may go out again: the change counts as settled, and
    // true tells that the value shown differs from the last one sent and goes out now.
    bool takeTrailing(qint64 nowMs, bool differs)
    {
        if (!m_pending || !maySend(nowMs))
            return false;
        m_pending = false;
        return differs;
    }
    // The value shown came from elsewhere (status): nothing of the user's is left to send.
    void settle() { m_pending = false; }
    std::optional<qint64> lastSend() const { return m_lastSend; }

private:
    qint64 m_statusHoldMs;
    std::optional<qint64> m_lastSend;
    bool m_pending = false;
};
