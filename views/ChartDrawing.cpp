#include "views/ChartDrawing.h"

#include <algorithm>

namespace {

// The shorter side of a chart in a row of the default window, and how far its texts grow.
constexpr qreal rowChartSide = 240;
constexpr qreal mostTextGrowth = 2;

} // namespace

float chartTextScale(QSize chart, float uiScale)
{
    const qreal side = qMin(chart.width(), chart.height());
    return float(uiScale * qBound(1.0, side / (rowChartSide * uiScale), mostTextGrowth));
}

bool chartDrawsBars(const ChartPlan &plan, int width)
{
    if (plan.series.isEmpty() || width < 3 * plan.series.first().points.size())
        return false;
    return std::any_of(plan.series.begin(), plan.series.end(), [](const ChartSeriesPlan &s) {
        return s.kind == ChartSeriesPlan::StackedBar;
    });
}
