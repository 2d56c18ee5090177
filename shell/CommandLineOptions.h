#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// The program's command line: the main window's size, position and state, and
// kiosk mode.
//
//   --size=<width>x<height>    (any one character may stand in place of "=")
//   --position=center|left|right|top|bottom
//   --maximized, --minimized
//   --kiosk[=<code>]           (the code, digits only, leaves kiosk mode again)
//
// Every argument is read in order and a later one overrides an earlier one.
// Arguments that are no option are passed over.

// Window states as the settings file keeps them.
enum WindowStateCode { NormalState = 0, MinimisedState = 1, MaximisedState = 2 };

struct CommandLineOptions
{
    QRect bounds;  // the window's bounds to apply
    int state = 0; // a WindowStateCode
    bool kiosk = false;
    QString kioskCode; // empty: kiosk mode is left without a code
    // A kiosk code with characters other than digits was given: kiosk mode is not
    // entered (the key pad could never type that code).
    bool kioskRefused = false;
    bool operator==(const CommandLineOptions &) const = default;
};

// arguments without the program's own name; start holds the window's bounds and
// state before the options (stored or default); screen is the area the position
// options place the window in. A size part that is not a whole number above 0
// ends the size option there (width and height given before it stay). Positions
// are computed with the size the command line leaves, so "--position=center"
// centres the window at its new size whichever option comes first.
CommandLineOptions parseCommandLine(const QStringList &arguments, const QRect &start,
                                    int startState, const QRect &screen);

// Whether text can be a kiosk code: digits only (empty: no code).
bool isKioskCode(const QString &text);

// Overwrites the code of every kiosk option in the program's own argument
// vector, so that it cannot be read from the process list once it was taken.
void hideKioskCodes(int argc, char **argv);
