#include "views/charts/QtChartSurface.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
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

void styleValueAxis(QValueAxis *axis, const ChartLook &look)
{
    // Its labels and title are the chart's texts (setTexts).
    axis->setLabelsVisible(false);
    axis->setTitleVisible(false);
    axis->setMinorTickCount(0);
    axis->setLineVisible(!look.designOne);
    axis->setLinePenColor(argb(look.text));
    axis->setGridLineVisible(false);
}

// The axis' range and its ticks (and grid lines) at the labelled values.
void scaleValueAxis(QValueAxis *axis, const ChartValueScale &scale)
{
    axis->setRange(scale.min, scale.max);
    if (scale.step > 0 && !scale.values.isEmpty()) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(scale.values.first());
        axis->setTickInterval(scale.step);
    } else {
        axis->setTickType(QValueAxis::TicksFixed);
        axis->setTickCount(2);
    }
}

// A text drawn in the room the chart's layout gave it, whatever room the font would take.
class BoxedText : public QGraphicsSimpleTextItem
{
public:
    BoxedText(const QString &text, QSizeF size, QGraphicsItem *parent)
        : QGraphicsSimpleTextItem(text, parent)
        , m_size(size)
    {}
    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(boundingRect());
        return path;
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setFont(font());
        painter->setPen(brush().color());
        painter->drawText(boundingRect(), Qt::AlignCenter | Qt::TextDontClip, text());
    }

private:
    QSizeF m_size;
};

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

void QtChartSurface::resizeEvent(QResizeEvent *event)
{
    // The chart takes the view's size and no smallest size of its own: its texts are placed
    // for the size it has (setTexts).
    QGraphicsView::resizeEvent(event);
    chart()->resize(size());
    setSceneRect(QRectF(QPointF(), QSizeF(size())));
}

void QtChartSurface::setBackground(QRgb fill)
{
    chart()->setBackgroundPen(Qt::NoPen);
    chart()->setBackgroundBrush(argb(fill));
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

    auto *timeAxis = new QCategoryAxis;
    timeAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    timeAxis->setLabelsVisible(false); // the chart's texts (setTexts)
    timeAxis->setLineVisible(!look.designOne);
    timeAxis->setLinePenColor(argb(look.text));
    chart->addAxis(timeAxis, Qt::AlignBottom);

    auto *left = new QValueAxis;
    styleValueAxis(left, look);
    chart->addAxis(left, Qt::AlignLeft);
    QValueAxis *right = nullptr;
    if (plan.right.used) {
        right = new QValueAxis;
        styleValueAxis(right, look);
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
            // The band does not own its bounds: they go with it when the next draw removes it.
            upper->setParent(area);
            lower->setParent(area);
            area->setPen(Qt::NoPen);
            area->setBrush(s.fill ? QBrush(argb(s.fill)) : QBrush(Qt::NoBrush));
            attach(area, s.secondAxis);
            break;
        }
        }
    }
}

void QtChartSurface::setTexts(const ChartAxesLayout &layout, const ChartFonts &fonts, QRgb colour)
{
    QChart *chart = this->chart();
    chart->setPlotArea(layout.plot);
    const QList<QAbstractAxis *> values = chart->axes(Qt::Vertical);
    for (QAbstractAxis *axis : values) {
        if (auto *value = qobject_cast<QValueAxis *>(axis))
            scaleValueAxis(value, axis->alignment() == Qt::AlignRight ? layout.right : layout.left);
    }
    const QList<QAbstractAxis *> times = chart->axes(Qt::Horizontal);
    if (auto *time = times.isEmpty() ? nullptr : qobject_cast<QCategoryAxis *>(times.first())) {
        for (const QString &label : time->categoriesLabels())
            time->remove(label);
        // The axis keeps one category per text (they draw the classic grid's lines): repeated
        // texts stay apart invisibly.
        QSet<QString> used;
        for (const ChartText &label : layout.timeLabels) {
            QString key = label.text;
            while (used.contains(key))
                key += QChar(0x200B);
            used.insert(key);
            time->append(key, label.at);
        }
        time->setStartValue(layout.timeFrom);
        time->setRange(layout.timeFrom, layout.timeTo);
    }

    qDeleteAll(m_texts);
    m_texts.clear();
    if (!layout.title.text.isEmpty())
        addText(layout.title, fonts.title, colour);
    for (const ChartText *title : {&layout.leftTitle, &layout.rightTitle}) {
        if (!title->text.isEmpty())
            addText(*title, fonts.axisTitle, colour);
    }
    for (const QList<ChartText> *labels :
         {&layout.leftLabels, &layout.rightLabels, &layout.timeLabels}) {
        for (const ChartText &label : *labels)
            addText(label, fonts.label, colour);
    }
}

void QtChartSurface::addText(const ChartText &text, const QFont &font, QRgb colour)
{
    const QRectF &box = text.box;
    // A turned text is as long as its box is high.
    const QSizeF size = text.turn != 0 ? box.size().transposed() : box.size();
    auto *item = new BoxedText(text.text, size, chart());
    item->setFont(font);
    item->setBrush(argb(colour));
    item->setZValue(100); // above the curves
    item->setRotation(text.turn);
    // Turned about its top left corner: a quarter turn back puts the text above that corner,
    // a quarter turn on to its left.
    if (text.turn < 0)
        item->setPos(box.left(), box.bottom());
    else if (text.turn > 0)
        item->setPos(box.right(), box.top());
    else
        item->setPos(box.topLeft());
    m_texts << item;
}
