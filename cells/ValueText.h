#pragma once

#include "core/NumberText.h"

#include <QString>

// How a value row turns a bus value into its text: factor × value + shift, framed by the
// unit texts.
struct ValueFormat
{
    QString preunits;
    QString units;
    double factor = 1;
    double shift = 0;
    int decimals = 2;

    // Takes the keys "units", "preunits" (escapes decoded), "factor", "shift" and "decimals"
    // that the options name; a key that is missing or whose value is no number leaves its
    // field. A factor of 0 is passed over: it would show one value for every bus value and
    // leave nothing to turn a set value back into a bus value.
    void read(const QString &options);
    double shown(double raw) const { return factor * raw + shift; }
    // The bus value that shows as x.
    double raw(double x) const { return (x - shift) / factor; }
    // preunits + number text of shown(raw) + units, with the user's decimal separator and a
    // space before units that do not begin with one.
    QString text(double raw, const QString &decimalPoint) const;
};

// The user's decimal separator.
QString localDecimalPoint();
