#include "core/TapDebounce.h"

#include "core/ProgramClock.h"

#include <atomic>
#include <limits>

namespace {

constexpr qint64 tapIntervalMs = 400;
// Far enough in the past that the first tap is never too soon.
std::atomic<qint64> lastTapMs{std::numeric_limits<qint64>::min() / 2};

} // namespace

qint64 TapClockNow()
{
    return programClock().steadyMs();
}

void MarkTapTime(qint64 nowMs)
{
    lastTapMs = nowMs;
}

bool IsTapTooSoon(qint64 nowMs)
{
    return nowMs - lastTapMs < tapIntervalMs;
}
