#pragma once

#include "model/TorvixPageComponent.h"
#include "widgets/RowKinds.h"
#include "widgets/TorvixBaseCell.h"

// The cell makers the table of row kinds names: each makes the cell of its kind with the
// steps that kind takes before the row's own options.

void SetRowCaption(TorvixBaseCell *cell, const QString &caption);

// A cell class that takes no steps of its own.
template <class Cell>
TorvixBaseCell *MakePlainCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    return new Cell(context.owner, pc);
}

// A cell class whose caption is the component's name.
template <class Cell>
TorvixBaseCell *MakeCaptionedCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new Cell(context.owner, pc);
    SetRowCaption(cell, pc->Name);
    return cell;
}

// A cell class whose own options go in before the final ones (so a default can stand under
// them, for kinds that add their own).
template <class Cell>
TorvixBaseCell *MakeOptionedCell(const RowCellContext &context, TorvixPageComponent *pc)
{
    auto *cell = new Cell(context.owner, pc);
    cell->setExtra(pc->extra);
    return cell;
}

// A plain captioned cell, for a kind without a cell class of its own.
TorvixBaseCell *MakeCaptionedBaseCell(const RowCellContext &context, TorvixPageComponent *pc);
// A plain cell without caption.
TorvixBaseCell *MakeBaseCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeCameraCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakePageCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeThermostatCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeClockCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeTemperatureControlCell(const RowCellContext &context, TorvixPageComponent *pc);
// Value rows: their caption, their default units, their options and the last known value.
TorvixBaseCell *MakeFreeValueCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeTemperatureValueCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeBrightnessValueCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeWindValueCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakePressureValueCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeHumidityValueCell(const RowCellContext &context, TorvixPageComponent *pc);
// The kinds only a list shows.
TorvixBaseCell *MakeGroupHeaderCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeWeatherCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeAlbumCoverCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeWebCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeEnergyCell(const RowCellContext &context, TorvixPageComponent *pc);
// The energy-manager row shows the gateway's chart page, a web page.
bool showsEnergyChart(const TorvixPageComponent &pc);
// What floor-plan icons open differently from a list.
TorvixBaseCell *MakePlayerPopupCell(const RowCellContext &context, TorvixPageComponent *pc);
TorvixBaseCell *MakeEnergyElementCell(const RowCellContext &context, TorvixPageComponent *pc);
