#pragma once

#include "core/ProgramClock.h"

#include <QString>

// The pause before the next code is taken after wrongAttempts wrong ones: none
// before the first, then firstMs, doubling with each further wrong code up to
// longestMs.
qint64 kioskRetryDelayMs(int wrongAttempts, qint64 firstMs, qint64 longestMs);

// What leaves kiosk mode: the code given on the command line, kept only as a
// salted digest and checked in constant time, with a pause that grows with
// every wrong code so that codes cannot be tried one after the other. Time is
// measured on the program's steady clock.
class KioskLock
{
public:
    using Clock = ProgramSteadyClock;

    // code: digits only; empty for a kiosk mode that is left without a code.
    KioskLock(const QString &code, qint64 firstDelayMs, qint64 longestDelayMs);

    bool hasCode() const { return !m_digest.isEmpty(); }
    // How long until the next code is taken; 0: now.
    qint64 waitMs(Clock::time_point now) const;
    // Whether entered is the code. A wrong code, or one entered during the
    // pause, is refused and lengthens the pause.
    bool tryCode(const QString &entered, Clock::time_point now);

private:
    QString m_digest;
    qint64 m_firstDelayMs;
    qint64 m_longestDelayMs;
    int m_wrongAttempts = 0;
    Clock::time_point m_nextTry;
};
