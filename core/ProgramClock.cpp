/*
 * Gives the program its current clock and runs its timers on it. programClock() answers with the
 * clock put in place, or else the system's, and a ClockTimer asks it anew at each start, so a
 * running timer stays with its clock until it is stopped or restarted. Due timers come back as
 * timer events, which timerEvent() turns into timeout().
 */
#include "core/ProgramClock.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimerEvent>
#include <atomic>

namespace {

class SystemClock : public ProgramClock
{
public:
    SystemClock() { m_started.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 steadyMs() const override { return m_started.elapsed(); }
    int startTimer(QObject &receiver, int ms, Qt::TimerType type) override
    {
        return receiver.startTimer(ms, type);
    }
    void stopTimer(QObject &receiver, int id) override { receiver.killTimer(id); }

private:
    QElapsedTimer m_started;
};

SystemClock &systemClock()
{
    static SystemClock clock;
    return clock;
}

std::atomic<ProgramClock *> installedClock = nullptr;

// A clock a test put in place may be gone, and its timers with it.
bool runsStill(const ProgramClock *clock)
{
    return clock == &systemClock() || clock == installedClock;
}

} // namespace

ProgramClock &programClock()
{
    ProgramClock *installed = installedClock;
    return installed ? *installed : systemClock();
}

void useProgramClock(ProgramClock *clock)
{
    installedClock = clock;
}

qint64 realSteadyMs()
{
    return systemClock().steadyMs();
}

ClockTimer::ClockTimer(QObject *parent)
    : QObject(parent)
{}

ClockTimer::~ClockTimer()
{
    stop();
}

void ClockTimer::start(int ms)
{
    stop();
    m_intervalMs = ms;
    m_clock = &programClock();
    m_id = m_clock->startTimer(*this, qMax(ms, 0), m_type);
}

void ClockTimer::stop()
{
    // An id means something only to the clock that gave it, so the stop goes to m_clock, not to
    // the current clock.
    if (m_id != 0 && runsStill(m_clock))
        m_clock->stopTimer(*this, m_id);
    m_id = 0;
}

void ClockTimer::timerEvent(QTimerEvent *event)
{
    // After stop() m_id is 0, so a late event raises no timeout().
    if (event->timerId() != m_id || m_id == 0)
        return QObject::timerEvent(event);
    // Stopped before the signal, so that a slot may start the timer again and keep it running.
    if (m_singleShot)
        stop();
    Q_EMIT timeout();
}

void ClockTimer::singleShot(int ms, QObject *context, std::function<void()> call)
{
    if (!context)
        return;
    // Not the context's child: the call may free the context, and with it its children.
    auto *timer = new ClockTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(context, &QObject::destroyed, timer, &QObject::deleteLater);
    connect(timer, &ClockTimer::timeout, timer,
            [timer, alive = QPointer<QObject>(context), call = std::move(call)] {
                // The context can be gone while the timer still waits for its deleteLater().
                if (alive)
                    call();
                timer->deleteLater();
            });
    timer->start(ms);
}
