#include "views/ChartAxes.h"
#include "views/ChartPlan.h"
#include "widgets/oDesign.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Two days of hourly points, drawn as a line.
ChartPlan twoDays()
{
    ChartPlan plan;
    plan.timetype = 1;
    plan.left = {true, 0, 5, false, {}};
    ChartSeriesPlan line;
    for (int hour = 0; hour <= 48; ++hour)
        line.points.append(QPointF(1797292800.0 + hour * 3600, hour % 5));
    plan.series.append(line);
    return plan;
}

// The time labels stand side by side below the curves without touching, each at its time, at
// least two of them (a day's hours without their weekday where that makes room, the midnight
// its weekday); a chart too narrow for two shows none.
TEST(ChartDrawingTest, TimeLabelsStandApartUnderTheCurves)
{
    QLocale::setDefault(QLocale::c());
    ChartFonts fonts;
    fonts.title = fonts.axisTitle = fonts.label = getDefaultFont();
    fonts.label.setPixelSize(16);
    const ChartPlan plan = twoDays();
    const double first = plan.series.first().points.first().x();
    const double last = plan.series.first().points.last().x();
    struct Case
    {
        int width;
        int least, most; // labels
    } const cases[] = {{1200, 4, 60}, {400, 3, 8}, {240, 2, 5}, {60, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        const ChartAxesLayout layout =
            layoutChartAxes(plan, {}, 0.125, QSizeF(c.width, 300), fonts, false);
        const QList<ChartText> &labels = layout.timeLabels;
        EXPECT_GE(labels.size(), c.least);
        EXPECT_LE(labels.size(), c.most);
        EXPECT_NE(labels.size(), 1);
        for (qsizetype n = 0; n < labels.size(); ++n) {
            const ChartText &label = labels[n];
            EXPECT_GE(label.at, first);
            EXPECT_LE(label.at, last);
            const qreal x = layout.plot.left() + (label.at - layout.timeFrom) /
                                                     (layout.timeTo - layout.timeFrom) *
                                                     layout.plot.width();
            EXPECT_NEAR(label.box.center().x(), x, 0.5);
            EXPECT_GE(label.box.left(), 0);
            EXPECT_LE(label.box.right(), c.width);
            if (n > 0)
                EXPECT_GT(label.box.left(), labels[n - 1].box.right()) << label.text.toStdString();
        }
    }
}

} // namespace
