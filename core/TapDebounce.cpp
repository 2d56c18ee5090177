#include "core/TapDebounce.h"

#include <QElapsedTimer>
#include <atomic>
#include <limits>

namespace {

constexpr qint64 tapIntervalMs = 400;
// Far enough in the past that the first tap is never too soon.
std::atomic<qint64> lastTapMs{std::numeric_limits<qint64>::min() / 2};

} // namespace

qint64 TapClockNow()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

void MarkTapTime(qint64 nowMs)
{
    lastTapMs = nowMs;
}

bool IsTapTooSoon(qint64 nowMs)
{
    return nowMs - lastTapMs < tapIntervalMs;
}
