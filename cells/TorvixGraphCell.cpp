#include "cells/TorvixGraphCell.h"

#include "core/NumberRoutines.h"
#include "pages/ToLabel.h"
#include "views/TChartView.h"

namespace {

constexpr qreal heightPerWidth = 0.75;
constexpr int inset = 10;

} // namespace

TorvixGraphCell::TorvixGraphCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
{
    chartv = new TChartView(this, pc ? StrToIntSafe(pc->value, 0) : 0);
    if (pc)
        chartv->title = pc->Name;
    if (DesignOne() && leftLabel) {
        leftLabel->setText(pc ? pc->Name : QString());
        leftLabel->setFont(getSmallCaptionFont());
        leftLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    chartv->styleChart();
}

void TorvixGraphCell::setFGColor(ArgbColor c)
{
    TorvixBaseCell::setFGColor(c);
    chartv->fgColor = c;
    chartv->styleChart();
    chartv->updateData();
}

void TorvixGraphCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    chartv->setExtra(s);
}

void TorvixGraphCell::doLayout(QObject *Sender)
{
    const bool one = DesignOne();
    const qreal caption = one ? 40 * SF : 0;
    const qreal shadow = bgdesign ? bgdesign->bottomInset : 0;
    setCellHeight(heightPerWidth * width() + caption + shadow);
    TorvixBaseCell::doLayout(Sender);
    if (one && leftLabel) {
        setDockMargin(leftLabel, Qt::TopEdge, qRound(20 * SF) - 8);
        placeChildren();
    }
    const int chartHeight = qRound(innerHeight - caption) - 2 * inset;
    chartv->setGeometry(inset, qRound(caption) + inset, qMax(0, width() - 2 * inset),
                        qMax(0, chartHeight));
    chartv->doLayout();
}

void TorvixGraphCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    chartv->refreshData();
}
