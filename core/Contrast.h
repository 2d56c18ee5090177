#pragma once

#include "core/ColorRoutines.h"

// How far colours stand apart for a reader, and the choice of a colour that does. Colours
// are opaque for the arithmetic: a colour's alpha is kept where it is handed back.

// The least ratio for normal text, and for large text and icons.
constexpr double textContrast = 4.5;
constexpr double largeContrast = 3.0;

// Relative luminance of the colour's red, green and blue (sRGB), 0 (black) to 1 (white).
double RelativeLuminance(ArgbColor color);
// How far two colours stand apart in brightness: 1 (the same) to 21 (black and white).
double ContrastRatio(ArgbColor a, ArgbColor b);
// The opaque colour seen where over, with its alpha, is drawn on the opaque under.
ArgbColor CompositeColor(ArgbColor over, ArgbColor under);
// The colour to draw in on background so that it stands out by at least minimum: wanted
// itself when it does; otherwise wanted darkened (on a light background) or lightened (on a
// dark one) just beyond the ratio, so its hue stays; black or white when neither is enough,
// and for a grey wanted (which has no hue to keep).
// wanted's alpha is kept; a fully transparent wanted (no colour set) counts as black.
ArgbColor ContrastingColor(ArgbColor wanted, ArgbColor background, double minimum);
// The least opacity from wanted up to 1 at which ink, drawn over under, still stands out by
// minimum (1 where no opacity does): a dimmed control stays in sight.
double ReadableOpacity(ArgbColor ink, ArgbColor under, double wanted, double minimum);
// Text in preferred on background when it stands out as normal text needs, else black or
// white, whichever stands out more (for texts on bars and panels of one colour). A fully
// transparent preferred (no colour set) is never taken.
ArgbColor ReadableTextColor(ArgbColor preferred, ArgbColor background);
