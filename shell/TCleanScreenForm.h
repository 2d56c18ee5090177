#pragma once

#include "core/ProgramClock.h"

#include <QWidget>
#include <array>

class QLabel;
class QProgressBar;

// The clean-screen lock: a window over the whole screen, on top of the others, for at
// most 60 seconds, so that the screen can be wiped without operating anything. It shows
// a message, a countdown and the time left as a bar, turns from black to white every
// 10 seconds, and closes early when its four corner circles are tapped in the order
// 1, 2, 3, 4 (top left, bottom right, top right, bottom left), or with Escape.
class TCleanScreenForm : public QWidget
{
    Q_OBJECT
public:
    explicit TCleanScreenForm(QWidget *parent = nullptr);

    // Covers the whole screen, in the system's full-screen mode unless the main window
    // holds the screen already (kiosk or full screen).
    void ShowCleanScreen();
    // A tap on circle 1 to 4.
    void CircleClick(int circle);
    void doHide();

    int sequence() const { return m_bt; }
    QWidget *circle(int nr) const { return m_circles.at(std::size_t(nr - 1)); }
    QLabel *message() const { return m_message; }
    QLabel *countdown() const { return m_countdown; }
    QProgressBar *progressBar() const { return m_progress; }
    bool isWhite() const { return m_white; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void updateScreen();
    void layoutControls();

    std::array<QWidget *, 4> m_circles{};
    QWidget *m_closeButton;
    QProgressBar *m_progress;
    QLabel *m_message;
    QLabel *m_countdown;
    ClockTimer m_timer;
    ClockElapsedTimer m_shownAt; // a steady clock: changing the system's time moves nothing
    int m_bt = 0;
    bool m_white = false;
};
