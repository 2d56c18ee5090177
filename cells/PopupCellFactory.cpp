// The floor-plan page's cell factory: the cell a click on an icon opens, by the icon's kind,
// of the same classes a list page shows. A kind whose cell class does not exist yet gets a
// captioned base cell; replace its row when the class comes.
#include "cells/RowCellMakers.h"
#include "cells/TorvixSEMElementCell.h"
#include "cells/TorvixSonosCell.h"
#include "model/TorvixPageComponent.h"
#include "widgets/TorvixBaseCell.h"

namespace {

// A compact player shows itself on the plan: it opens nothing.
TorvixBaseCell *playerCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    if (pc->extra.contains(QLatin1String("compactplayer=1")))
        return nullptr;
    return new TorvixSonosCell(context.owner, pc);
}

// Every energy element opens its row, with or without an element id.
TorvixBaseCell *energyElementCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return new TorvixSEMElementCell(context.owner, pc);
}

TorvixBaseCell *plainBaseCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return new TorvixBaseCell(context.owner, pc);
}

// The kinds a floor plan makes differently from a list, by keyword (compared exactly):
// "tempcx" is a temperature there, a plain "tempc" icon opens a plain cell, and every energy
// element opens an element row.
const QHash<QString, RowCellMaker> &popupOnlyCellMakers()
{
    static const QHash<QString, RowCellMaker> makers{
        {QStringLiteral("tempcx"), &MakeTemperatureValueCell},
        {QStringLiteral("tempc"), &plainBaseCell},
        {QStringLiteral("sonos"), &playerCell},
        {QStringLiteral("semelement"), &energyElementCell},
    };
    return makers;
}

} // namespace

TorvixBaseCell *MakePopupCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    RowCellMaker maker = popupOnlyCellMakers().value(pc->cType);
    if (!maker)
        maker = SharedRowCellMakers().value(pc->cType, &MakeCaptionedBaseCell);
    return maker(context, pc);
}
