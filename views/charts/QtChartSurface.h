#pragma once

#include "views/ChartModule.h"

#include <QChartView>

class QGraphicsSimpleTextItem;

// A chart of Qt Charts as the chart control draws it. The curves lie where the chart's layout
// puts them (ChartAxesLayout), and the chart draws the layout's texts itself: Qt Charts would
// cut value labels short to keep its axes narrow.
class QtChartSurface : public QChartView, public IChartSurface
{
    Q_OBJECT
public:
    explicit QtChartSurface(QWidget *parent);

    QWidget *widget() override { return this; }
    void setBackground(QRgb fill) override;
    void draw(const ChartPlan &plan, const ChartLook &look) override;
    void setTexts(const ChartAxesLayout &layout, const ChartFonts &fonts, QRgb colour) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addText(const ChartText &text, const QFont &font, QRgb colour);

    QList<QGraphicsSimpleTextItem *> m_texts;
};
