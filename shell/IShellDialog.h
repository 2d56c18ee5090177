#pragma once

#include <functional>

class QWidget;

// A feature dialog that the main window opens from its menus as an overlay
// (settings, design, scenarios, schedules, alert log, presence simulation,
// energy manager). The form is a QObject created once; it registers itself
// with TMainForm::setFeatureDialog and calls the window's Done handler when
// the user leaves it.
class IShellDialog
{
public:
    virtual ~IShellDialog() = default;
    // The content the overlay shows (the form's scroll box).
    virtual QWidget *ScrollBox() = 0;
    // Prepares the dialog just before it is shown.
    virtual void FormShow() = 0;
    // Runs 250 ms after the content was placed.
    virtual void InitDelayed() = 0;
    // Runs next once the user may leave the dialog for another one (or a reloaded profile):
    // at once when nothing entered is unsaved, else after asking whether to save it (and
    // saving it on yes). After a question next runs only while the dialog exists.
    virtual void leaveAsked(const std::function<void()> &next) { next(); }
};
