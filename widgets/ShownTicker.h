#pragma once

#include <QObject>
#include <functional>

class ClockTimer;
class QWidget;

// Calls tick every intervalMs on the program's clock while its owner wants it and the widget is
// on screen: shown (it and every widget above it) and its page not gone away (a page below
// the top of its stack waits off screen, still shown); and once at once when it comes back. A
// clock nobody sees does not wake the program, and shows the right time as soon as it is seen.
// Owned by the widget.
class ShownTicker : public QObject
{
    Q_OBJECT
public:
    ShownTicker(QWidget *widget, int intervalMs, std::function<void()> tick);

    // Whether the owner wants ticks (a clock that moves on by itself); not at first.
    void setWanted(bool wanted);
    // The widget's page went away (its willHide) or comes back (its willShow).
    void setAway(bool away);
    bool running() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    ClockTimer *m_timer;
    std::function<void()> m_tick;
    bool m_wanted = false;
    bool m_shown;
    bool m_away = false;
};
