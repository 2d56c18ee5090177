#pragma once

#include <QHash>
#include <QString>

class QObject;
class TorvixBaseCell;
class TorvixPageComponent;

// What a row's cell is made with: the page that owns it, the colour of page icons, and
// whether the row above drops a shadow on it.
struct RowCellContext
{
    QObject *owner = nullptr;
    int pageIconColor = 0;
    bool prevHasShadow = false;
};

// Makes the cell of one kind with the steps that kind takes before the row's own options.
using RowCellMaker = TorvixBaseCell *(*)(const RowCellContext &context, TorvixPageComponent *pc);

// The makers of the kinds that list pages and floor-plan popups build alike, by kind
// keyword (compared exactly). Kinds of one of them only are each factory's own.
const QHash<QString, RowCellMaker> &SharedRowCellMakers();

// A plain captioned cell, for a kind without a cell class of its own.
TorvixBaseCell *MakeCaptionedBaseCell(const RowCellContext &context, TorvixPageComponent *pc);
// A temperature value: "tempc" in a list, "tempcx" on a floor plan.
TorvixBaseCell *MakeTemperatureValueCell(const RowCellContext &context, TorvixPageComponent *pc);
