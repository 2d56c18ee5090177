#include "support/TestClock.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <algorithm>
#include <tuple>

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
        m_frames.nextFrameMs = m_elapsedMs + frameMs;
        m_frames.advance();
    }
    runPostedWork();
}

bool TestClock::advanceUntil(const std::function<bool()> &condition, int maxMs)
{
    for (int passed = 0; !condition(); passed += frameMs) {
        if (passed >= maxMs)
            return false;
        advance(frameMs);
    }
    return true;
}

int TestClock::startTimer(QObject &receiver, int ms, Qt::TimerType)
{
    const int id = ++lastTimerId;
    m_timers[id] = Timer{&receiver, ms, m_elapsedMs + ms, ++m_started, ms == 0};
    // What is due at once runs when the event loop next looks, as the toolkit's zero
    // timers do, without the clock being moved; its repeats are due a millisecond apart.
    if (ms == 0)
        QMetaObject::invokeMethod(
            &m_zeroTimers, [this, id] { fireZeroTimer(id); }, Qt::QueuedConnection);
    return id;
}

void TestClock::fireZeroTimer(int id)
{
    const auto found = m_timers.find(id);
    if (found == m_timers.end() || !found->second.waitsForTheLoop)
        return;
    Timer &timer = found->second;
    timer.waitsForTheLoop = false;
    timer.dueMs = m_elapsedMs + 1;
    if (timer.receiver) {
        QTimerEvent event(id);
        QCoreApplication::sendEvent(timer.receiver, &event);
    }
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
    const auto key = [](const Timer &timer) {
        return std::tuple(timer.waitsForTheLoop, timer.dueMs, timer.order);
    };
    const auto next =
        std::min_element(m_timers.begin(), m_timers.end(), [&key](const auto &a, const auto &b) {
            return key(a.second) < key(b.second);
        });
    return next != m_timers.end() && next->second.waitsForTheLoop ? m_timers.end() : next;
}

} // namespace orvixtest
