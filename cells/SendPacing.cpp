/*
 * Holds the one replaceable clock behind PacingClockNow(), shared by all callers; while it is
 * empty, TapClockNow() answers.
 */
#include "cells/SendPacing.h"

#include "core/TapDebounce.h"

namespace {

std::function<qint64()> &clockHook()
{
    static std::function<qint64()> clock;
    return clock;
}

} // namespace

qint64 PacingClockNow()
{
    return clockHook() ? clockHook()() : TapClockNow();
}

void setPacingClock(std::function<qint64()> clock)
{
    clockHook() = std::move(clock);
}
