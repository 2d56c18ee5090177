#pragma once

#include <QDateTime>
#include <QObject>
#include <chrono>
#include <functional>

// The program's time: what time it is and when its timers come due. The program runs on
// the system's clock; a test puts in place one it moves on by hand, so that nothing waits
// out a delay. Timers go through it as timer events, the way QObject's own timers arrive.
// The time may be read from any thread (the connection's thread asks a relay token's age).
class ProgramClock
{
public:
    virtual ~ProgramClock() = default;
    // The local date and time.
    virtual QDateTime now() const = 0;
    // Milliseconds of a steady clock: setting the system's time moves nothing.
    virtual qint64 steadyMs() const = 0;
    // Sends receiver a timer event every ms until the timer is stopped; returns its id.
    virtual int startTimer(QObject &receiver, int ms, Qt::TimerType type) = 0;
    virtual void stopTimer(QObject &receiver, int id) = 0;
};

ProgramClock &programClock();
// Puts clock in place of the system's (nullptr: the system's again). Set it on the main
// thread while no timer of the program runs on another and no other thread reads the time.
void useProgramClock(ProgramClock *clock);
// Milliseconds of the system's steady clock, for worker threads: they wait on sockets and
// sleep until a movie's next picture in real time, which a test clock does not move.
qint64 realSteadyMs();

// The program's steady clock as a clock of std::chrono.
struct ProgramSteadyClock
{
    using duration = std::chrono::milliseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ProgramSteadyClock>;
    static constexpr bool is_steady = true;
    static time_point now() { return time_point(duration(programClock().steadyMs())); }
};

// Time passed on the program's steady clock since start(), used like QElapsedTimer.
class ClockElapsedTimer
{
public:
    void start() { m_startMs = programClock().steadyMs(); }
    void invalidate() { m_startMs = -1; }
    bool isValid() const { return m_startMs >= 0; }
    qint64 elapsed() const { return programClock().steadyMs() - m_startMs; }
    bool hasExpired(qint64 ms) const { return elapsed() > ms; }

private:
    qint64 m_startMs = -1;
};

// Seconds (a time the gateway sent) that go on by themselves on the program's steady clock
// from the moment they were set: read late, or after a while nobody looked, they lose nothing.
class RunningSeconds
{
public:
    RunningSeconds()
        : m_setMs(programClock().steadyMs())
    {}
    void set(qint64 seconds)
    {
        m_at = seconds;
        m_setMs = programClock().steadyMs();
    }
    qint64 now() const { return m_at + (programClock().steadyMs() - m_setMs) / 1000; }

private:
    qint64 m_at = 0;
    qint64 m_setMs;
};

// A timer on the program's clock, used like QTimer: started, stopped and restarted on the
// thread it lives in, and it says timeout() when due.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    explicit ClockTimer(QObject *parent = nullptr);
    ~ClockTimer() override;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }
    void setInterval(int ms) { m_intervalMs = ms; }
    int interval() const { return m_intervalMs; }
    void setTimerType(Qt::TimerType type) { m_type = type; }
    bool isActive() const { return m_id != 0; }

    void start(int ms);
    void start() { start(m_intervalMs); }
    void stop();

    // Runs call once after ms, unless context is destroyed first.
    static void singleShot(int ms, QObject *context, std::function<void()> call);

Q_SIGNALS:
    void timeout();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    ProgramClock *m_clock = nullptr; // the clock that runs the started timer
    int m_id = 0;
    int m_intervalMs = 0;
    bool m_singleShot = false;
    Qt::TimerType m_type = Qt::CoarseTimer;
};
