// The list page's cell factory: one row per component kind whose cell exists. A kind
// without a row shows a plain base cell, so a configuration with a kind this client does not
// know still shows its caption row. Add a row when a cell class comes.
#include "cells/TorvixWeatherCell.h"
#include "pages/RowCellMakers.h"
#include "pages/ToLabel.h"
#include "pages/TorvixBaseCell.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPageComponent.h"

#include <QLocale>

namespace {

TorvixBaseCell *groupHeaderCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new TorvixBaseCell(context.owner, pc);
    if (cell->leftLabel)
        cell->leftLabel->setText(QLocale().toUpper(pc->Name));
    cell->prevHasShadow = context.prevHasShadow;
    cell->isHeader = true;
    return cell;
}

TorvixBaseCell *weatherCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return new TorvixWeatherCell(context.owner, pc);
}

// The kinds only a list shows, by keyword (compared exactly).
const QHash<QString, RowCellMaker> &listOnlyCellMakers()
{
    static const QHash<QString, RowCellMaker> makers{
        {QStringLiteral("tempc"), &MakeTemperatureValueCell},
        {QStringLiteral("groupheader"), &groupHeaderCell},
        {QStringLiteral("weatherinfo"), &weatherCell},
    };
    return makers;
}

} // namespace

TorvixBaseCell *TorvixListPage::CreateListCell(TorvixPageComponent *component, bool prevHasShadow)
{
    RowCellMaker maker = listOnlyCellMakers().value(component->cType);
    if (!maker)
        maker = SharedRowCellMakers().value(component->cType, &MakeCaptionedBaseCell);
    TorvixBaseCell *cell = maker({this, pageIconColor, prevHasShadow}, component);
    cell->setExtra(component->extra);
    return cell;
}
