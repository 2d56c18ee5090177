/*
 * Runs a timer only while three flags agree: the owner wants ticks, the widget is shown and its
 * page is not away. The setters and the event filter each change one flag and then call follow.
 * Only follow starts or stops the timer.
 */
#include "widgets/ShownTicker.h"

#include "core/ProgramClock.h"

#include <QEvent>
#include <QWidget>

ShownTicker::ShownTicker(QWidget *widget, int intervalMs, std::function<void()> tick)
    : QObject(widget)
    , m_timer(new ClockTimer(this))
    , m_tick(std::move(tick))
    , m_shown(widget->isVisible())
{
    m_timer->setInterval(intervalMs);
    connect(m_timer, &ClockTimer::timeout, this, [this] { m_tick(); });
    widget->installEventFilter(this);
}

void ShownTicker::setWanted(bool wanted)
{
    m_wanted = wanted;
    follow();
}

void ShownTicker::setAway(bool away)
{
    m_away = away;
    follow();
}

bool ShownTicker::running() const
{
    return m_timer->isActive();
}

bool ShownTicker::eventFilter(QObject *watched, QEvent *event)
{
    // A parent hidden or shown, or the window minimised or restored, sends these too.
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        m_shown = event->type() == QEvent::Show;
        follow();
    }
    return QObject::eventFilter(watched, event);
}

void ShownTicker::follow()
{
    const bool run = m_wanted && m_shown && !m_away;
    // A repeated show or setAway(false) ends here, so it neither restarts the interval nor causes
    // an extra tick.
    if (run == m_timer->isActive())
        return;
    if (run) {
        m_tick();
        m_timer->start();
    } else {
        m_timer->stop();
    }
}
