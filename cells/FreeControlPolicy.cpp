/*
 * Works out what one press of a plus or minus button changes and sends. read() lays the options
 * over the present settings and readRaw() adds the shift's step and type; freeControlPress() then
 * computes a press from them and stores nothing, so the caller has to keep the returned val and
 * shiftval for the next press.
 */
#include "cells/FreeControlPolicy.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"

#include <cmath>

namespace {

double numberOption(const QString &options, const char *key, double current)
{
    bool present = false;
    const QString text = GetOptionValue(options, QLatin1String(key), &present);
    return present ? StrToFloatSafe(text, current) : current;
}

void textOption(const QString &options, const char *key, QString &field)
{
    bool present = false;
    const QString text = GetOptionValue(options, QLatin1String(key), &present);
    if (present)
        field = text;
}

// Bus values are written with the precision they are shown in, so that the arithmetic's last
// binary digit does not reach the gateway (21.3 + 0.1 goes out as "21.4").
QString busText(double value)
{
    return QString::number(value, 'g', 12);
}

} // namespace

void FreeControlSettings::read(const QString &options)
{
    format.read(options);
    step = numberOption(options, "st", step);
    minval = numberOption(options, "minval", minval);
    maxval = numberOption(options, "maxval", maxval);
    textOption(options, "sendEIS", sendEIS);
    textOption(options, "shiftsend", shiftGroup);
}

void FreeControlSettings::readRaw(const QString &rawOptions)
{
    if (rawOptions.isEmpty())
        return;
    bool present = false;
    const QString stepText = GetOptionValue(rawOptions, QStringLiteral("shiftstep"), &present);
    if (present)
        shiftValueStep = StrToFloatSafe(stepText, 1);
    textOption(rawOptions, "shifteis", shiftValueEIS);
}

FreeControlPress freeControlPress(const FreeControlSettings &s, double val, double shiftval,
                                  bool plus, const QString &sendGroup)
{
    const double sign = plus ? 1 : -1;
    // The step counts in shown units, and raw() turns the limited result back into a bus value:
    // 21.3 shown and a step of 0.1 give 21.4.
    double x = s.format.shown(val) + sign * s.step;
    if (x > s.maxval)
        x = s.maxval;
    // Tested last, so the lower limit wins if minval lies above maxval.
    if (s.minval > x)
        x = s.minval;
    FreeControlPress press;
    // Going through the text makes the kept val the same number the sent text reads as, so binary
    // remainders do not add up over many presses.
    press.val = busText(s.format.raw(x)).toDouble();
    press.shiftval = shiftval;
    if (s.shiftGroup.isEmpty()) {
        press.group = sendGroup;
        press.eis = s.sendEIS;
        press.value = busText(press.val);
    } else if (s.shiftValueEIS == QLatin1String("6.010")) {
        // Rounded to a whole count before the step: 2.6 and plus give 3 + 1 = 4.
        press.shiftval = std::floor(shiftval + 0.5) + sign;
        press.group = s.shiftGroup;
        press.eis = s.shiftValueEIS;
        press.value = QString::number(press.shiftval, 'f', 0);
    } else {
        press.shiftval = shiftval + sign * s.shiftValueStep;
        press.group = s.shiftGroup;
        press.eis = s.shiftValueEIS;
        press.value = busText(press.shiftval);
    }
    return press;
}
