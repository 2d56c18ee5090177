#pragma once

#include "core/ProgramClock.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <atomic>
#include <functional>
#include <map>

namespace orvixtest {

// The program's clock while it lives, moved on only by advance(): the timers due on the
// way fire in the order they come due, animations move a frame every 16 ms, and the work
// they post runs between them, as in the program's event loop. Real input and output
// still run on real time: wait for them with waitUntil. Its time may be read from any thread.
class TestClock : public ProgramClock
{
public:
    // Animations move on in frames this far apart: one ends on the first frame after its
    // duration, as on the screen.
    static constexpr int frameMs = 16;

    explicit TestClock(const QDateTime &start = QDateTime::currentDateTime());
    ~TestClock() override;
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    void advance(int ms);
    // Moves on a frame at a time until the condition holds, for at most maxMs; returns
    // whether it held. For what comes after a chain of delays the test need not know.
    bool advanceUntil(const std::function<bool()> &condition, int maxMs = 5000);

    QDateTime now() const override { return m_start.addMSecs(m_elapsedMs); }
    qint64 steadyMs() const override { return m_steadyStart + m_elapsedMs; }
    int startTimer(QObject &receiver, int ms, Qt::TimerType type) override;
    void stopTimer(QObject &receiver, int id) override;

private:
    struct Timer
    {
        QPointer<QObject> receiver;
        int intervalMs = 0;
        qint64 dueMs = 0;
        quint64 order = 0;            // among timers due at once, the one started first fires first
        bool waitsForTheLoop = false; // a zero timer not yet run by the event loop
    };

    // Runs the toolkit's animations on this clock.
    class AnimationFrames : public QAnimationDriver
    {
    public:
        explicit AnimationFrames(const TestClock &clock)
            : m_clock(clock)
        {}
        qint64 elapsed() const override;
        qint64 nextFrameMs = 0;

    protected:
        void start() override;

    private:
        const TestClock &m_clock;
        qint64 m_startedMs = 0;
    };

    // The next timer due of those the clock fires itself (end(): none).
    std::map<int, Timer>::iterator nextDue();
    void fireZeroTimer(int id);

    ProgramClock &m_replaced;
    QDateTime m_start;
    qint64 m_steadyStart;
    // Moved on the main thread, read from any (the time may be read from any thread).
    std::atomic<qint64> m_elapsedMs = 0;
    quint64 m_started = 0;
    std::map<int, Timer> m_timers;
    QObject m_zeroTimers; // the context of the zero timers' runs
    AnimationFrames m_frames{*this};
};

} // namespace orvixtest
