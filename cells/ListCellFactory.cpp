// The list page's cell factory: one row per component kind whose cell exists. A kind
// without a row shows a plain base cell, so a configuration with a kind this client does not
// know still shows its caption row. Add a row when a cell class comes.
#include "cells/RowCellMakers.h"
#include "cells/TorvixImageCell.h"
#include "cells/TorvixSEMElementCell.h"
#include "cells/TorvixSEMOverviewCell.h"
#include "cells/TorvixWeatherCell.h"
#include "cells/TorvixWebCell.h"
#include "cells/WebCellPolicy.h"
#include "core/NumberRoutines.h"
#include "model/TorvixPageComponent.h"
#include "widgets/ToLabel.h"
#include "widgets/TorvixBaseCell.h"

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

TorvixBaseCell *albumCoverCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return new TorvixImageCell(context.owner, pc);
}

TorvixBaseCell *webCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new TorvixWebCell(context.owner, pc);
    cell->xy = float(webAspect(pc->value));
    return cell;
}

// An energy-manager element: the element's own row when its status group names one, else the
// gateway's chart page when the options ask for one, else the energy flow overview.
TorvixBaseCell *energyCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    if (StrToInt64Safe(pc->statusgroup, 0) != 0)
        return new TorvixSEMElementCell(context.owner, pc);
    if (!pc->extra.contains(QLatin1String("showchart=")))
        return new TorvixSEMOverviewCell(context.owner, pc);
    auto *cell = new TorvixWebCell(context.owner, pc);
    cell->xy = 0.72f;
    const EnergyChartKind kind = energyChartKind(pc->extra);
    cell->setAsSEMChart(kind.secondChart, kind.phase);
    return cell;
}

// The kinds only a list shows, by keyword (compared exactly).
const QHash<QString, RowCellMaker> &listOnlyCellMakers()
{
    static const QHash<QString, RowCellMaker> makers{
        {QStringLiteral("tempc"), &MakeTemperatureValueCell},
        {QStringLiteral("groupheader"), &groupHeaderCell},
        {QStringLiteral("weatherinfo"), &weatherCell},
        {QStringLiteral("albumcover"), &albumCoverCell},
        {QStringLiteral("url"), &webCell},
        {QStringLiteral("semelement"), &energyCell},
    };
    return makers;
}

} // namespace

TorvixBaseCell *MakeListCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    RowCellMaker maker = listOnlyCellMakers().value(pc->cType);
    if (!maker)
        maker = SharedRowCellMakers().value(pc->cType, &MakeCaptionedBaseCell);
    return maker(context, pc);
}

RowKinds RowKindTable()
{
    return {&MakeListCell, &MakePopupCell};
}
