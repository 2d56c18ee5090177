/*
 * Wraps the energy flow overview in a list row and feeds it. Options and colours are passed
 * straight through, while values from processStatusString and setValue meet in takeValue, which
 * lets through only the key of all energy values. RefreshValues asks for that same key, with this
 * row as the receiver of the reply.
 */
#include "cells/TorvixSEMOverviewCell.h"

#include "model/IKanzo.h"
#include "model/ThemeChoice.h"
#include "views/TorvixSEMOverview.h"
#include "widgets/ToLabel.h"

namespace {

constexpr qreal rowHeight = 240;

bool isEnergyValuesKey(const QString &key)
{
    const QString all = allEnergyElementsKey();
    return key == all || key == all.mid(3); // with or without "cid"
}

} // namespace

TorvixSEMOverviewCell::TorvixSEMOverviewCell(QObject *AOwner, TorvixPageComponent *pc,
                                             QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , m_overview(new TorvixSEMOverview(pc, this))
{
    // The overview names its consumption itself: the caption would lie under it.
    for (ToLabel *label : {leftLabel.data(), rightLabel.data()}) {
        if (label)
            label->hide();
    }
    // The component's options go to the overview directly here; later ones come through setExtra.
    if (pc)
        m_overview->setExtra(pc->extra);
}

void TorvixSEMOverviewCell::setFGColor(ArgbColor c)
{
    TorvixBaseCell::setFGColor(c);
    // Setting the field alone redraws nothing, so updateViewColors has to follow.
    m_overview->fgColor = c;
    m_overview->updateViewColors();
}

void TorvixSEMOverviewCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    m_overview->setExtra(s);
}

void TorvixSEMOverviewCell::doLayout(QObject *Sender)
{
    const qreal shadow = bgdesign ? bgdesign->bottomInset : 0;
    // The height is set before the base layout runs, and innerHeight is read only after it. At
    // scale 1.5 with a bottom inset of 6 the row is 366 high.
    setCellHeight(rowHeight * getUiScale() + shadow);
    TorvixBaseCell::doLayout(Sender);
    const int left = DesignOne() ? 20 : 10;
    // Subtracting 20 from the height leaves 10 free above and below; a row smaller than its
    // margins gives size 0, not a negative one.
    m_overview->setGeometry(left, 10, qMax(0, width() - 2 * left),
                            qMax(0, qRound(innerHeight) - 20));
}

CellStatusKeys TorvixSEMOverviewCell::statusKeys() const
{
    CellStatusKeys keys = enableBindingKeys();
    // Both spellings are registered, matching the two that isEnergyValuesKey accepts.
    keys.status << allEnergyElementsKey() << allEnergyElementsKey().mid(3);
    return keys;
}

void TorvixSEMOverviewCell::takeValue(const QString &key, const QString &value)
{
    if (isEnergyValuesKey(key))
        m_overview->setValue(value);
}

void TorvixSEMOverviewCell::processStatusString(const QString &group, const QString &value,
                                                const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    takeValue(group, value);
}

void TorvixSEMOverviewCell::setValue(const QString &id, const QString &, const QString &value, int)
{
    takeValue(id, value);
}

void TorvixSEMOverviewCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    // Only a live gateway or a demo answers; asking otherwise would only fill the queue.
    IKanzo *kanzo = Kanzo();
    if (kanzo && (kanzo->isConnected() || kanzo->demoNumber() != 0))
        kanzo->getValueForGroup(allEnergyElementsKey(), valueReplyTo(this), 0);
}
