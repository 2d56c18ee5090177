#pragma once

#include "widgets/TorvixBaseCell.h"

#include <QPointer>

class TChartView;

// A list row holding a statistics chart (component type "graph"): the chart of the statistics
// id in the component's value, three quarters as high as the row is wide. In design one the
// row's caption shows the component's name above the chart; in the classic design the chart
// carries it as its title.
class TorvixGraphCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixGraphCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    void setFGColor(ArgbColor c) override;
    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void RefreshValues() override;

    TChartView *chartView() const { return chartv; }

private:
    TChartView *chartv = nullptr;
};
