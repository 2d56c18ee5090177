#include "views/ChartDrawing.h"

#include "widgets/oDesign.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QFontMetrics>
#include <QLineSeries>
#include <QLocale>
#include <QMap>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <cmath>

namespace {

constexpr QRgb designOneGrid = 0x80919191;
// The shorter side of a chart in a row of the default window, and how far its texts grow.
constexpr qreal rowChartSide = 240;
constexpr qreal mostTextGrowth = 2;
constexpr int mostTimeLabels = 60;

QColor argb(QRgb c)
{
    return QColor::fromRgba(c);
}

QFont sized(QFont font, float pixels)
{
    font.setPixelSize(qMax(1, qRound(pixels)));
    return atLeastReadableSize(font);
}

// Bars drawn as bars: more bars than a third of the chart's pixels would be thinner than a
// pixel, and are drawn as the stacked areas they fill instead.
bool drawsBars(const ChartPlan &plan, int width)
{
    if (plan.series.isEmpty() || width < 3 * plan.series.first().points.size())
        return false;
    return std::any_of(plan.series.begin(), plan.series.end(), [](const ChartSeriesPlan &s) {
        return s.kind == ChartSeriesPlan::StackedBar;
    });
}

// Bars stand at their point's index; lines and areas at their time.
QList<QPointF> placed(const ChartSeriesPlan &s, bool bars)
{
    if (!bars)
        return s.points;
    QList<QPointF> points;
    for (qsizetype i = 0; i < s.points.size(); ++i)
        points.append(QPointF(double(i), s.points[i].y()));
    return points;
}

void styleValueAxis(QValueAxis *axis, const ChartAxisPlan &plan, const ChartLook &look)
{
    axis->setRange(plan.min, plan.max);
    axis->setLabelFormat(QStringLiteral("%.1f"));
    axis->setMinorTickCount(0);
    const double span = plan.max - plan.min;
    if (plan.step > 0 && span / plan.step <= 30) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(plan.step);
    } else {
        axis->setTickCount(6);
    }
    axis->setLabelsFont(sized(look.font, 12 * look.textScale));
    axis->setLabelsColor(argb(look.text));
    axis->setTitleFont(sized(look.font, 16 * look.textScale));
    axis->setTitleBrush(argb(look.text));
    axis->setTitleText(plan.title.toHtmlEscaped()); // read as markup by the chart
    axis->setLineVisible(!look.designOne);
    axis->setLinePenColor(argb(look.text));
    axis->setGridLineVisible(false);
}

} // namespace

float chartTextScale(QSize chart, float uiScale)
{
    const qreal side = qMin(chart.width(), chart.height());
    return float(uiScale * qBound(1.0, side / (rowChartSide * uiScale), mostTextGrowth));
}

void drawChartPlan(QChart *chart, const ChartPlan &plan, const ChartLook &look)
{
    chart->removeAllSeries();
    const QList<QAbstractAxis *> oldAxes = chart->axes();
    for (QAbstractAxis *axis : oldAxes) {
        chart->removeAxis(axis);
        delete axis;
    }
    const bool bars = drawsBars(plan, look.width);
    // The value labels take the decimal separator of the user's language.
    chart->setLocale(QLocale());
    chart->setLocalizeNumbers(true);

    auto *timeAxis = new QCategoryAxis;
    timeAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    timeAxis->setLabelsFont(sized(look.font, 12 * look.textScale));
    timeAxis->setLabelsColor(argb(look.text));
    timeAxis->setLabelsAngle(0); // spaced to fit side by side (labelTimeAxis)
    timeAxis->setLineVisible(!look.designOne);
    timeAxis->setLinePenColor(argb(look.text));
    chart->addAxis(timeAxis, Qt::AlignBottom);

    auto *left = new QValueAxis;
    styleValueAxis(left, plan.left, look);
    chart->addAxis(left, Qt::AlignLeft);
    QValueAxis *right = nullptr;
    if (plan.right.used) {
        right = new QValueAxis;
        styleValueAxis(right, plan.right, look);
        chart->addAxis(right, Qt::AlignRight);
    }
    if (look.designOne) {
        left->setGridLineVisible(true);
        left->setGridLinePen(QPen(argb(designOneGrid), 1));
        timeAxis->setGridLineVisible(false);
    } else {
        const bool grid = look.bgStyle % 2 == 1;
        left->setGridLineVisible(grid);
        timeAxis->setGridLineVisible(grid);
    }

    // Stacked parts add up per stack index and axis.
    QMap<int, QList<double>> stackTops;
    QMap<int, QStackedBarSeries *> barStacks;
    const auto attach = [&](QAbstractSeries *series, bool secondAxis) {
        chart->addSeries(series);
        series->attachAxis(timeAxis);
        series->attachAxis(secondAxis && right ? right : left);
    };
    for (const ChartSeriesPlan &s : plan.series) {
        const QList<QPointF> points = placed(s, bars);
        const int stackKey = s.stackIndex * 2 + (s.secondAxis ? 1 : 0);
        switch (s.kind) {
        case ChartSeriesPlan::Line: {
            auto *line = new QLineSeries;
            line->append(points);
            line->setPen(QPen(argb(s.stroke), 2 * look.scale));
            attach(line, s.secondAxis);
            break;
        }
        case ChartSeriesPlan::StackedBar:
            if (bars) {
                QStackedBarSeries *&stack = barStacks[stackKey];
                if (!stack) {
                    stack = new QStackedBarSeries;
                    stack->setBarWidth(0.8);
                    attach(stack, s.secondAxis);
                }
                auto *set = new QBarSet(QString());
                for (const QPointF &p : points)
                    set->append(p.y());
                set->setColor(s.fill ? argb(s.fill) : QColor(Qt::transparent));
                set->setBorderColor(Qt::transparent);
                stack->append(set);
                break;
            }
            Q_FALLTHROUGH();
        case ChartSeriesPlan::StackedArea: {
            QList<double> &tops = stackTops[stackKey];
            tops.resize(points.size(), 0.0);
            auto *lower = new QLineSeries;
            auto *upper = new QLineSeries;
            for (qsizetype i = 0; i < points.size(); ++i) {
                lower->append(points[i].x(), tops[i]);
                tops[i] += points[i].y();
                upper->append(points[i].x(), tops[i]);
            }
            auto *area = new QAreaSeries(upper, lower);
            area->setPen(Qt::NoPen);
            area->setBrush(s.fill ? QBrush(argb(s.fill)) : QBrush(Qt::NoBrush));
            attach(area, s.secondAxis);
            break;
        }
        }
    }
}

void labelTimeAxis(QChart *chart, const ChartPlan &plan, double unitDays, int width)
{
    const QList<QAbstractAxis *> axes = chart->axes(Qt::Horizontal);
    auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis *>(axes.first());
    if (!axis || plan.series.isEmpty() || plan.series.first().points.isEmpty())
        return;
    const QList<QPointF> &points = plan.series.first().points;
    const double first = points.first().x();
    const double last = points.last().x();
    const bool bars = drawsBars(plan, width);
    // The value axes and their titles take about this much of the width.
    const int plotWidth = width - (plan.right.used ? 150 : 90);
    // Bars stand at indices: a time maps to the index it falls on.
    const auto position = [&](double time) {
        if (!bars)
            return time;
        return last > first ? (time - first) / (last - first) * double(points.size() - 1) : 0.0;
    };
    for (const QString &label : axis->categoriesLabels())
        axis->remove(label);
    const QLocale locale;
    // The axis cuts a label short that is wider than its spacing: space them wider then.
    const QFontMetrics metrics(axis->labelsFont());
    const auto labelWidth = [&](const QString &format) {
        const QDateTime widest(QDate(2000, 12, 30), QTime(23, 59), Qt::UTC);
        return metrics.horizontalAdvance(locale.toString(widest, format)) + 12;
    };
    double unit = qMax(unitDays * 86400, 60.0);
    QString format = chartXLabelFormat(plan.timetype, unit / 86400);
    while ((last - first) / unit > mostTimeLabels ||
           (last > first && unit / (last - first) * qMax(plotWidth, 50) < labelWidth(format))) {
        unit *= 2;
        format = chartXLabelFormat(plan.timetype, unit / 86400);
    }
    QStringList used;
    // The first label needs most of a spacing of room on its left, as every other one.
    double firstLabel = std::ceil(first / unit) * unit;
    if (firstLabel - first < 0.6 * unit)
        firstLabel += unit;
    for (double t = firstLabel; t <= last; t += unit) {
        QString text = locale.toString(QDateTime::fromSecsSinceEpoch(qint64(t), Qt::UTC), format);
        // The axis keeps one label per text: repeated times of day stay apart invisibly.
        while (used.contains(text))
            text += QChar(0x200B);
        used.append(text);
        axis->append(text, position(t));
    }
    const double from = bars ? -0.5 : first;
    const double to = bars ? double(points.size()) - 0.5 : last;
    axis->setStartValue(from);
    axis->setRange(from, to);
}
