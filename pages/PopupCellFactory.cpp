// The floor-plan page's cell factory: the cell a click on an icon opens, by the icon's kind.
// A kind whose cell class does not exist yet gets a captioned base cell; replace its row
// when the class comes.
#include "cells/TorvixEmptyStartCell.h"
#include "cells/TorvixSwitchCell.h"
#include "pages/ToLabel.h"
#include "pages/TorvixBaseCell.h"
#include "pages/TorvixPageCell.h"
#include "pages/TorvixPageComponent.h"
#include "pages/TorvixPhotoPage.h"
#include "views/TorvixSonosCell.h"

#include <QHash>

namespace {

using PopupCellMaker = TorvixBaseCell *(*)(TorvixPhotoPage *page, TorvixPageComponent *pc);

void setCaption(TorvixBaseCell *cell, const QString &caption)
{
    if (cell->leftLabel)
        cell->leftLabel->setText(caption);
}

template <class Cell> TorvixBaseCell *plainCell(TorvixPhotoPage *page, TorvixPageComponent *pc)
{
    return new Cell(page, pc);
}

template <class Cell> TorvixBaseCell *captionedCell(TorvixPhotoPage *page, TorvixPageComponent *pc)
{
    auto *cell = new Cell(page, pc);
    setCaption(cell, pc->Name);
    return cell;
}

TorvixBaseCell *pageCell(TorvixPhotoPage *page, TorvixPageComponent *pc)
{
    auto *cell = new TorvixPageCell(page, pc);
    cell->setIndiColor(page->pageIconColor);
    setCaption(cell, pc->Name);
    return cell;
}

// A compact player shows itself on the plan: it opens nothing.
TorvixBaseCell *playerCell(TorvixPhotoPage *page, TorvixPageComponent *pc)
{
    if (pc->extra.contains(QLatin1String("compactplayer=1")))
        return nullptr;
    return new TorvixSonosCell(page, pc);
}

// Kind keywords, compared exactly ("tempcx" is a kind of its own).
const QHash<QString, PopupCellMaker> &popupCellMakers()
{
    static const QHash<QString, PopupCellMaker> makers{
        {QStringLiteral("page"), &pageCell},
        {QStringLiteral("subpage"), &pageCell},
        {QStringLiteral("switch"), &captionedCell<TorvixSwitchCell>},
        {QStringLiteral("sonos"), &playerCell},
        {QStringLiteral("emptystartup"), &plainCell<TorvixEmptyStartCell>},
    };
    return makers;
}

} // namespace

TorvixBaseCell *CreatePopupCell(TorvixPhotoPage *page, TorvixPageComponent *node)
{
    if (!node)
        return nullptr;
    const PopupCellMaker maker = popupCellMakers().value(node->cType);
    TorvixBaseCell *cell = maker ? maker(page, node) : captionedCell<TorvixBaseCell>(page, node);
    if (!cell)
        return nullptr;
    cell->setFGColor(page->FfgColor);
    cell->setExtra(node->extra);
    return cell;
}
