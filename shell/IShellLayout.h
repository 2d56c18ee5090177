#pragma once

// What the main window asks of the view tree root (the controller's layout),
// beside what the controller itself asks of it (ILayoutRoot). The root is a
// QWidget that the window places in its main panel.
class IShellLayout
{
public:
    virtual ~IShellLayout() = default;
    // The pages' web views draw over everything: they are hidden while a popup
    // or an overlay is up.
    virtual void HideWebsites() = 0;
    virtual void ShowWebsites() = 0;
    virtual void pauseDemoVideo() = 0;
    virtual void showDemoVideo() = 0;
    // The program is closing: stop timers and views.
    virtual void appWillClose() = 0;
};
