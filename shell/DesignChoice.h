#pragma once

#include <QString>

// The seven themes of the design dialog and the steps of its page scaling.

// One theme: the text and preview the dialog shows, the design style and scheme OK stores.
struct DesignTheme
{
    int stylenr;          // 1 to 7
    const char *textKey;  // "DesignThemeText<n>"
    const char *preview;  // a named built-in picture
    int design;           // 0 classic, 1 design one
    int scheme;           // colour scheme
    bool offersNightMode; // the themes whose automatic night mode may be chosen
};

inline constexpr int designThemeCount = 7;
// The theme of stylenr, or nullptr outside 1 to 7.
const DesignTheme *designTheme(int stylenr);
// The theme that shows the active design: the classic style is theme 1; in design
// one the scheme names it. A scheme without a theme keeps previous.
int stylenrFor(int design, int scheme, int previous);

inline constexpr int scaleSteps = 10; // track bar positions 0 to 9
// The scale of a track bar position; any position other than 1 to 9 gives 0.5.
float scaleAtPosition(int position);
// The track bar position that shows a scale: the first of the open ranges around
// each step that holds it, 0 when none does (a scale between steps shows the step
// below it).
int positionForScale(float scale);
