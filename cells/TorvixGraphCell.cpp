#include "cells/TorvixGraphCell.h"

#include "core/NumberRoutines.h"
#include "views/TChartView.h"
#include "widgets/ToLabel.h"

#include <QAbstractScrollArea>

namespace {

constexpr qreal heightPerWidth = 0.75;
constexpr int inset = 10;

// The height of the page area the cell scrolls in; 0 while it is in none.
int visiblePageHeight(const QWidget *cell)
{
    for (const QWidget *up = cell->parentWidget(); up; up = up->parentWidget()) {
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(up))
            return area->viewport()->height();
    }
    return 0;
}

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
    // As tall as three quarters of its width, but never taller than the page shows at once:
    // a wide window does not make a chart that cannot be seen whole.
    qreal height = heightPerWidth * width() + caption + shadow;
    if (const int page = visiblePageHeight(this); page > 0)
        height = qMin(height, qreal(page));
    setCellHeight(height);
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
