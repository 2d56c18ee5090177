/*
 * Decides at each check whether the idle time has passed, from the last activity and the active
 * state kept since the previous check.
 */
#include "shell/InactivityWatch.h"

bool idleTimeUp(qint64 idleMs, bool wasActive, std::optional<int> returnTime)
{
    const int limit = returnTime.value_or(noAccountReturnSeconds);
    if (limit > 0)
        return idleMs > qint64(limit) * 1000;
    return !wasActive && idleMs > qint64(backgroundReturnSeconds) * 1000;
}

bool InactivityWatch::check(Clock::time_point now, bool active, std::optional<int> returnTime)
{
    if (m_wasActive && !active)
        m_last = now;
    const qint64 idleMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - m_last).count();
    const bool up = idleTimeUp(idleMs, m_wasActive, returnTime);
    if (up)
        m_last = now;
    // Stored last, because the steps above need the state of the previous check.
    m_wasActive = active;
    return up && returnTime.has_value();
}
