#include "views/ScaledChartView.h"

#include <QChart>

ScaledChartView::ScaledChartView(QChart *chart, QWidget *parent)
    : QChartView(chart, parent)
{}

void ScaledChartView::setContentScale(qreal scale)
{
    scale = scale > 0 ? scale : 1;
    if (scale == m_scale)
        return;
    m_scale = scale;
    fitChart();
}

QSize ScaledChartView::contentSize() const
{
    return (QSizeF(size()) / m_drawn).toSize();
}

void ScaledChartView::resizeEvent(QResizeEvent *event)
{
    // The base chart view would give the chart the view's size and make the chart's smallest
    // size the view's, growing a small view beyond its room: a scaled chart fits itself.
    if (m_scale == 1)
        QChartView::resizeEvent(event);
    else
        QGraphicsView::resizeEvent(event);
    fitChart();
}

void ScaledChartView::fitChart()
{
    resetTransform();
    m_drawn = 1;
    if (!chart() || size().isEmpty())
        return;
    if (m_scale == 1) {
        // As the base view lays it out.
        chart()->resize(size());
        setSceneRect(chart()->geometry());
        return;
    }
    setMinimumSize(0, 0);
    // A chart laid out smaller than its title and axes need would be cut at its bottom.
    const QSizeF smallest = chart()->effectiveSizeHint(Qt::MinimumSize);
    m_drawn = m_scale;
    if (smallest.width() > 0)
        m_drawn = qMin(m_drawn, width() / smallest.width());
    if (smallest.height() > 0)
        m_drawn = qMin(m_drawn, height() / smallest.height());
    chart()->resize(QSizeF(size()) / m_drawn);
    setSceneRect(chart()->geometry());
    setTransform(QTransform::fromScale(m_drawn, m_drawn));
}
