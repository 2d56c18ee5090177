#pragma once

#include <QList>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <array>

class TChartStatistics;

// What a chart row's option text sets ("key=value" items, "," between them).
struct ChartOptions
{
    double factor = 1, shift = 0;     // shown value = value × factor + shift, main series
    double Y2factor = 1, Y2shift = 0; // the same for the second series
    double y1min = 0, y1max = -1;     // configured bounds; ymax below ymin: none
    double Y2ymin = 0, Y2ymax = -1;
    bool forceYas = false, Y2forceYas = false; // the bounds are the fixed axis range
    bool showMinMax = false, Y2showMinMax = false;
    bool use2ndYAxes = false; // the second series on its own axis at the right
    bool bar = false;
    bool themeDark = false; // classic: dark chart background
    int bgStyle = 0;        // classic: bit 0 grid lines, value div 2 background opacity step
    int xasType = 1;        // time scale while a series has no "type"
    int Y2sid = -1;         // statistics id of the second series; below 0: none
    QString yName, Y2yName;
    // Statistics ids of the period buttons hour, day, week, month, year; below 0: no button.
    std::array<int, 5> trID1{-1, -1, -1, -1, -1};
    std::array<int, 5> trID2{-1, -1, -1, -1, -1};
    bool hastoprow = false;
};

// Reads the options into o; later items win, keys are compared exactly. A "factor" or
// "shift" that is no number keeps the value it had.
void readChartOptions(const QString &text, ChartOptions &o);

// The colours a chart draws with, from the theme or the classic settings.
struct ChartColours
{
    QRgb series = 0xff000000;
    QRgb secondSeries = 0xff006400;
    QRgb text = 0xff000000;
};

// One series as the chart control draws it.
struct ChartSeriesPlan
{
    enum Kind { Line, StackedArea, StackedBar };
    Kind kind = Line;
    bool secondGroup = false; // drawn for the second statistics series
    int role = 0;             // its place in its group's table of parts
    int stackIndex = 1;       // series of one stack index are stacked
    QRgb fill = 0;            // 0: not filled
    QRgb stroke = 0;          // 0: no line
    bool labelled = false;    // carries the axis labels
    bool secondAxis = false;  // drawn against the right Y axis
    QList<QPointF> points;    // x: wall-clock seconds since 1970, y: value
};

// The range of one Y axis (its labels are chosen for the room it gets: chartValueScale).
struct ChartAxisPlan
{
    bool used = false;
    double min = 0, max = 0;
    bool forced = false; // fixed bounds: panning off
    QString title;
};

struct ChartPlan
{
    int timetype = 1; // 1 day, 2 hour, 3 week, 5 month, 8 year
    int stattype = 0; // 3 mean with min and max, 4 or 5 totals
    QList<ChartSeriesPlan> series;
    ChartAxisPlan left, right;
};

// The chart series for a main series and an optional second one. now is the wall-clock time
// (seconds) at which a series without data shows its flat line over the last day.
ChartPlan buildChartPlan(const ChartOptions &o, const TChartStatistics &main,
                         const TChartStatistics *second, const ChartColours &colours,
                         qint64 nowSeconds);

// The time scale of a series: the tens digit of its "type", or xasType without one.
int chartTimeType(int seriesType, int xasType);
// The X axis' label spacing in days for a chart this many 50-unit slots wide.
double chartXUnitDays(int timetype, int slots);
// The Qt date format of the X labels spaced unitDays apart: labels a whole number of days
// apart on a day scale name the day alone (their time is always midnight).
QString chartXLabelFormat(int timetype, double unitDays = 0);
