#pragma once

#include <QChartView>

// A chart view that can draw its chart laid out for a larger or smaller size and scaled to
// fit the view, fonts, margins and lines alike: a chart on a floor plan is the chart of the
// plan's design size made as small or large as the plan.
class ScaledChartView : public QChartView
{
    Q_OBJECT
public:
    ScaledChartView(QChart *chart, QWidget *parent = nullptr);

    // The view's pixels per unit of the chart's layout; 1 lays the chart out at the view's own
    // size. Where the chart would then be smaller than its texts allow, it is drawn smaller.
    void setContentScale(qreal scale);
    // The scale the chart is drawn at.
    qreal drawnScale() const { return m_drawn; }
    // The size the chart is laid out for.
    QSize contentSize() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitChart();

    qreal m_scale = 1;
    qreal m_drawn = 1;
};
