#include "views/ChartPlan.h"
#include "gateway/TChartStatistics.h"
#include "gateway/TChartStatisticsController.h"
#include "views/ChartAxes.h"
#include "widgets/oDesign.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

constexpr qint64 now = 1797375600;

// A series of count points whose mean runs 1, 2, 3 …, with min one below and max one above.
void fill(TChartStatistics &s, int count, int type, double total = 0)
{
    s.stattype = type;
    s.data.clear();
    for (int n = 0; n < count; ++n)
        s.data.append({1000 + n * 900, double(n + 1), double(n + 2), double(n), total});
    s.min = 0;
    s.max = count + 1;
}

class ChartPlanTest : public ::testing::Test
{
protected:
    ChartOptions options(const QString &text)
    {
        ChartOptions o;
        readChartOptions(text, o);
        return o;
    }

    TChartStatisticsController controller;
    TChartStatistics main{&controller, 1};
    TChartStatistics second{&controller, 2};
    ChartColours colours{0xff111111, 0xff222222, 0xff333333};
};

TEST_F(ChartPlanTest, OptionsAreReadByExactKey)
{
    const ChartOptions o = options(QStringLiteral(
        "EID=12,EIW=13,EJD=22,factor=2,5,shift=abc,yname=C2B043,bar=no,forceYas=1,Theme=dark,"
        "ymax=,ymin=x,2ndSID=q,xasType=3,bgstyle=5,showMinMax=yes"));
    EXPECT_EQ(o.trID1, (std::array<int, 5>{-1, 12, 13, -1, -1}));
    EXPECT_EQ(o.trID2, (std::array<int, 5>{-1, 22, -1, -1, -1}));
    EXPECT_TRUE(o.hastoprow);
    EXPECT_DOUBLE_EQ(o.factor, 2); // "5" is an item of its own
    EXPECT_DOUBLE_EQ(o.shift, 0);  // not a number: kept
    EXPECT_EQ(o.yName, QStringLiteral("°C"));
    EXPECT_FALSE(o.bar);
    EXPECT_TRUE(o.forceYas);
    EXPECT_FALSE(o.themeDark); // keys are compared exactly
    EXPECT_DOUBLE_EQ(o.y1max, -1);
    EXPECT_DOUBLE_EQ(o.y1min, 0);
    EXPECT_EQ(o.Y2sid, -1);
    EXPECT_EQ(o.xasType, 3);
    EXPECT_EQ(o.bgStyle, 5);
    EXPECT_TRUE(o.showMinMax);
    EXPECT_FALSE(options(QStringLiteral("EIH=1")).trID1[0] < 0);
    EXPECT_DOUBLE_EQ(options(QStringLiteral("factor=0,5")).factor, 0);
}

TEST_F(ChartPlanTest, LinesWithMinimumAndMaximumMakeFiveSeries)
{
    fill(main, 4, 10);
    const ChartPlan plan =
        buildChartPlan(options(QStringLiteral("showMinMax=yes")), main, nullptr, colours, now);
    ASSERT_EQ(plan.series.size(), 5);
    EXPECT_EQ(plan.stattype, 3);
    const auto &s = plan.series;
    EXPECT_EQ(s[0].kind, ChartSeriesPlan::StackedArea);
    EXPECT_EQ(s[0].fill, 0u);
    EXPECT_DOUBLE_EQ(s[0].points[1].y(), 1); // min
    EXPECT_EQ(s[1].kind, ChartSeriesPlan::StackedArea);
    EXPECT_EQ(s[1].fill, 0x55888888u);
    EXPECT_DOUBLE_EQ(s[1].points[1].y(), 2); // max − min
    EXPECT_EQ(s[0].stackIndex, s[1].stackIndex);
    EXPECT_EQ(s[2].stroke, 0xff0000ffu);
    EXPECT_EQ(s[3].stroke, 0xffff0000u);
    EXPECT_EQ(s[4].stroke, colours.series);
    EXPECT_DOUBLE_EQ(s[4].points[1].x(), 1900);
    EXPECT_DOUBLE_EQ(s[4].points[1].y(), 2); // mean
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(s[n].labelled, n == 4) << n;
}

TEST_F(ChartPlanTest, BarsWithMinimumAndMaximumStackThreeParts)
{
    fill(main, 3, 10);
    const ChartPlan plan = buildChartPlan(options(QStringLiteral("showMinMax=yes,bar=yes")), main,
                                          nullptr, colours, now);
    ASSERT_EQ(plan.series.size(), 3);
    const QRgb fills[] = {0, 0xff0000ff, 0xffff0000};
    const double values[] = {0, 1, 1}; // min, mean − min, max − mean of the first point
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(plan.series[n].kind, ChartSeriesPlan::StackedBar);
        EXPECT_EQ(plan.series[n].fill, fills[n]);
        EXPECT_EQ(plan.series[n].stroke, 0u);
        EXPECT_EQ(plan.series[n].stackIndex, 1);
        EXPECT_DOUBLE_EQ(plan.series[n].points[0].y(), values[n]);
    }
}

TEST_F(ChartPlanTest, TotalsNeverShowMinimumAndMaximum)
{
    fill(main, 5, 31, 7);
    const ChartPlan plan = buildChartPlan(
        options(QStringLiteral("showMinMax=yes,factor=2,shift=1")), main, nullptr, colours, now);
    EXPECT_EQ(plan.stattype, 4);
    EXPECT_EQ(plan.timetype, 3);
    ASSERT_EQ(plan.series.size(), 1);
    EXPECT_DOUBLE_EQ(plan.series[0].points[0].y(), 15); // total × 2 + 1
}

TEST_F(ChartPlanTest, ForcedBoundsFixTheAxis)
{
    fill(main, 4, 10);
    const ChartPlan plan = buildChartPlan(options(QStringLiteral("forceYas=yes,ymin=0,ymax=100")),
                                          main, nullptr, colours, now);
    EXPECT_TRUE(plan.left.forced);
    EXPECT_DOUBLE_EQ(plan.left.min, 0);
    EXPECT_DOUBLE_EQ(plan.left.max, 100);
    // Bounds that are no range leave the axis to the values: fixed, it would show nothing.
    const ChartPlan unbounded =
        buildChartPlan(options(QStringLiteral("forceYas=yes")), main, nullptr, colours, now);
    EXPECT_FALSE(unbounded.left.forced);
    EXPECT_LT(unbounded.left.min, 1);
    EXPECT_GT(unbounded.left.max, 4);
}

TEST_F(ChartPlanTest, AFlatSeriesGetsARangeAroundIt)
{
    fill(main, 3, 10);
    for (StatPoint &p : main.data)
        p.mean = p.min = p.max = 5;
    main.min = main.max = 5;
    const ChartPlan plan = buildChartPlan(ChartOptions(), main, nullptr, colours, now);
    EXPECT_NEAR(plan.left.min, 3.9, 1e-9);
    EXPECT_NEAR(plan.left.max, 6.1, 1e-9);
}

TEST_F(ChartPlanTest, ASeriesWithoutDataShowsAFlatLineOverTheLastDay)
{
    fill(main, 2, 10);
    const ChartPlan plan = buildChartPlan(ChartOptions(), main, nullptr, colours, now);
    ASSERT_EQ(plan.series.size(), 1);
    EXPECT_EQ(plan.series[0].points, (QList<QPointF>{QPointF(now - 86400, 0), QPointF(now, 0)}));
}

TEST_F(ChartPlanTest, TheSecondSeriesGoesOnTheRightAxis)
{
    fill(main, 4, 10);
    fill(second, 4, 10);
    for (StatPoint &p : second.data)
        p.mean *= 100;
    const ChartPlan plan =
        buildChartPlan(options(QStringLiteral("use2ndYAxes=yes,2ndSID=2,Y2yname=6B57,yname=43")),
                       main, &second, colours, now);
    ASSERT_EQ(plan.series.size(), 2);
    EXPECT_FALSE(plan.series[0].secondAxis);
    EXPECT_TRUE(plan.series[1].secondAxis);
    EXPECT_EQ(plan.series[1].stroke, colours.secondSeries);
    EXPECT_EQ(plan.series[1].stackIndex, 11);
    EXPECT_TRUE(plan.right.used);
    EXPECT_GT(plan.right.max, 400);
    EXPECT_LT(plan.left.max, 10);
    EXPECT_EQ(plan.left.title, QStringLiteral("C"));
    EXPECT_EQ(plan.right.title, QStringLiteral("kW"));
}

TEST(ChartScalesTest, UnitsAndFormats)
{
    struct Unit
    {
        int timetype, slots;
        double days;
    };
    const Unit units[] = {{1, 14, 0.25}, {1, 25, 0.125},    {1, 6, 1},   {3, 15, 1},   {3, 8, 2},
                          {5, 61, 1},    {5, 7, 15},        {8, 37, 30}, {8, 10, 120}, {8, 7, 182},
                          {8, 6, 365},   {2, 61, 1.0 / 60}, {7, 20, 0.5}};
    for (const Unit &u : units)
        EXPECT_DOUBLE_EQ(chartXUnitDays(u.timetype, u.slots), u.days)
            << u.timetype << " " << u.slots;
    EXPECT_EQ(chartTimeType(0, 5), 5);
    EXPECT_EQ(chartTimeType(31, 5), 3);
    EXPECT_EQ(chartXLabelFormat(1, 0.25), QStringLiteral("ddd H:mm"));
    EXPECT_EQ(chartXLabelFormat(1, 1), QStringLiteral("ddd"));
    EXPECT_EQ(chartXLabelFormat(8), QStringLiteral("MM yyyy"));
}

// A value axis labels as many round steps as its length has room for, each a label's pitch
// from the next, inside its range; a range too short for two of them grows to the whole steps
// around it (a fixed one labels its ends instead).
TEST(ChartAxesTest, AValueAxisTakesTheSmallestRoundStepItsLengthHolds)
{
    struct Case
    {
        const char *what;
        double min, max;
        bool fixed;
        qreal length, pitch;
        double step, first, last;
        double axisMin, axisMax;
    } const cases[] = {
        {"a temperature band, full screen", 16.7, 23.3, false, 600, 20, 0.5, 17, 23, 16.7, 23.3},
        {"the band in a row", 16.7, 23.3, false, 150, 20, 1, 17, 23, 16.7, 23.3},
        {"the band, larger labels", 16.7, 23.3, false, 150, 40, 2, 18, 22, 16.7, 23.3},
        {"the band in a low chart", 16.7, 23.3, false, 30, 20, 50, 0, 50, 0, 50},
        {"totals", 0, 12500, false, 200, 20, 2000, 0, 12000, 0, 12500},
        {"below zero", -7.5, 2.5, false, 100, 20, 2, -6, 2, -7.5, 2.5},
        {"fixed", 0, 100, true, 200, 20, 10, 0, 100, 0, 100},
        {"fixed, short", 0, 100, true, 50, 20, 50, 0, 100, 0, 100},
        {"fixed, shorter", 0, 100, true, 30, 20, 100, 0, 100, 0, 100},
        {"fixed, no whole step inside: its ends", 0.3, 0.7, true, 25, 20, 0.4, 0.3, 0.7, 0.3, 0.7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ChartValueScale scale = chartValueScale(c.min, c.max, c.fixed, c.length, c.pitch);
        EXPECT_DOUBLE_EQ(scale.step, c.step);
        ASSERT_GE(scale.values.size(), 2);
        EXPECT_NEAR(scale.values.first(), c.first, 1e-9);
        EXPECT_NEAR(scale.values.last(), c.last, 1e-9);
        EXPECT_NEAR(scale.min, c.axisMin, 1e-9);
        EXPECT_NEAR(scale.max, c.axisMax, 1e-9);
        EXPECT_GE(c.length * scale.step / (scale.max - scale.min) + 1e-9, c.pitch);
    }
    // Shorter than two labels' pitch: none.
    EXPECT_TRUE(chartValueScale(16.7, 23.3, false, 30, 40).values.isEmpty());
    EXPECT_TRUE(chartValueScale(0, 100, true, 10, 20).values.isEmpty());
}

// The labels' texts carry the step's decimals (the chart's one decimal below a step of ten),
// in the user's language; a number wider than its room takes a shorter form of itself.
TEST(ChartAxesTest, ValueTextsCarryTheStepsDecimals)
{
    const QLocale saved;
    QFont font = getDefaultFont();
    font.setPixelSize(14);
    const auto texts = [&font](double min, double max, double step, qreal room = 1000) {
        return chartValueTexts(chartValueScale(min, max, false, 1000 * (max - min) / step, 999),
                               font, room);
    };
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(texts(16.5, 18, 0.5), (QStringList{"16.5", "17.0", "17.5", "18.0"}));
    EXPECT_EQ(texts(16, 20, 2), (QStringList{"16.0", "18.0", "20.0"}));
    EXPECT_EQ(texts(0, 0.1, 0.05), (QStringList{"0.00", "0.05", "0.10"}));
    EXPECT_EQ(texts(0, 4000, 2000), (QStringList{"0", "2000", "4000"}));
    EXPECT_EQ(texts(0, 4e12, 2e12, 30), (QStringList{"0", "2E+12", "4E+12"}));
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(texts(16.5, 17, 0.5), (QStringList{"16,5", "17,0"}));
    QLocale::setDefault(saved);
}

// Charts of the kinds the issue shows, at the sizes they are drawn in (a row in the narrow
// frame of a wide window, a row of the default window, full screen, a plan's chart), with
// small and large labels: every text stands whole inside the chart and apart from every other,
// each value axis and the time axis show at least two labels where they are shown, and the
// curves keep at least half the chart.
TEST(ChartAxesTest, TextsStandWholeAndApartAroundTheCurves)
{
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const auto plan = [](int timetype, ChartAxisPlan left, ChartAxisPlan right, bool bars) {
        ChartPlan p;
        p.timetype = timetype;
        p.left = left;
        p.right = right;
        ChartSeriesPlan series;
        series.kind = bars ? ChartSeriesPlan::StackedBar : ChartSeriesPlan::Line;
        const int hours = bars ? 24 : 48;
        for (int hour = 0; hour <= hours; ++hour)
            series.points.append(QPointF(1797292800.0 + hour * 3600, hour % 7));
        p.series.append(series);
        return p;
    };
    const ChartAxisPlan band{true, 16.7, 23.3, false, QStringLiteral("\u00B0C")};
    const ChartAxisPlan energy{true, 0, 1.6, false, QStringLiteral("kWh")};
    const ChartAxisPlan solar{true, 0, 4.2, false, QStringLiteral("kWh")};
    const ChartAxisPlan totals{true, 0, 12500, false, QStringLiteral("kWh")};
    struct Kind
    {
        const char *what;
        ChartPlan plan;
        bool bars;
    } const kinds[] = {
        {"band", plan(1, band, {}, false), false},
        {"two axes", plan(1, energy, solar, false), false},
        {"totals in bars", plan(1, totals, {}, true), true},
    };
    const QSizeF sizes[] = {{270, 200}, {360, 240}, {1880, 1000}, {120, 80}};
    for (const int labelPixels : {12, 20}) {
        ChartFonts fonts;
        fonts.title = fonts.axisTitle = fonts.label = getDefaultFont();
        fonts.title.setPixelSize(18);
        fonts.axisTitle.setPixelSize(16);
        fonts.label.setPixelSize(labelPixels);
        for (const Kind &kind : kinds)
            for (const QSizeF &size : sizes) {
                SCOPED_TRACE(testing::Message() << kind.what << " " << size.width() << "x"
                                                << size.height() << " labels " << labelPixels);
                const ChartAxesLayout layout =
                    layoutChartAxes(kind.plan, QStringLiteral("Outside temperature"), 0.125, size,
                                    fonts, kind.bars);
                EXPECT_GE(layout.plot.width(), size.width() / 2);
                EXPECT_GE(layout.plot.height(), size.height() / 2);
                QList<ChartText> texts = layout.leftLabels + layout.rightLabels + layout.timeLabels;
                for (const ChartText *t : {&layout.title, &layout.leftTitle, &layout.rightTitle})
                    if (!t->text.isEmpty())
                        texts << *t;
                for (qsizetype a = 0; a < texts.size(); ++a) {
                    const ChartText &t = texts[a];
                    EXPECT_FALSE(t.text.contains(QChar(0x2026)) || t.text.contains("..."))
                        << t.text.toStdString();
                    EXPECT_TRUE(
                        QRectF(QPointF(), size).adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.box))
                        << t.text.toStdString();
                    for (qsizetype b = a + 1; b < texts.size(); ++b)
                        EXPECT_FALSE(t.box.intersects(texts[b].box))
                            << t.text.toStdString() << " and " << texts[b].text.toStdString();
                }
                for (const QList<ChartText> *labels :
                     {&layout.leftLabels, &layout.rightLabels, &layout.timeLabels})
                    EXPECT_NE(labels->size(), 1);
                // A chart of a row or larger shows all its axes' labels.
                if (size.width() >= 18 * labelPixels) {
                    EXPECT_GE(layout.leftLabels.size(), 2);
                    EXPECT_GE(layout.timeLabels.size(), 2);
                    EXPECT_EQ(layout.rightLabels.isEmpty(), !kind.plan.right.used);
                }
            }
        // Full screen, the band labels its range in more than a few steps.
        const ChartAxesLayout full =
            layoutChartAxes(kinds[0].plan, {}, 0.125, {1880, 1000}, fonts, false);
        EXPECT_GE(full.leftLabels.size(), 6);
        // A label stands at its value.
        for (const ChartText &label : full.leftLabels)
            EXPECT_NEAR(label.box.center().y(),
                        full.plot.bottom() - (label.at - full.left.min) /
                                                 (full.left.max - full.left.min) *
                                                 full.plot.height(),
                        0.5);
    }
    QLocale::setDefault(saved);
}

} // namespace
