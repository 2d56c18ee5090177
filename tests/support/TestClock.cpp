#include "support/TestClock.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <algorithm>

namespace orvixtest {

namespace {

// Ids go on across clocks, so that a timer left from an earlier clock names no new one.
int lastTimerId = 0;

void runPostedWork()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace

TestClock::TestClock(const QDateTime &start)
    : m_replaced(programClock())
    , m_start(start)
    , m_steadyStart(m_replaced.steadyMs())
{
    useProgramClock(this);
    m_frames.install();
}

TestClock::~TestClock()
{
    m_frames.uninstall();
    useProgramClock(&m_replaced);
}

void TestClock::advance(int ms)
{
    const qint64 until = m_elapsedMs + qMax(ms, 0);
    runPostedWork();
    for (;;) {
        const auto due = nextDue();
        const bool timerDue = due != m_timers.end() && due->second.dueMs <= until;
        const bool frameDue = m_frames.isRunning() && m_frames.nextFrameMs <= until;
        if (frameDue && (!timerDue || m_frames.nextFrameMs < due->second.dueMs)) {
            m_elapsedMs = m_frames.nextFrameMs;
            m_frames.nextFrameMs += frameMs;
            m_frames.advance();
            runPostedWork();
            continue;
        }
        if (!timerDue)
            break;
        Timer &timer = due->second;
        m_elapsedMs = timer.dueMs;
        if (!timer.receiver) {
            m_timers.erase(due);
            continue;
        }
        // Repeats until stopped, as the toolkit's timers do; the receiver may stop it now.
        timer.dueMs += qMax(timer.intervalMs, 1);
        timer.order = ++m_started;
        QTimerEvent event(due->first);
        QCoreApplication::sendEvent(timer.receiver, &event);
        runPostedWork();
    }
    m_elapsedMs = until;
    // What the test looks at next shows the animations as they stand now.
    if (m_frames.isRunning()) {
        m_frames.nextFrameMs = until + frameMs;
        m_frames.advance();
    }
    runPostedWork();
}

int TestClock::startTimer(QObject &receiver, int ms, Qt::TimerType)
{
    const int id = ++lastTimerId;
    m_timers[id] = Timer{&receiver, ms, m_elapsedMs + ms, ++m_started};
    return id;
}

void TestClock::stopTimer(QObject &, int id)
{
    m_timers.erase(id);
}

qint64 TestClock::AnimationFrames::elapsed() const
{
    return isRunning() ? m_clock.steadyMs() - m_startedMs : 0;
}

void TestClock::AnimationFrames::start()
{
    m_startedMs = m_clock.steadyMs();
    nextFrameMs = m_clock.m_elapsedMs + frameMs;
    QAnimationDriver::start();
}

std::map<int, TestClock::Timer>::iterator TestClock::nextDue()
{
    return std::min_element(m_timers.begin(), m_timers.end(), [](const auto &a, const auto &b) {
        return std::pair(a.second.dueMs, a.second.order) <
               std::pair(b.second.dueMs, b.second.order);
    });
}

} // namespace orvixtest
