/*
 * Switches the window between normal, full-screen and kiosk mode, snaps it to the screen edges and
 * slides it away until the pointer comes back. m_saved holds the last normal geometry, kept
 * current by the event filter; setToFullScreen(false) and AutoShow() restore it. m_settingSize and
 * m_autoHiding mark moves made here, so that the filter does not take them for the user's. Kiosk
 * mode needs baseState().kioskMode set before setToFullScreen(true); setToFullScreen(false) clears
 * it.
 */
#include "shell/MainWindowModes.h"

#include "core/ProgramClock.h"
#include "pages/TorvixPageHeader.h"

#include "core/OrvixBase.h"
#include "shell/WindowPolicy.h"
#include "widgets/BuiltinImages.h"
#include "widgets/ImageControl.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// The window moves by itself while it is dragged: it snaps once it rests.
constexpr int snapRestMs = 300;
constexpr int autoShowPauseMs = 250;
constexpr int minimiseAfterMs = 2000;

// Over the whole window while it is slid away: it takes the clicks meant for
// the pages and tells when the pointer reaches the strip.
class SlideCover : public QWidget
{
public:
    SlideCover(QWidget *parent, std::function<void()> pointed)
        : QWidget(parent)
        , m_pointed(std::move(pointed))
    {
        // Without tracking, Qt reports moves only while a button is held. AutoShow() refuses a
        // call that comes too early, and later moves are what try again.
        setMouseTracking(true);
        hide();
    }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
            m_pointed();
            return true;
        default:
            return QWidget::event(event);
        }
    }

private:
    std::function<void()> m_pointed;
};

} // namespace

MainWindowModes::MainWindowModes(QMainWindow *window, QAction *fullscreenItem, QWidget *buttonHost)
    : QObject(window)
    , m_window(window)
    , m_fullscreenItem(fullscreenItem)
    , m_buttonHost(buttonHost)
    , m_cover(new SlideCover(window, [this] { scheduleAutoShow(); }))
    , m_snapTimer(new ClockTimer(this))
    , m_showTimer(new ClockTimer(this))
{
    // Their pictures come when they are first shown: few windows ever go full screen.
    for (QPointer<ImageControl> &button : m_buttons) {
        // The host owns the buttons, so the pointers turn null with it; UpdateFSButtons() tests
        // for that.
        button = new ImageControl(buttonHost);
        button->hide();
    }
    connect(closeButton(), &ImageControl::clicked, window, &QWidget::close);
    connect(normalButton(), &ImageControl::clicked, this, [this] { setToFullScreen(false); });
    connect(minimiseButton(), &ImageControl::clicked, this, [this] {
        setToFullScreen(false);
        // Kiosk mode is tested when the 2000 ms are over, as it may have begun meanwhile. The
        // window as context drops the call if it is gone.
        QTimer::singleShot(minimiseAfterMs, m_window, [this] {
            if (!baseState().kioskMode)
                m_window->showMinimized();
        });
    });
    m_snapTimer->setSingleShot(true);
    m_snapTimer->setInterval(snapRestMs);
    connect(m_snapTimer, &ClockTimer::timeout, this, &MainWindowModes::snapToEdges);
    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(autoShowPauseMs);
    connect(m_showTimer, &ClockTimer::timeout, this, &MainWindowModes::AutoShow);
    window->installEventFilter(this);
    buttonHost->installEventFilter(this);
    // A first value, so there are bounds to return to before any move or resize.
    m_saved = window->geometry();
}

bool MainWindowModes::isNormal() const
{
    return !(m_window->windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

QRect MainWindowModes::screenArea() const
{
    // The available area leaves out task bars and docks; coverScreen() uses the full screen
    // geometry instead.
    const QScreen *screen = m_window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

void MainWindowModes::rememberNormalBounds()
{
    m_saved = m_window->geometry();
}

void MainWindowModes::setBounds(const QRect &bounds)
{
    // Makes eventFilter() ignore the move and resize events raised during the call; otherwise
    // m_saved could take on the full-screen bounds.
    m_settingSize = true;
    m_window->setGeometry(bounds);
    m_settingSize = false;
}

// Full screen and kiosk mode

void MainWindowModes::setToFullScreen(bool on)
{
    baseState().fullScreenMode = on;
    if (baseState().kioskMode) {
        if (on)
            enterKiosk();
        else
            leaveKiosk();
    } else if (on) {
        coverScreen();
    } else {
        m_window->showNormal();
        setBounds(m_saved);
    }
    // Needed in kiosk mode, where updateFullScreenOption() leaves the check mark alone.
    m_fullscreenItem->setChecked(on);
    UpdateFSButtons();
}

void MainWindowModes::coverScreen()
{
    // Must come before setBounds() below. A maximised or slid-away window keeps the earlier
    // m_saved, since its present bounds are not normal ones.
    if (isNormal() && !m_autoHiding)
        m_saved = m_window->geometry();
    // The bounds first: a window manager sizes a full-screen window itself, but
    // without one (a bare X server) the window keeps the bounds it has. Bounds
    // set afterwards would end the full-screen state.
    if (const QScreen *screen = m_window->screen())
        setBounds(screen->geometry());
    m_window->showFullScreen();
}

void MainWindowModes::enterKiosk()
{
    // No frame and no menu bar: the pages alone, over the desktop's panels.
    m_window->setWindowFlag(Qt::FramelessWindowHint, true);
    m_window->menuBar()->hide();
    coverScreen();
    // A window whose frame changes is made anew: it takes the focus again.
    m_window->activateWindow();
}

void MainWindowModes::leaveKiosk()
{
    // Changing the flag hides the window, and showNormal() brings it back.
    m_window->setWindowFlag(Qt::FramelessWindowHint, false);
    m_window->menuBar()->show();
    m_window->showNormal();
    setBounds(m_saved);
    m_window->activateWindow();
    // Cleared last: while it is set, eventFilter() records no bounds and updateFullScreenOption()
    // does nothing.
    baseState().kioskMode = false;
}

void MainWindowModes::updateFullScreenOption()
{
    if (baseState().kioskMode)
        return;
    // Catches state changes that did not come through setToFullScreen(), such as one made by the
    // window manager.
    const bool full = m_window->isFullScreen();
    if (m_fullscreenItem->isChecked() == full)
        return;
    m_fullscreenItem->setChecked(full);
    UpdateFSButtons();
}

void MainWindowModes::UpdateFSButtons()
{
    if (!m_buttonHost || !m_fullscreenItem)
        return;
    const WindowModeOptions asked = options ? options() : WindowModeOptions{};
    const bool shown = asked.fsButtons && !baseState().kioskMode && m_fullscreenItem->isChecked();
    const FullScreenButtonPlaces places =
        fullScreenButtonPlaces(m_buttonHost->width(), asked.scale, smallIconSide());
    // Same order in rects, pictures and m_buttons: close, normal, minimise.
    const QRect rects[3] = {places.close, places.normal, places.minimise};
    const char *pictures[3] = {"BBclose", "BBnorm", "BBmin"};
    for (int i = 0; i < 3; ++i) {
        if (!m_buttons[i])
            continue;
        m_buttons[i]->setGeometry(rects[i]);
        if (shown && m_buttons[i]->bitmap().isNull())
            m_buttons[i]->setBitmap(BuiltinImages::namedPicture(QLatin1String(pictures[i])));
        m_buttons[i]->setVisible(shown);
        if (shown)
            m_buttons[i]->raise();
    }
}

// Snapping and sliding away

void MainWindowModes::snapToEdges()
{
    const WindowModeOptions asked = options ? options() : WindowModeOptions{};
    // Tested when the timer fires, since the mode may have changed in the 300 ms after the move.
    if (!asked.autosnap || !isNormal() || m_fullscreenItem->isChecked() || m_autoHiding)
        return;
    // The frame, because move() places the window with its frame.
    const QRect frame = m_window->frameGeometry();
    const QPoint snapped = snappedPosition(frame, screenArea());
    // The move raises another Move event and so another pass; an unchanged position ends it.
    if (snapped != frame.topLeft())
        m_window->move(snapped);
}

void MainWindowModes::AutoHide()
{
    if (m_autoHiding || m_fullscreenItem->isChecked() || m_window->isFullScreen() ||
        baseState().kioskMode)
        return;
    m_saved = m_window->geometry();
    const std::optional<QPoint> away = slidAwayPosition(m_window->frameGeometry(), screenArea());
    if (!away)
        return;
    m_cover->setGeometry(m_window->rect());
    m_cover->show();
    m_cover->raise();
    // Set before the move, so that the slid-away position is neither saved nor snapped; AutoShow()
    // returns to m_saved.
    m_autoHiding = true;
    m_settingSize = true;
    m_window->move(*away);
    m_settingSize = false;
    setTopmost(true);
    m_slidAt.start();
}

void MainWindowModes::scheduleAutoShow()
{
    if (m_autoHiding)
        m_showTimer->start();
}

void MainWindowModes::AutoShow()
{
    // Right after sliding away the call does nothing; the next pointer move over the cover
    // schedules another.
    if (!m_autoHiding || m_slidAt.elapsed() < autoShowDelayMs)
        return;
    m_cover->hide();
    setBounds(m_saved);
    setTopmost(false);
    // Cleared after the move back, so that the return is not taken for a drag and snapped.
    m_autoHiding = false;
    m_window->raise();
    m_window->activateWindow();
}

void MainWindowModes::setTopmost(bool on)
{
    // On the native window: a widget whose flags change is hidden and shown again.
    if (QWindow *handle = m_window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
    if (on)
        m_window->raise();
}

bool MainWindowModes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_buttonHost.data() && event->type() == QEvent::Resize)
        UpdateFSButtons();
    if (watched != m_window || !m_fullscreenItem)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (m_settingSize || m_autoHiding)
            break;
        // Full-screen, kiosk and maximised bounds must not replace m_saved. A resize is recorded
        // too, but only a move starts the snap timer.
        if (isNormal() && !m_fullscreenItem->isChecked() && !baseState().kioskMode) {
            m_saved = m_window->geometry();
            if (event->type() == QEvent::Move)
                m_snapTimer->start();
        }
        break;
    case QEvent::WindowStateChange:
        updateFullScreenOption();
        break;
    default:
        break;
    }
    // The base filter returns false, so watched events still reach their targets.
    return QObject::eventFilter(watched, event);
}
