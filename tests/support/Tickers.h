#pragma once

#include "core/ProgramClock.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace orvixtest {

// The repeating timers below root (QTimer and ClockTimer) that run and tick more often than
// every ms, as "<class of the timer's owner> every <interval> ms": what wakes the program while
// nothing happens.
inline QStringList tickersFasterThan(const QObject &root, int ms)
{
    QStringList found;
    const auto note = [&](const auto *timer) {
        if (!timer->isActive() || timer->isSingleShot() || timer->interval() >= ms)
            return;
        const QObject *owner = timer->parent() ? timer->parent() : timer;
        found << QStringLiteral("%1 every %2 ms")
                     .arg(QString::fromLatin1(owner->metaObject()->className()))
                     .arg(timer->interval());
    };
    for (const QTimer *timer : root.findChildren<QTimer *>())
        note(timer);
    for (const ClockTimer *timer : root.findChildren<ClockTimer *>())
        note(timer);
    return found;
}

} // namespace orvixtest
