#pragma once

#include "core/ProgramClock.h"

#include <QtGlobal>
#include <chrono>
#include <optional>

// How long an account without a return time waits in the background, and how
// long the program waits while no account is current.
inline constexpr int backgroundReturnSeconds = 30;
inline constexpr int noAccountReturnSeconds = 60;

// Whether the idle time is up. returnTime is the current account's return time
// in seconds (nothing: no account is current, which waits 60 s). A return time
// above 0 is up once idleMs passes it; one of 0 or less only while the program
// was already in the background at the previous check (wasActive false), after
// 30 s.
bool idleTimeUp(qint64 idleMs, bool wasActive, std::optional<int> returnTime);

// The idle clock of the inactivity return, on the steady clock so that a change
// of the system time neither fires nor holds back a return. The main window
// feeds it every user activity and checks it every five seconds.
class InactivityWatch
{
public:
    using Clock = ProgramSteadyClock;

    explicit InactivityWatch(Clock::time_point now)
        : m_last(now)
    {}

    void userActive(Clock::time_point now) { m_last = now; }
    Clock::time_point lastActivity() const { return m_last; }

    // One check: active tells whether the program is the active one now. The
    // program going to the background restarts the clock; a time that is up
    // restarts it too. Returns whether the pages return now: the time is up and
    // an account is current (its return page decides where to).
    bool check(Clock::time_point now, bool active, std::optional<int> returnTime);

private:
    Clock::time_point m_last;
    bool m_wasActive = true;
};
