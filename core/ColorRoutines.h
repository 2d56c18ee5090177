#pragma once

#include <QtGlobal>

// Colours are 32-bit ARGB values (alpha in the top byte).
using ArgbColor = quint32;

// The same colour at half its opacity (the look of a disabled text).
ArgbColor HalfAlpha(ArgbColor color);
// True when dark text reads better on the colour.
bool IsLightColor(ArgbColor color);
// How far two colours stand apart in brightness: 1 (the same) to 21 (black and white).
double ContrastRatio(ArgbColor a, ArgbColor b);
// The colour to draw text in on background: preferred when it stands out from it enough to
// be read, else black or white, whichever stands out more. A fully transparent preferred
// colour (none set) is never taken.
ArgbColor ReadableTextColor(ArgbColor preferred, ArgbColor background);
ArgbColor KelvinToColor(int kelvin, int lowest, int highest);
ArgbColor ColorTempToColor(int kelvin);
