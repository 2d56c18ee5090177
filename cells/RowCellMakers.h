#pragma once

#include "widgets/RowKinds.h"

#include <QHash>
#include <QString>

// The makers of the kinds that list pages and floor-plan popups build alike, by kind
// keyword (compared exactly). Kinds of one of them only are each factory's own.
const QHash<QString, RowCellMaker> &SharedRowCellMakers();

// A plain captioned cell, for a kind without a cell class of its own.
TorvixBaseCell *MakeCaptionedBaseCell(const RowCellContext &context, TorvixPageComponent *pc);
// A temperature value: "tempc" in a list, "tempcx" on a floor plan.
TorvixBaseCell *MakeTemperatureValueCell(const RowCellContext &context, TorvixPageComponent *pc);

// The cell of a list page's row (ListCellFactory.cpp).
TorvixBaseCell *MakeListCell(const RowCellContext &context, TorvixPageComponent *pc);
// The cell a floor-plan icon opens, nullptr when it opens none (PopupCellFactory.cpp).
TorvixBaseCell *MakePopupCell(const RowCellContext &context, TorvixPageComponent *pc);
// Both, as the pages are given them.
RowKinds RowKindTable();
