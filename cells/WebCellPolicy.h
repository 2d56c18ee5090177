#pragma once

#include <QRect>
#include <QString>

// The decisions of a web row (TorvixWebCell), as plain functions.

// Where the browser frame lies in a row of the given width, and how high the row is. The frame
// is xy times the usable width high (the width less 20 in the classic look, 40 in design one),
// 10 below the row's top; maxh (when 0 or more) caps that height, maxw (when 0 or more) the
// width, and a capped frame stands in the middle.
struct WebFramePlace
{
    QRect frame;
    int cellHeight = 0;
};
WebFramePlace webFramePlace(int cellWidth, bool designOne, double xy, int maxw, int maxh);

// A "url" row's height as a fraction of its width: the component's value in thousandths, 0.6
// when the value is not a whole number.
double webAspect(const QString &componentValue);

// An energy chart row's kind: "showchart=2" asks for chart 2; the phase is the last of
// "phase=1", "phase=2", "phase=3" the options hold (0: all phases summed).
struct EnergyChartKind
{
    bool secondChart = false;
    int phase = 0;
};
EnergyChartKind energyChartKind(const QString &options);

// The page shown while the chart is on its way: a turning ring.
QString energyChartLoadingPage();
// The gateway's chart HTML as shown: wrapped in a page of the device's width, with our colours
// in place of every "<!-- INSERT -->" (the dark set on a coloured page background).
QString energyChartPage(const QString &html, bool dark);
