#pragma once

#include "cells/ValueText.h"

#include <QString>

// What the minus and plus buttons of a value control row work with.
struct FreeControlSettings
{
    ValueFormat format;
    double minval = -100;
    double maxval = 100;
    double step = 1;
    QString sendEIS = QStringLiteral("5.001");
    // Empty: the buttons send the set value; else they send a shift to this group.
    QString shiftGroup;
    double shiftValueStep = 1;
    QString shiftValueEIS = QStringLiteral("6.010");

    // The keys the options name ("st", "minval", "maxval", "sendEIS", "shiftsend" and those
    // of ValueFormat); numbers that do not read keep their field. The raw options give
    // "shiftstep" (1 when no number) and "shifteis".
    void read(const QString &options);
    void readRaw(const QString &rawOptions);
};

// One press of a button: the values the row keeps afterwards and the write it sends.
struct FreeControlPress
{
    double val = 0;      // the set value, as a bus value
    double shiftval = 0; // the shift
    QString group, eis, value;
};

// A press of plus (or minus) with the set value val and the shift shiftval: the shown value
// moves by the step within the limits and goes out as the bus value that shows so, written
// from the decimal value ("21.3", not the nearest binary fraction); with a shift group the
// shift moves instead (a "6.010" shift as a whole counter), without limits.
FreeControlPress freeControlPress(const FreeControlSettings &s, double val, double shiftval,
                                  bool plus, const QString &sendGroup);
