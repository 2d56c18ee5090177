#include "views/ChartDrawing.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The shorter side of a chart in a row of the default window, and how far its texts grow.
constexpr qreal rowChartSide = 240;
constexpr qreal mostTextGrowth = 2;
constexpr int mostTimeLabels = 60;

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

ChartTimeLabels chartTimeLabels(const ChartPlan &plan, double unitDays, int width,
                                const QFont &labelFont)
{
    ChartTimeLabels axis;
    const QList<QPointF> &points = plan.series.first().points;
    const double first = points.first().x();
    const double last = points.last().x();
    const bool bars = chartDrawsBars(plan, width);
    // The value axes and their titles take about this much of the width.
    const int plotWidth = width - (plan.right.used ? 150 : 90);
    // Bars stand at indices: a time maps to the index it falls on.
    const auto position = [&](double time) {
        if (!bars)
            return time;
        return last > first ? (time - first) / (last - first) * double(points.size() - 1) : 0.0;
    };
    const QLocale locale;
    // The axis cuts a label short that is wider than its spacing: space them wider then.
    const QFontMetrics metrics(labelFont);
    const auto labelWidth = [&](const QString &format) {
        const QDateTime widest(QDate(2000, 12, 30), QTime(23, 59), Qt::UTC);
        return metrics.horizontalAdvance(locale.toString(widest, format)) + 12;
    };
    // The first label needs most of a spacing of room on its left, as every other one.
    const auto labelTimes = [first, last](double unit) {
        QList<double> times;
        double t = std::ceil(first / unit) * unit;
        if (t - first < 0.6 * unit)
            t += unit;
        for (; t <= last; t += unit)
            times.append(t);
        return times;
    };
    const int room = qMax(plotWidth, 50);
    double unit = qMax(unitDays * 86400, 60.0);
    QString format = chartXLabelFormat(plan.timetype, unit / 86400);
    const auto tooClose = [&] {
        return last > first && unit / (last - first) * room < labelWidth(format);
    };
    while ((last - first) / unit > mostTimeLabels || tooClose()) {
        // A chart too narrow for two labels side by side keeps the one of its round times
        // nearest its middle, where that one fits (not one at its end).
        if (labelTimes(unit * 2).size() < 2)
            break;
        unit *= 2;
        format = chartXLabelFormat(plan.timetype, unit / 86400);
    }
    QList<double> times = labelTimes(unit);
    if (tooClose() && !times.isEmpty()) {
        const double middle = (first + last) / 2;
        const double nearest =
            *std::min_element(times.begin(), times.end(), [middle](double a, double b) {
                return std::abs(a - middle) < std::abs(b - middle);
            });
        times = labelWidth(format) <= room ? QList<double>{nearest} : QList<double>{};
    }
    QStringList used;
    for (const double t : std::as_const(times)) {
        QString text = locale.toString(QDateTime::fromSecsSinceEpoch(qint64(t), Qt::UTC), format);
        // The axis keeps one label per text: repeated times of day stay apart invisibly.
        while (used.contains(text))
            text += QChar(0x200B);
        used.append(text);
        axis.labels.append({text, position(t)});
    }
    axis.from = bars ? -0.5 : first;
    axis.to = bars ? double(points.size()) - 0.5 : last;
    return axis;
}
