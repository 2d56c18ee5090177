#pragma once

#include <QList>
#include <utility>

// The rows a page of many rows reads at one value refresh: the rows in and near the view,
// then the others in turn from where the last refresh stopped, at most limit rows in all.
// A page reads its rows away from the view over several refreshes, so that each refresh
// stays one batch the gateway answers before the next is due; their values stand as last
// read or pushed, or unknown until first read.
struct RefreshRound
{
    QList<qsizetype> rows;    // in the order they are read
    qsizetype nextFarRow = 0; // where the next refresh's rows away from the view begin
};

// nearView: the first row and the one past the last in or near the view; nextFarRow: where
// this refresh's rows away from it begin.
RefreshRound PlanRefreshRound(qsizetype rowCount, std::pair<qsizetype, qsizetype> nearView,
                              qsizetype nextFarRow, qsizetype limit);
