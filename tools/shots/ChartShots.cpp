// Scenes of the statistics charts and the weather forecast rows of the demos.

#include "ShotContext.h"

#include "cells/TorvixGraphCell.h"
#include "cells/TorvixWeatherCell.h"
#include "core/OrvixBase.h"
#include "views/ChartPeriodButton.h"
#include "views/TChartView.h"
#include "views/TWeatherView.h"

namespace {

// Drives two demos into the states worth picturing and saves each one. The chart scene walks a
// table of page, caption and picture name, then keeps one chart row for its periods and its
// full-screen view. The weather scene takes one forecast row through hours, days and decimals,
// ends that demo and pictures the row of the next. Steps build on what the step before left on
// screen, so their order matters.
struct ChartRow
{
    const char *page;
    const char *caption;
    const char *picture;
};

// Line with its minimum-to-maximum band and period buttons, stacked bars, bars, two axes, a
// plain line.
const ChartRow chartRows[] = {
    {"Weather", "Outside temperature today", "chart-band"},
    {"Weather", "Temperature this fortnight", "chart-bars-minmax"},
    {"Energy", "Energy use today", "chart-bars"},
    {"Energy", "Solar gain", "chart-two-axes"},
    {"Energy", "Energy use", "chart-line"},
};

} // namespace

ORVIX_SHOT_SCENE("charts", "demo 1: every chart row (band, bars, two axes, line), every period "
                           "and the band chart full screen")
{
    ctx.startDemo(1);
    for (const ChartRow &r : chartRows) {
        ctx.openPage(QString::fromLatin1(r.page));
        ctx.rowOf<TorvixGraphCell>(QString::fromLatin1(r.caption));
        ctx.settle(600);
        ctx.save(QString::fromLatin1(r.picture));
    }
    // The table's last entry leaves the Energy page open, so Weather has to be opened again before
    // its row is looked up.
    ctx.openPage(QStringLiteral("Weather"));
    auto &row = ctx.rowOf<TorvixGraphCell>(QStringLiteral("Outside temperature today"));
    const char *const periods[] = {"hour", "day", "week", "month", "year"};
    // The index picks both the button and the name: 2 taps periodButton(2) and saves
    // "chart-period-week". The names must therefore stay in the order of the buttons, and the
    // bound must match their count.
    for (int period = 0; period < 5; ++period) {
        ChartPeriodButton *button = row.chartView()->periodButton(period);
        // Throwing before the tap keeps a picture from being saved under a period that was not
        // chosen.
        if (button->isHidden())
            throw ShotFailure{QStringLiteral("no %1 button").arg(QString::fromLatin1(periods[period]))};
        ctx.tap(*button);
        ctx.settle(400);
        ctx.save(QStringLiteral("chart-period-") + QString::fromLatin1(periods[period]));
    }
    // Full screen: the chart fills the screen, its texts grown with it.
    row.chartView()->ChartDblClick();
    ctx.settle(1200);
    // The host can be null, and it is dereferenced for the picture below, so it is tested along
    // with the chart's own flag.
    QWidget *screen = baseState().fullScreenHost.data();
    if (!screen || !row.chartView()->fulls)
        throw ShotFailure{QStringLiteral("the chart did not go full screen")};
    ctx.saveWidget(*screen, QStringLiteral("chart-fullscreen"));
    if (baseState().onEndFullScreen)
        baseState().onEndFullScreen();
    ctx.settle(400);
}

ORVIX_SHOT_SCENE("weather", "the weather rows: demo 1 in full with forecast hours, then days "
                            "and precipitation after a tap; demo 2 compact")
{
    ctx.startDemo(1);
    ctx.openPage(QStringLiteral("Weather"));
    auto &full = ctx.rowOf<TorvixWeatherCell>(QStringLiteral("Weather forecast"));
    // A non-zero lastcurrent is taken as the sign that a forecast has arrived; without the wait
    // the first picture could show an empty row.
    ctx.waitFor([&] { return full.weatherView()->lastcurrent != 0; }, QStringLiteral("a forecast"));
    ctx.save(QStringLiteral("weather-full-hours"));
    ctx.tap(*full.weatherView());
    ctx.save(QStringLiteral("weather-full-days"));
    // One decimal: the widest temperatures, beside the day's minimum and maximum.
    full.weatherView()->options.Tdecimals = 1;
    full.weatherView()->options.showextra = 1;
    // The options are plain fields, so the view's data and then its layout are redone before the
    // picture.
    full.weatherView()->updateViewData();
    full.weatherView()->Layout();
    ctx.save(QStringLiteral("weather-full-decimal"));
    // The row held in "full" belongs to demo 1 and is not used past this point; demo 2's row is
    // looked up afresh.
    ctx.endDemo();
    ctx.startDemo(2);
    ctx.openPage(QStringLiteral("Climate"));
    auto &compact = ctx.rowOf<TorvixWeatherCell>(QStringLiteral("Weather forecast"));
    ctx.waitFor([&] { return compact.weatherView()->lastcurrent != 0; },
                QStringLiteral("a forecast"));
    ctx.save(QStringLiteral("weather-compact"));
}
