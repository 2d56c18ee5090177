#pragma once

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
    bool bars = false; // stacked bars drawn as bars (chartDrawsBars), else as areas
    QRgb text = 0xff000000;
    QFont labelFont;     // of the axes' labels, at its readable size
    QFont axisTitleFont; // of the value axes' titles
    float scale = 1;     // user interface scale
    int bgStyle = 0;     // classic: bit 0 grid lines
};

// The time axis' labels: each text at its position on the axis, and the axis' range.
struct ChartTimeLabels
{
    struct Label
    {
        QString text;
        double at = 0;
    };
    QList<Label> labels;
    double from = 0;
    double to = 0;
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
    // The title is read as markup.
    virtual void setTitle(const QString &markup, QRgb colour) = 0;
    virtual void setTitleFont(const QFont &font) = 0;
    // Replaces the chart's series and axes with the plan's: lines, stacked areas (a band from
    // the minimum to the maximum) and stacked bars, a time axis below and one or two value
    // axes.
    virtual void draw(const ChartPlan &plan, const ChartLook &look) = 0;
    // Replaces the time axis' labels (after draw).
    virtual void setTimeLabels(const ChartTimeLabels &labels) = 0;
    // 1: the chart is laid out at the widget's own size. Below 1 (a chart on a plan smaller
    // than its design's) it keeps to the widget's room: laid out at the widget's size with its
    // texts as large as given, it leaves out its title and then its value axes' labels while
    // they leave its curves less than half of it, and its time labels where it is too low for
    // them; it is drawn smaller (scaled, texts and lines alike) only where even then it does
    // not fit.
    virtual void setContentScale(qreal scale) = 0;
    // The scale the chart is drawn at.
    virtual qreal drawnScale() const = 0;
};

// The module's entry: makes surfaces.
class IChartModule
{
public:
    virtual ~IChartModule() = default;
    // A new surface, a child of parent.
    virtual IChartSurface *createSurface(QWidget *parent) = 0;
};

#define IChartModule_iid "org.orvix.IChartModule/1.0"
Q_DECLARE_INTERFACE(IChartModule, IChartModule_iid)

// The chart module ("orvix_charts", see programModule()), loaded on its first use; nullptr when
// it cannot be loaded. Main thread only.
IChartModule *chartModule();
