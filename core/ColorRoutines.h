#pragma once

#include <QtGlobal>

// Colours are 32-bit ARGB values (alpha in the top byte).
using ArgbColor = quint32;

// The same colour at half its opacity (the look of a disabled text).
ArgbColor HalfAlpha(ArgbColor color);
// True when dark text reads better on the colour.
bool IsLightColor(ArgbColor color);
ArgbColor KelvinToColor(int kelvin, int lowest, int highest);
ArgbColor ColorTempToColor(int kelvin);
