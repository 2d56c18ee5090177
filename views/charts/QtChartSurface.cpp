#include "views/charts/QtChartSurface.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QLocale>
#include <QMap>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace {

constexpr QRgb designOneGrid = 0x80919191;

QColor argb(QRgb c)
{
    return QColor::fromRgba(c);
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
    axis->setLabelsFont(look.labelFont);
    axis->setLabelsColor(argb(look.text));
    axis->setTitleFont(look.axisTitleFont);
    axis->setTitleBrush(argb(look.text));
    axis->setTitleText(plan.title.toHtmlEscaped()); // read as markup by the chart
    axis->setLineVisible(!look.designOne);
    axis->setLinePenColor(argb(look.text));
    axis->setGridLineVisible(false);
}

} // namespace

QtChartSurface::QtChartSurface(QWidget *parent)
    : QChartView(new QChart, parent)
{
    QChart *shown = chart();
    shown->legend()->hide();
    shown->setBackgroundRoundness(0);
    shown->layout()->setContentsMargins(0, 0, 0, 0);
    shown->setMargins(QMargins(2, 2, 2, 2));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::transparent);
    setStyleSheet(QStringLiteral("background: transparent"));
}

void QtChartSurface::setContentScale(qreal scale)
{
    scale = scale > 0 ? scale : 1;
    if (scale == m_scale)
        return;
    m_scale = scale;
    fitChart();
}

void QtChartSurface::resizeEvent(QResizeEvent *event)
{
    // The base chart view would give the chart the view's size and make the chart's smallest
    // size the view's, growing a small view beyond its room: a scaled chart fits itself.
    if (m_scale == 1)
        QChartView::resizeEvent(event);
    else
        QGraphicsView::resizeEvent(event);
    fitChart();
}

void QtChartSurface::fitChart()
{
    resetTransform();
    m_drawn = 1;
    leaveOut(0);
    if (size().isEmpty())
        return;
    if (m_scale == 1) {
        // As the base view lays it out.
        chart()->resize(size());
        setSceneRect(chart()->geometry());
        return;
    }
    setMinimumSize(0, 0);
    // A small chart (on a small plan) is laid out at its own size, so that its texts keep the
    // size they are given: it leaves out its title, then its value axes' labels, while they
    // leave its curves less than half of it, and is drawn smaller only where even its time
    // axis has no room.
    const auto roomy = [this] {
        chart()->resize(size());
        chart()->layout()->activate();
        const QRectF plot = chart()->plotArea();
        return plot.width() >= width() / 2.0 && plot.height() >= height() / 2.0;
    };
    for (int parts = 1; parts <= 2 && !roomy(); ++parts)
        leaveOut(parts);
    // Less than four lines of its labels high, a chart has no room for a readable time label
    // beside its curves (the axis would show "…"): it shows its curves alone.
    const QList<QAbstractAxis *> times = chart()->axes(Qt::Horizontal);
    if (!times.isEmpty() && height() < 4 * QFontMetricsF(times.first()->labelsFont()).height())
        leaveOut(3);
    const QSizeF smallest = chart()->effectiveSizeHint(Qt::MinimumSize);
    if (smallest.width() > 0)
        m_drawn = qMin(m_drawn, width() / smallest.width());
    if (smallest.height() > 0)
        m_drawn = qMin(m_drawn, height() / smallest.height());
    chart()->resize(QSizeF(size()) / m_drawn);
    setSceneRect(chart()->geometry());
    setTransform(QTransform::fromScale(m_drawn, m_drawn));
}

void QtChartSurface::refit()
{
    // What the chart holds changes the room it needs.
    if (m_scale == 1)
        leaveOut(0);
    else
        fitChart();
}

void QtChartSurface::leaveOut(int parts)
{
    if (chart()->title() != (parts >= 1 ? QString() : m_title))
        chart()->setTitle(parts >= 1 ? QString() : m_title);
    for (QAbstractAxis *axis : chart()->axes(Qt::Vertical)) {
        axis->setLabelsVisible(parts < 2);
        axis->setTitleVisible(parts < 2);
    }
    for (QAbstractAxis *axis : chart()->axes(Qt::Horizontal))
        axis->setLabelsVisible(parts < 3);
}

void QtChartSurface::setBackground(QRgb fill)
{
    chart()->setBackgroundPen(Qt::NoPen);
    chart()->setBackgroundBrush(argb(fill));
}

void QtChartSurface::setTitle(const QString &markup, QRgb colour)
{
    chart()->setTitleBrush(argb(colour));
    m_title = markup;
    refit();
}

void QtChartSurface::setTitleFont(const QFont &font)
{
    chart()->setTitleFont(font);
    refit();
}

void QtChartSurface::draw(const ChartPlan &plan, const ChartLook &look)
{
    QChart *chart = this->chart();
    chart->removeAllSeries();
    const QList<QAbstractAxis *> oldAxes = chart->axes();
    for (QAbstractAxis *axis : oldAxes) {
        chart->removeAxis(axis);
        delete axis;
    }
    const bool bars = look.bars;
    // The value labels take the decimal separator of the user's language.
    chart->setLocale(QLocale());
    chart->setLocalizeNumbers(true);

    auto *timeAxis = new QCategoryAxis;
    timeAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    timeAxis->setLabelsFont(look.labelFont);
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
    refit();
}

void QtChartSurface::setTimeLabels(const ChartTimeLabels &labels)
{
    const QList<QAbstractAxis *> axes = chart()->axes(Qt::Horizontal);
    auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis *>(axes.first());
    if (!axis)
        return;
    for (const QString &label : axis->categoriesLabels())
        axis->remove(label);
    for (const ChartTimeLabels::Label &label : labels.labels)
        axis->append(label.text, label.at);
    axis->setStartValue(labels.from);
    axis->setRange(labels.from, labels.to);
    refit();
}
