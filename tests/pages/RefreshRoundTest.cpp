/*
 * Checks how one refresh chooses the rows to read: those near the view first, then the others in
 * turn from where the last refresh stopped, up to a limit. Each plan returns the row to go on
 * from, which the caller must pass to the next one, as the second test does over a whole cycle.
 */
#include "pages/RefreshRound.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The end is exclusive, so range(0, 970) has 970 rows and the next one to read is 970.
QList<qsizetype> range(qsizetype first, qsizetype end)
{
    QList<qsizetype> rows;
    for (qsizetype row = first; row < end; ++row)
        rows << row;
    return rows;
}

} // namespace

TEST(RefreshRoundTest, RowsNearTheViewFirstThenTheOthersInTurn)
{
    struct Case
    {
        const char *what;
        qsizetype rows;
        std::pair<qsizetype, qsizetype> nearView;
        qsizetype nextFarRow;
        qsizetype limit;
        QList<qsizetype> read;
        qsizetype next;
    };
    // In the third case 30 rows in view leave 970 of the limit: 500 up to the end, 100 before the
    // view and 370 after it, so the next refresh starts at 500. When the view alone fills the
    // limit, the far position stays at 42.
    const Case cases[] = {
        {"from the top", 5000, {2000, 2030}, 0, 1000, range(2000, 2030) + range(0, 970), 970},
        {"the view's rows are not read twice", 5000, {0, 30}, 0, 1000, range(0, 1000), 1000},
        {"round the end to the top", 3000, {100, 130}, 2500, 1000,
         range(100, 130) + range(2500, 3000) + range(0, 100) + range(130, 500), 500},
        {"a view of more rows than the limit", 5000, {10, 2000}, 42, 1000, range(10, 1010), 42},
        {"every row, when they are fewer", 40, {10, 20}, 35, 1000,
         range(10, 20) + range(35, 40) + range(0, 10) + range(20, 35), 35},
        {"a view outside the rows", 100, {150, 200}, 0, 10, range(0, 10), 10},
        {"no rows", 0, {0, 0}, 0, 1000, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RefreshRound round = PlanRefreshRound(c.rows, c.nearView, c.nextFarRow, c.limit);
        EXPECT_EQ(round.rows, c.read);
        EXPECT_EQ(round.nextFarRow, c.next);
    }
}

// However the view moves between refreshes, every row is read within the refreshes the
// rows away from the view need, and no refresh reads more than the limit.
TEST(RefreshRoundTest, EveryRowIsReadInTurn)
{
    constexpr qsizetype rows = 45000;
    constexpr qsizetype limit = 1000;
    constexpr qsizetype view = 40;
    QSet<qsizetype> read;
    qsizetype next = 0;
    // Rounds up: each refresh has 960 places for rows away from the view, and 45000 / 960 = 46.9
    // makes 47 refreshes.
    const qsizetype refreshes = (rows + limit - view - 1) / (limit - view);
    for (qsizetype refresh = 0; refresh < refreshes; ++refresh) {
        // Makes the view jump about, while the remainder keeps top + view within the rows.
        const qsizetype top = (refresh * 7919) % (rows - view);
        const RefreshRound round = PlanRefreshRound(rows, {top, top + view}, next, limit);
        ASSERT_EQ(round.rows.size(), limit);
        EXPECT_EQ(round.rows.first(), top) << "the rows in view come first";
        for (const qsizetype row : round.rows)
            read.insert(row);
        next = round.nextFarRow;
    }
    // The set drops repeats, so its size counts distinct rows.
    EXPECT_EQ(read.size(), rows);
}
