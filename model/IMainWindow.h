#pragma once

// What pages, cells and the page tree ask of the main window: to go to an account, a menu
// command or a page, and to hear of what the user and the alerts do. The main window is
// the one implementation in the program; tests put a recording fake in its place. Every call
// is made on the main thread.
class IMainWindow
{
public:
    virtual ~IMainWindow() = default;

    // An account index, or -n for built-in demo n.
    virtual void GotoAccount(int index) = 0;
    // Opens the main window's command of that menu code (1: the settings).
    virtual void GotoMenu(int code) = 0;
    virtual void GotoPageNr(int pageNr) = 0;
    // A page component's value changed: floor-plan icons may show or hide.
    virtual void resetVisiblePageComponents() = 0;
    // The user used a page: the inactivity watch starts again.
    virtual void UserAction() = 0;
    // An alert was shown.
    virtual void alertShown() = 0;
};

// The process-wide main window, or nullptr while none exists.
IMainWindow *MainWindow();
void setMainWindow(IMainWindow *window);
