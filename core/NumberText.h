#pragma once

#include <QString>
#include <QStringList>

// The number text of values shown to the user: fixed point with exactly `decimals` digits after
// the separator (none and no separator for 0), a minus sign for negative values, no thousands
// separators. The value is rounded to at most 8 significant digits first, then to the
// decimals, halves away from zero; a value with more than 8 digits before the separator is
// written in powers of ten ("1.2345679E+8"). decimals is taken from 0 to 15. Empty for a value
// that is not finite.
QString formatValueNumber(double value, int decimals, const QString &decimalPoint);

// The forms a number can be shown in where its room is short, from the full one
// (formatValueNumber) to the shortest, each shorter than the one before: fewer decimals, then
// in powers of ten with fewer digits ("123456.78", "123456.8", "123457", "1.23E+5", "1E+5").
// A number too long for its room is shown in the longest form that fits, never cut to its
// first digits. Empty for a value that is not finite.
QStringList numberForms(double value, int decimals, const QString &decimalPoint);
