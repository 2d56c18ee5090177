#pragma once

#include "views/ChartPlan.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// Where a chart's texts stand: its title, the value axes' labels and titles and the time
// axis' labels, each whole and apart from the others, around the rectangle the curves are
// drawn in. Every axis shows as many labels at round steps as it has room for, at least two
// where it has room for two; a chart too small for all its texts leaves out its title, then
// its value axes' titles, then their labels, then its time labels, while they would leave its
// curves less than half of it or an axis whose labels it shows has no room for two. The time
// labels stand below the value axes' lowest labels, so that they may reach under them.

// The fonts a chart's texts are drawn in.
struct ChartFonts
{
    QFont title;
    QFont axisTitle; // of the value axes
    QFont label;     // of every axis' labels
};

// One text of the chart, in the chart's coordinates.
struct ChartText
{
    QString text;
    QRectF box;     // the room the text takes as drawn (a turned text: after turning)
    double at = 0;  // the value or time it labels
    qreal turn = 0; // degrees clockwise: -90 for the left axis' title, 90 for the right one's
};

// The range and the labels' step of one value axis.
struct ChartValueScale
{
    double min = 0, max = 1; // the axis' range: the plan's, grown to whole steps
    double step = 0;         // 0: no labels
    QList<double> values;    // the labelled values, from min up
};

struct ChartAxesLayout
{
    QRectF plot; // where the curves are drawn
    ChartText title;
    ChartText leftTitle, rightTitle;
    QList<ChartText> leftLabels, rightLabels, timeLabels;
    ChartValueScale left, right;
    // The time axis' range: seconds, or bar indices around the bars.
    double timeFrom = 0, timeTo = 1;
};

// The labels of a value axis from min to max that is length pixels long, each label pitch
// pixels from the next at least: the smallest round step (1, 2 or 5 times a power of ten) of
// which two or more lie in the range and keep apart. Where none does, a fixed range labels its
// two ends, and one that is not fixed grows to the whole steps around it. No labels where not
// even two fit.
ChartValueScale chartValueScale(double min, double max, bool fixed, qreal length, qreal pitch);

// The texts of an axis' values in step's decimals (at least the one decimal of the chart's
// labels below a step of ten), in the user's language; where the widest would be wider than
// room, in the longest shorter form of their numbers (powers of ten) that fits and tells them
// apart.
QStringList chartValueTexts(const ChartValueScale &scale, const QFont &font, qreal room);

// The chart's texts and curves in a chart of size, its time labels spaced unitDays apart
// or a multiple of that. bars: the plan's stacked bars are drawn as bars, at their indices.
ChartAxesLayout layoutChartAxes(const ChartPlan &plan, const QString &title, double unitDays,
                                QSizeF size, const ChartFonts &fonts, bool bars);
