#include "gateway/TChartStatistics.h"
#include "gateway/TChartStatisticsController.h"
#include "views/ChartPlan.h"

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
    const ChartPlan plan = buildChartPlan(options(QStringLiteral("showMinMax=yes,factor=2,shift=1")),
                                          main, nullptr, colours, now);
    EXPECT_EQ(plan.stattype, 4);
    EXPECT_EQ(plan.timetype, 3);
    ASSERT_EQ(plan.series.size(), 1);
    EXPECT_DOUBLE_EQ(plan.series[0].points[0].y(), 15); // total × 2 + 1
}

TEST_F(ChartPlanTest, ForcedBoundsFixTheAxisAndItsStep)
{
    fill(main, 4, 10);
    const ChartPlan plan = buildChartPlan(
        options(QStringLiteral("forceYas=yes,ymin=0,ymax=100")), main, nullptr, colours, now);
    EXPECT_TRUE(plan.left.forced);
    EXPECT_DOUBLE_EQ(plan.left.min, 0);
    EXPECT_DOUBLE_EQ(plan.left.max, 100);
    EXPECT_DOUBLE_EQ(plan.left.step, 50);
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
    EXPECT_DOUBLE_EQ(plan.left.step, 0); // no span: the chart chooses
}

TEST_F(ChartPlanTest, ASeriesWithoutDataShowsAFlatLineOverTheLastDay)
{
    fill(main, 2, 10);
    const ChartPlan plan = buildChartPlan(ChartOptions(), main, nullptr, colours, now);
    ASSERT_EQ(plan.series.size(), 1);
    EXPECT_EQ(plan.series[0].points,
              (QList<QPointF>{QPointF(now - 86400, 0), QPointF(now, 0)}));
}

TEST_F(ChartPlanTest, TheSecondSeriesGoesOnTheRightAxis)
{
    fill(main, 4, 10);
    fill(second, 4, 10);
    for (StatPoint &p : second.data)
        p.mean *= 100;
    const ChartPlan plan = buildChartPlan(
        options(QStringLiteral("use2ndYAxes=yes,2ndSID=2,Y2yname=6B57,yname=43")), main, &second,
        colours, now);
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

TEST(ChartScalesTest, StepsUnitsAndFormats)
{
    EXPECT_DOUBLE_EQ(chartYStep(100), 50);
    EXPECT_DOUBLE_EQ(chartYStep(0.05), 0.01);
    EXPECT_DOUBLE_EQ(chartYStep(1e6), 10000);
    EXPECT_DOUBLE_EQ(chartYStep(-3), 0);
    struct Unit
    {
        int timetype, slots;
        double days;
    };
    const Unit units[] = {{1, 14, 0.25}, {1, 25, 0.125}, {1, 6, 1},  {3, 15, 1},  {3, 8, 2},
                          {5, 61, 1},    {5, 7, 15},     {8, 37, 30}, {8, 10, 120}, {8, 7, 182},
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

} // namespace
