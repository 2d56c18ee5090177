#pragma once

#include "core/ProgramClock.h"
#include "widgets/ImageControl.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

class QAction;
class QMainWindow;
class ClockTimer;
class QWidget;

// What the window modes read of the settings each time they act.
struct WindowModeOptions
{
    bool autosnap = false;  // snap to the screen edges
    bool autohide = false;  // slide off an edge when the program loses the focus
    bool fsButtons = false; // close, leave and minimise buttons in full screen
    double scale = 1.0;     // the interface scale
};

// The main window's modes: the desktop's full screen, kiosk mode (full screen
// without frame or menu bar, until it is left for good), snapping to the screen
// edges, sliding off an edge while the program is in the background, and the
// full-screen buttons. It keeps the window's normal bounds through all of them:
// full screen, kiosk mode and the slide return to them, and they are what the
// settings store for a window that is not in its normal state.
//
// Positions need a platform that lets windows place themselves: X11, or
// XWayland where Wayland refuses.
class MainWindowModes : public QObject
{
    Q_OBJECT
public:
    // fullscreenItem is the View menu's "Fullscreen" item; the full-screen
    // buttons lie on buttonHost (the window's main panel).
    MainWindowModes(QMainWindow *window, QAction *fullscreenItem, QWidget *buttonHost);

    std::function<WindowModeOptions()> options;

    // Enters (true) or leaves full screen; in kiosk mode the kiosk's full screen,
    // whose leaving ends kiosk mode for good.
    void setToFullScreen(bool on);
    // Keeps the menu tick equal to the window's full-screen state (not in kiosk mode).
    void updateFullScreenOption();
    // Shows the full-screen buttons while they are asked for, the window is full
    // screen and no kiosk runs; hides them otherwise.
    void UpdateFSButtons();

    // Slides the window off the screen edge it lies against.
    void AutoHide();
    // Brings a slid window back to its bounds, no sooner than a second after it slid.
    void AutoShow();
    // AutoShow 250 ms from now (the pointer reached the strip, the program came forward).
    void scheduleAutoShow();
    bool autoHiding() const { return m_autoHiding; }

    // The window's last bounds in its normal state.
    QRect normalBounds() const { return m_saved; }
    // Takes the window's present bounds as its normal bounds (after it was placed).
    void rememberNormalBounds();

    ImageControl *closeButton() const { return m_buttons[0]; }
    ImageControl *normalButton() const { return m_buttons[1]; }
    ImageControl *minimiseButton() const { return m_buttons[2]; }
    QWidget *cover() const { return m_cover; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Full screen over the whole of the window's screen.
    void coverScreen();
    void enterKiosk();
    void leaveKiosk();
    void snapToEdges();
    void setTopmost(bool on);
    void setBounds(const QRect &bounds);
    bool isNormal() const;
    QRect screenArea() const;

    QMainWindow *m_window;
    // The window's children: while it is destroyed they go before this object.
    QPointer<QAction> m_fullscreenItem;
    QPointer<QWidget> m_buttonHost;
    QPointer<ImageControl> m_buttons[3];
    QWidget *m_cover;
    ClockTimer *m_snapTimer;
    ClockTimer *m_showTimer;
    QRect m_saved;
    bool m_settingSize = false;
    bool m_autoHiding = false;
    ClockElapsedTimer m_slidAt;
};
