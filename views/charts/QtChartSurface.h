#pragma once

#include "views/ChartModule.h"

#include <QChartView>

// A chart of Qt Charts as the chart control draws it.
class QtChartSurface : public QChartView, public IChartSurface
{
    Q_OBJECT
public:
    explicit QtChartSurface(QWidget *parent);

    QWidget *widget() override { return this; }
    void setBackground(QRgb fill) override;
    void setTitle(const QString &markup, QRgb colour) override;
    void setTitleFont(const QFont &font) override;
    void draw(const ChartPlan &plan, const ChartLook &look) override;
    void setTimeLabels(const ChartTimeLabels &labels) override;
    void setContentScale(qreal scale) override;
    qreal drawnScale() const override { return m_drawn; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitChart();
    void refit();
    // Leaves out the title (from 1), the value axes' labels and titles (from 2) and the time
    // axis' labels (3).
    void leaveOut(int parts);

    qreal m_scale = 1;
    qreal m_drawn = 1;
    QString m_title; // markup, shown while there is room for it
};
