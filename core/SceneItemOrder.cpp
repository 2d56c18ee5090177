#include "core/SceneItemOrder.h"

#include "core/SceneListItem.h"
#include "core/SchedulerListItem.h"

#include <algorithm>

namespace {

// Missing items go last. Two missing items are equal, so that a sort sees a consistent order.
// Returns 2 when both are present and the caller has to compare them.
int compareMissing(const void *a, const void *b)
{
    if (!a && !b)
        return 0;
    if (!a)
        return 1;
    if (!b)
        return -1;
    return 2;
}

int compareNames(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseSensitive); // code unit by code unit
}

// Negative kinds (scenes, scripts, built-in actions) count as 1000 - kind, after all others.
int countedKind(int kind, bool sendTimeFirst)
{
    if (sendTimeFirst && kind == -2)
        return kind;
    return kind < 0 ? 1000 - kind : kind;
}

int compareSceneItems(const SceneListItem *a, const SceneListItem *b, bool sendTimeFirst)
{
    if (const int missing = compareMissing(a, b); missing != 2)
        return missing;
    if (a->iscommand != b->iscommand)
        return a->iscommand ? -1 : 1;
    if (!a->iscommand) {
        const int ka = countedKind(a->rtype, sendTimeFirst);
        const int kb = countedKind(b->rtype, sendTimeFirst);
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    return compareNames(a->name, b->name);
}

} // namespace

int compareSchedulerSceneItems(const SceneListItem *a, const SceneListItem *b)
{
    return compareSceneItems(a, b, true);
}

int compareSimulationParts(const SceneListItem *a, const SceneListItem *b)
{
    return compareSceneItems(a, b, false);
}

int compareSchedules(const SchedulerListItem *a, const SchedulerListItem *b)
{
    if (const int missing = compareMissing(a, b); missing != 2)
        return missing;
    return compareNames(a->name, b->name);
}

void sortSceneItems(QList<SceneListItem *> &items,
                    int (*order)(const SceneListItem *, const SceneListItem *))
{
    std::stable_sort(
        items.begin(), items.end(),
        [order](const SceneListItem *a, const SceneListItem *b) { return order(a, b) < 0; });
    for (SceneListItem *item : std::as_const(items)) {
        if (item)
            sortSceneItems(item->subs, order);
    }
}
