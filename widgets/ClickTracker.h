#pragma once

#include <QMouseEvent>
#include <QRect>

// Tells a click, a left-button press followed by its release inside the control, from other
// mouse input. Controls that report clicks feed it their press and release events.
class ClickTracker
{
public:
    void press(QMouseEvent *event)
    {
        m_pressed = event->button() == Qt::LeftButton;
        event->accept();
    }
    // True when the release completes a click inside area.
    bool release(const QMouseEvent *event, const QRect &area)
    {
        const bool click = m_pressed && event->button() == Qt::LeftButton &&
                           area.contains(event->position().toPoint());
        m_pressed = false;
        return click;
    }

private:
    bool m_pressed = false;
};
