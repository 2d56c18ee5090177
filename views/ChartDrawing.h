#pragma once

#include "views/ChartPlan.h"

#include <QFont>
#include <QRgb>
#include <QSize>

class QChart;

// How the chart control shows a plan, beyond the plan itself.
struct ChartLook
{
    bool designOne = false;
    QRgb text = 0xff000000;
    QFont font;          // the theme's default font; sizes are set here
    float scale = 1;     // user interface scale
    float textScale = 1; // of the axes' texts (chartTextScale)
    int bgStyle = 0;     // classic: bit 0 grid lines
    int width = 0;       // of the chart, in pixels
};

// The scale of a chart's texts: the user interface scale, grown with a chart larger than a
// row of the default window gives (up to twice), so that a chart filling a large window or
// the screen keeps texts in proportion. chart is the chart's size in pixels.
float chartTextScale(QSize chart, float uiScale);

// Replaces the chart's series and axes with the plan's: lines, stacked areas (a band from
// the minimum to the maximum) and stacked bars, a time axis below and one or two value axes.
void drawChartPlan(QChart *chart, const ChartPlan &plan, const ChartLook &look);
// Labels the time axis every unitDays at round times of the wall clock, or at a multiple of
// that when the labels would not fit side by side into a chart this wide (pixels).
void labelTimeAxis(QChart *chart, const ChartPlan &plan, double unitDays, int width);
