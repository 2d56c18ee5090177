#pragma once

#include "views/ChartModule.h"

#include <QSize>

// The scale of a chart's texts: the user interface scale, grown with a chart larger than a
// row of the default window gives (up to twice), so that a chart filling a large window or
// the screen keeps texts in proportion. chart is the chart's size in pixels.
float chartTextScale(QSize chart, float uiScale);

// Whether the plan's stacked bars are drawn as bars in a chart this wide (pixels): more bars
// than a third of the pixels would be thinner than a pixel, and are drawn as the stacked areas
// they fill instead.
bool chartDrawsBars(const ChartPlan &plan, int width);
