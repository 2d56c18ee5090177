#pragma once

#include <QString>
#include <functional>

// Starting the programs of the desktop: links and files through xdg-open and the
// optional "wakeup" helper beside our executable. Both start without a shell and
// without waiting for the program.

struct OpenUrlDecision
{
    bool allowed = false;
    // The one argument handed to the opener, unchanged.
    QString target;
    // Why a text was refused, for the log.
    QString reason;
};

// Only http and https addresses and existing files inside our data folder may be opened.
// "open <path>" names a file (XML entities replaced); a text without a scheme
// gets "http://" in front.
OpenUrlDecision DecideOpenUrl(const QString &text, const QString &appDataFolder);
// Only http and https addresses; a text without a scheme gets "http://" in front.
OpenUrlDecision DecideWebAddress(const QString &text);
// Opens what DecideOpenUrl allows; logs and refuses the rest.
void OpenUrl(const QString &text);
// Opens what DecideWebAddress allows (addresses a configuration gives never name a file);
// logs and refuses the rest.
void OpenWebAddress(const QString &text);
// Hands an allowed target to the desktop (xdg-open); tests put a recorder in its place.
std::function<void(const QString &target)> &desktopOpener();
// Starts "wakeup" beside our executable when it exists, to wake the display.
void RunWakeupHelper();
// Restores the main window when minimised and brings it in front.
void BringAppToFront();
