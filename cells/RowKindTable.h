#pragma once

#include "widgets/RowKinds.h"

// The record of a row kind by its keyword (compared exactly); a kind without a record gets
// a captioned row without bar or reads.
const RowKind &RowKindOf(const QString &keyword);
// The scene editor's row of a scene item type, from the kind that names it; an unknown part
// gets an empty row, an unknown command none (nullptr).
SceneCellMaker SceneCellOf(SceneItemType type);
// The table as the pages are given it.
RowKinds RowKindTable();
