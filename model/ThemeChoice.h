#pragma once

// The three process-wide theme settings that views and the controller read: the design
// style, its colour scheme and the user interface scale. The theme (pages/oDesign.h)
// turns them into colours and fonts. Main thread only.
//
// Design styles: 0 classic, 1 design one (any other value counts as classic). Schemes 0
// to 6 only matter in design one.

int getDesign();
int getDesignScheme();
// Design one with one of the dark schemes 4, 5 or 6.
bool isColoredScheme();
// Sets the design style and scheme and nothing else.
void setDesignChoice(int design, int scheme);

// Every font size is its base size times this scale (1.0 at start).
float getUiScale();
void setUiScale(float scale);
