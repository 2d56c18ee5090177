#pragma once

#include "widgets/RowKinds.h"

// The record of a row kind by its keyword (compared exactly); a kind without a record gets
// a captioned row without bar or reads.
const RowKind &RowKindOf(const QString &keyword);
// The table as the pages are given it.
RowKinds RowKindTable();
