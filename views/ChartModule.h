#pragma once

#include "views/ChartAxes.h"
#include "views/ChartPlan.h"

#include <QFont>
#include <QList>
#include <QRgb>
#include <QString>
#include <QtPlugin>

class QWidget;

// How the chart control shows a plan, beyond the plan itself.
struct ChartLook
{
    bool designOne = false;
    bool bars = false;      // stacked bars drawn as bars (chartDrawsBars), else as areas
    QRgb text = 0xff000000; // of the axes' lines
    float scale = 1;        // user interface scale
    int bgStyle = 0;        // classic: bit 0 grid lines
};

// What the program sees of one chart: the control that draws it. The chart library lives in a
// module of its own (views/charts, the "orvix_charts" plugin) that is loaded only when the first
// chart is made, so a start without charts never maps that library. Everything here is plain
// C++ and Qt Core and Gui, so both sides share it without sharing a library.
class IChartSurface
{
public:
    virtual ~IChartSurface() = default;
    // The widget to place: the surface is owned by it, and goes when it is deleted.
    virtual QWidget *widget() = 0;
    virtual void setBackground(QRgb fill) = 0;
    // Replaces the chart's series and axes with the plan's: lines, stacked areas (a band from
    // the minimum to the maximum) and stacked bars, a time axis below and one or two value
    // axes.
    virtual void draw(const ChartPlan &plan, const ChartLook &look) = 0;
    // Puts the curves where the layout has them, at its axes' ranges, and draws its texts
    // (after draw): the title, the axes' labels and titles, in their fonts and colour.
    virtual void setTexts(const ChartAxesLayout &layout, const ChartFonts &fonts, QRgb colour) = 0;
};

// The module's entry: makes surfaces.
class IChartModule
{
public:
    virtual ~IChartModule() = default;
    // A new surface, a child of parent.
    virtual IChartSurface *createSurface(QWidget *parent) = 0;
};

#define IChartModule_iid "org.orvix.IChartModule/2.0"
Q_DECLARE_INTERFACE(IChartModule, IChartModule_iid)

// The chart module ("orvix_charts", see programModule()), loaded on its first use; nullptr when
// it cannot be loaded. Main thread only.
IChartModule *chartModule();
