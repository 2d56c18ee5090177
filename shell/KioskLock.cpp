/*
 * Checks codes against a digest and counts the wrong ones; each refusal sets the time before which
 * tryCode takes no further code.
 */
#include "shell/KioskLock.h"

#include "core/SettingsPin.h"

#include <algorithm>

qint64 kioskRetryDelayMs(int wrongAttempts, qint64 firstMs, qint64 longestMs)
{
    if (wrongAttempts <= 0)
        return 0;
    qint64 delay = firstMs;
    // With 1000 and 10000 the pauses are 1000, 2000, 4000, 8000, then 10000. The loop stops at the
    // longest pause, so a high count cannot double the value without end.
    for (int i = 1; i < wrongAttempts && delay < longestMs; ++i)
        delay *= 2;
    return std::min(delay, longestMs);
}

KioskLock::KioskLock(const QString &code, qint64 firstDelayMs, qint64 longestDelayMs)
    : m_digest(HashSettingsPin(code))
    , m_firstDelayMs(firstDelayMs)
    , m_longestDelayMs(longestDelayMs)
{}

qint64 KioskLock::waitMs(Clock::time_point now) const
{
    using std::chrono::milliseconds;
    // Rounded up, so that a remaining part of a millisecond still counts as pause.
    const auto left = std::chrono::ceil<milliseconds>(m_nextTry - now).count();
    return std::max<qint64>(0, left);
}

bool KioskLock::tryCode(const QString &entered, Clock::time_point now)
{
    if (!hasCode())
        return true;
    const bool inPause = waitMs(now) > 0;
    if (!inPause && SettingsPinMatches(m_digest, entered)) {
        m_wrongAttempts = 0;
        return true;
    }
    ++m_wrongAttempts;
    m_nextTry = now + std::chrono::milliseconds(
                          kioskRetryDelayMs(m_wrongAttempts, m_firstDelayMs, m_longestDelayMs));
    return false;
}
