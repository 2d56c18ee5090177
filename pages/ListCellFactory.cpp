// The list page's cell factory: one row per component kind whose cell exists. A kind
// without a row shows a plain base cell, so a configuration with a kind this client does not
// know still shows its caption row. Add a row when a cell class comes.
#include "cells/TorvixEmptyStartCell.h"
#include "cells/TorvixGraphCell.h"
#include "cells/TorvixSwitchCell.h"
#include "cells/TorvixWeatherCell.h"
#include "core/OptionStrings.h"
#include "pages/ToLabel.h"
#include "pages/TorvixBaseCell.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPageCell.h"
#include "pages/TorvixPageComponent.h"

#include <QHash>
#include <QLocale>

namespace {

// Makes the cell of one kind with the steps that kind takes before the row's own options.
using ListCellMaker = TorvixBaseCell *(*)(TorvixListPage *page, TorvixPageComponent *pc,
                                          bool prevHasShadow);

void setCaption(TorvixBaseCell *cell, const QString &caption)
{
    if (cell->leftLabel)
        cell->leftLabel->setText(caption);
}

// A cell class that takes no steps of its own.
template <class Cell> TorvixBaseCell *plainCell(TorvixListPage *page, TorvixPageComponent *pc, bool)
{
    return new Cell(page, pc);
}

// A cell class whose caption is the component's name.
template <class Cell>
TorvixBaseCell *captionedCell(TorvixListPage *page, TorvixPageComponent *pc, bool)
{
    auto *cell = new Cell(page, pc);
    setCaption(cell, pc->Name);
    return cell;
}

// A kind without a cell of its own: a captioned row. A row configured without a caption
// (a free text row) shows the text its options describe, so that no row stands empty.
TorvixBaseCell *rowWithoutCell(TorvixListPage *page, TorvixPageComponent *pc, bool)
{
    auto *cell = new TorvixBaseCell(page, pc);
    QString caption = pc->Name;
    if (caption.isEmpty()) {
        caption = GetOptionValue(pc->extra, QStringLiteral("desc"));
        caption.replace(QLatin1String("*comma*"), QLatin1String(","));
        caption.replace(QLatin1String("*eqsign*"), QLatin1String("="));
    }
    setCaption(cell, caption);
    return cell;
}

TorvixBaseCell *pageCell(TorvixListPage *page, TorvixPageComponent *pc, bool)
{
    auto *cell = new TorvixPageCell(page, pc);
    cell->setIndiColor(page->pageIconColor);
    setCaption(cell, pc->Name);
    return cell;
}

TorvixBaseCell *groupHeaderCell(TorvixListPage *page, TorvixPageComponent *pc, bool prevHasShadow)
{
    auto *cell = new TorvixBaseCell(page, pc);
    setCaption(cell, QLocale().toUpper(pc->Name));
    cell->prevHasShadow = prevHasShadow;
    cell->isHeader = true;
    return cell;
}

// Type keywords, compared exactly.
const QHash<QString, ListCellMaker> &listCellMakers()
{
    static const QHash<QString, ListCellMaker> makers{
        {QStringLiteral("page"), &pageCell},
        {QStringLiteral("subpage"), &pageCell},
        {QStringLiteral("switch"), &captionedCell<TorvixSwitchCell>},
        {QStringLiteral("groupheader"), &groupHeaderCell},
        {QStringLiteral("emptystartup"), &plainCell<TorvixEmptyStartCell>},
        {QStringLiteral("graph"), &plainCell<TorvixGraphCell>},
        {QStringLiteral("weatherinfo"), &plainCell<TorvixWeatherCell>},
    };
    return makers;
}

} // namespace

TorvixBaseCell *TorvixListPage::CreateListCell(TorvixPageComponent *component, bool prevHasShadow)
{
    const ListCellMaker maker = listCellMakers().value(component->cType);
    TorvixBaseCell *cell = maker ? maker(this, component, prevHasShadow)
                                 : rowWithoutCell(this, component, prevHasShadow);
    cell->setExtra(component->extra);
    return cell;
}
