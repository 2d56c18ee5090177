/*
 * Lends one shared host window to one view at a time. enterFullScreen() notes the view and its
 * callback in the base state and shows the host, endFullScreenView() runs that callback, and
 * leaveFullScreen() clears both and hides the host.
 */
#include "widgets/FullScreenViews.h"

#include "core/OrvixBase.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int hideAfterSystemFullScreenMs = 250;

// The main window covers the screen itself: the host then stays a plain borderless window.
bool mainWindowCoversScreen()
{
    return baseState().kioskMode || baseState().fullScreenMode;
}

} // namespace

QWidget *enterFullScreen(QObject *view, std::function<void()> endFullScreen)
{
    BaseState &state = baseState();
    QWidget *host = state.fullScreenHost;
    if (!host)
        return nullptr;
    state.fullScreenView = view;
    const QScreen *screen = host->screen() ? host->screen() : QGuiApplication::primaryScreen();
    const QRect whole = screen ? screen->geometry() : QRect(0, 0, 640, 503);
    // Qt hides a window whose flags are changed, so this is done before the host is shown.
    host->setWindowFlag(Qt::FramelessWindowHint, mainWindowCoversScreen());
    host->setGeometry(whole);
    QPalette black = host->palette();
    black.setColor(QPalette::Window, Qt::black);
    host->setPalette(black);
    state.onEndFullScreen = std::move(endFullScreen);
    if (mainWindowCoversScreen())
        host->show();
    else
        host->showFullScreen();
    // Above the main window, whichever of the two the window system made last.
    host->raise();
    host->activateWindow();
    return host;
}

void leaveFullScreen(QObject *view)
{
    BaseState &state = baseState();
    // A view that has lost the host to another one cannot close it under that view.
    if (!view || state.fullScreenView != view)
        return;
    // Cleared before the timer below starts, so a view found when it fires must have entered
    // since.
    state.fullScreenView = nullptr;
    state.onEndFullScreen = nullptr;
    QWidget *host = state.fullScreenHost;
    if (!host)
        return;
    if (mainWindowCoversScreen()) {
        host->hide();
        host->setWindowFlag(Qt::FramelessWindowHint, false);
        return;
    }
    host->showNormal();
    const QPointer<QWidget> later(host);
    QTimer::singleShot(hideAfterSystemFullScreenMs, host, [later] {
        // A view that went full screen again meanwhile keeps the host.
        if (later && !baseState().fullScreenView)
            later->hide();
    });
}

void endFullScreenView()
{
    const BaseState &state = baseState();
    if (!state.fullScreenHost || !state.fullScreenHost->isVisible() || !state.fullScreenView ||
        !state.onEndFullScreen)
        return;
    // A copy is run because the callback may call leaveFullScreen(), which empties onEndFullScreen
    // and would destroy the function while it is still running.
    const std::function<void()> end = state.onEndFullScreen;
    end();
}
