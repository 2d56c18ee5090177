/*
 * Chooses the rows one refresh reads: the clamped view range first, then a round-robin over the
 * other rows that resumes where the caller's last round stopped.
 */
#include "pages/RefreshRound.h"

#include <algorithm>

RefreshRound PlanRefreshRound(qsizetype rowCount, std::pair<qsizetype, qsizetype> nearView,
                              qsizetype nextFarRow, qsizetype limit)
{
    RefreshRound round;
    if (rowCount <= 0 || limit <= 0)
        return round;
    const qsizetype first = std::clamp<qsizetype>(nearView.first, 0, rowCount);
    const qsizetype end = std::clamp<qsizetype>(nearView.second, first, rowCount);
    const qsizetype near = std::min(end - first, limit);
    round.rows.reserve(std::min(rowCount, limit));
    for (qsizetype row = first; row < first + near; ++row)
        round.rows.append(row);
    // A start outside the list falls back to row 0. With 10 rows, nearView {2, 5}, start 8 and
    // limit 6 the round is 2, 3, 4, 8, 9, 0, and the next one starts at 1.
    qsizetype next = nextFarRow >= 0 && nextFarRow < rowCount ? nextFarRow : 0;
    // The rows away from the view, in turn; those near it were read above.
    for (qsizetype seen = 0; seen < rowCount && round.rows.size() < limit; ++seen) {
        const qsizetype row = next;
        next = (next + 1) % rowCount;
        if (row < first || row >= end)
            round.rows.append(row);
    }
    round.nextFarRow = next;
    return round;
}
