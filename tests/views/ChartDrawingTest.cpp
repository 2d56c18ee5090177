#include "views/ChartDrawing.h"
#include "views/ChartPlan.h"
#include "widgets/oDesign.h"

#include <QFontMetrics>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Two days of hourly points, drawn as a line.
ChartPlan twoDays()
{
    ChartPlan plan;
    plan.timetype = 1;
    ChartSeriesPlan line;
    for (int hour = 0; hour <= 48; ++hour)
        line.points.append(QPointF(1797292800.0 + hour * 3600, hour % 5));
    plan.series.append(line);
    return plan;
}

// The time labels stand side by side without touching; a chart too narrow for two keeps one
// near its middle rather than none.
TEST(ChartDrawingTest, TimeLabelsStandApartAndANarrowChartKeepsOne)
{
    QLocale::setDefault(QLocale::c());
    QFont font = getDefaultFont();
    font.setPixelSize(16);
    const QFontMetrics metrics(font);
    const ChartPlan plan = twoDays();
    const double first = plan.series.first().points.first().x();
    const double last = plan.series.first().points.last().x();
    struct Case
    {
        int width;
        int least, most; // labels
    } const cases[] = {{1200, 4, 60}, {400, 2, 8}, {160, 1, 1}, {100, 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        const ChartTimeLabels labels = chartTimeLabels(plan, 0.125, c.width, font);
        EXPECT_GE(labels.labels.size(), c.least);
        EXPECT_LE(labels.labels.size(), c.most);
        const qreal pixelsPerSecond = qMax(c.width - 90, 50) / (last - first);
        for (qsizetype n = 0; n < labels.labels.size(); ++n) {
            const ChartTimeLabels::Label &label = labels.labels[n];
            EXPECT_GE(label.at, first);
            EXPECT_LE(label.at, last);
            if (n > 0) {
                const qreal apart = (label.at - labels.labels[n - 1].at) * pixelsPerSecond;
                EXPECT_GE(apart, metrics.horizontalAdvance(label.text)) << label.text.toStdString();
            }
        }
        if (labels.labels.size() == 1)
            EXPECT_NEAR(labels.labels.first().at, (first + last) / 2, (last - first) / 4);
    }
}

} // namespace
