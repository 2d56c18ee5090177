#pragma once

#include <functional>

class QWidget;

// Work that a window's first picture does not need is done after it: the picture comes sooner.

// Whether the window of widget is made but has not shown a picture yet (it is not exposed).
bool awaitsFirstPicture(const QWidget &widget);

// Runs then once the window of widget has shown its first picture (its first expose handled),
// while widget exists. For a widget whose window awaitsFirstPicture.
void afterFirstPicture(QWidget &widget, std::function<void()> then);
