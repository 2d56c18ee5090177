#pragma once

#include <QtGlobal>

// One shared tap debouncer: a tap within 400 ms of the last marked tap is too soon.
// Times are milliseconds of a monotonic clock; the default is now.
qint64 TapClockNow();
void MarkTapTime(qint64 nowMs = TapClockNow());
bool IsTapTooSoon(qint64 nowMs = TapClockNow());
