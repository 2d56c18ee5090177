#pragma once

#include "widgets/RowKinds.h"

// The record of a row kind by its keyword (compared exactly); a kind without a record gets
// a captioned row without bar, reads or values, and is not listed.
const RowKind &RowKindOf(const QString &keyword);
// The scene editor's row of a scene item type, from the kind that names it; an unknown part
// gets an empty row, an unknown command none (nullptr).
SceneCellMaker SceneCellOf(SceneItemType type);
// The table as the pages are given it.
RowKinds RowKindTable();
// A row or floor-plan icon of the page shows a web page (the rows of the pages it leads to
// are theirs): the window showing the page then needs the surface web views draw through.
bool pageShowsWebView(const TorvixPageComponent &page);
// The table as the model is given it at start (setComponentKinds): each kind's value shape
// and whether a section lists it.
ComponentKinds ComponentKindTable();
