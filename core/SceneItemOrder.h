#pragma once

#include <QList>

class SceneListItem;
class SchedulerListItem;

// The orders in which the editors show their items. Each comparer returns below 0 when a comes
// first, above 0 when b comes first and 0 for equals; a missing item goes last.

// The schedule editor's scene items: commands first (by name), then the kinds 0 and up
// ascending with the built-in "Send time/date" action (kind -2) before them all, then the
// other negative kinds in the order -1, -3, -4 ..., equal kinds by name code unit by code unit.
int compareSchedulerSceneItems(const SceneListItem *a, const SceneListItem *b);
// The presence simulation's parts (and the scenario editor's): as above, but kind -2 takes
// its place among the negative kinds (-1, -2, -3 ...).
int compareSimulationParts(const SceneListItem *a, const SceneListItem *b);
// Schedules by name, code unit by code unit.
int compareSchedules(const SchedulerListItem *a, const SchedulerListItem *b);

// Sorts the list, then the subs of every item, to any depth; equal items keep their order.
void sortSceneItems(QList<SceneListItem *> &items,
                    int (*order)(const SceneListItem *, const SceneListItem *));
