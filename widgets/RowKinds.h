#pragma once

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

// Makes the cell of a row by its kind; nullptr when the row shows no cell.
using RowCellMaker = TorvixBaseCell *(*)(const RowCellContext &context, TorvixPageComponent *pc);

// What the pages know of the row kinds: the cells of list rows and of floor-plan popups. The
// pages are given it by the program (which has the cell classes); they know no cell class
// themselves.
struct RowKinds
{
    RowCellMaker listCell = nullptr;
    RowCellMaker popupCell = nullptr;
};
