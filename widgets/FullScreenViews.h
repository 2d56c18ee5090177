#pragma once

#include <QObject>
#include <functional>

class QWidget;

// How a camera or chart view goes full screen: it does not move into a window of its own
// but lays its content out on the one full-screen host window (made by the main window at
// start, published in the base state). An alert ends the view's full screen through the
// end operation it left (TorvixLayout), as do the host's close button and Escape.
//
// Puts the view full screen: the host covers the screen (without a border in kiosk mode or
// while the main window is full screen, else in the system's full-screen mode) and calls
// endFullScreen when the user leaves. Returns the host to lay the content out on, or
// nullptr when there is none.
QWidget *enterFullScreen(QObject *view, std::function<void()> endFullScreen);
// The view leaves full screen: the host is hidden (at once in kiosk or full-screen mode,
// else 250 ms after it left the system's full-screen mode). Does nothing when the view is
// not the one shown.
void leaveFullScreen(QObject *view);
// Ends the full screen of the view shown on the host, when the host shows one (an alert
// arrived, the user closed the host). The end operation runs from a copy: it clears the
// shared one while it runs.
void endFullScreenView();
