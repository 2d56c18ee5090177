/*
 * Checks the two comparisons that put scene items in order, the sort that carries one of them
 * through a tree of items, and the comparison of schedules by name. The comparisons travel as
 * plain function pointers, so the same mixed list runs through sortSceneItems once per order. In
 * both orders commands lead, missing items close the list, and kinds from 0 up stand before the
 * scene kind -1. They differ in where kind -2 goes: ahead of kind 0 in one, behind -1 in the
 * other.
 */
#include "core/SceneItemOrder.h"
#include "core/SceneListItem.h"
#include "core/SchedulerListItem.h"

#include "support/SceneItemPool.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

using SceneOrder = int (*)(const SceneListItem *, const SceneListItem *);

// A missing item shows as "-", so its place in the sorted list can be checked like a name.
QStringList names(const QList<SceneListItem *> &items)
{
    QStringList out;
    for (const SceneListItem *i : items)
        out << (i ? i->name : QStringLiteral("-"));
    return out;
}

// Makes the tests depend on the sign of a comparison and not on its size: 7 gives 1 - 0 = 1 and -7
// gives 0 - 1 = -1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

struct SortCase
{
    // Becomes part of the test's name through the generator below, so it must be unique and made
    // of letters, digits or underscores.
    const char *what;
    SceneOrder order;
    QStringList expected;
};

// Kinds 5, -2, 0, -1, a command and a missing item, named after their kind.
class SceneItemOrderTest : public ::testing::TestWithParam<SortCase>
{
protected:
    QList<SceneListItem *> mixedKinds()
    {
        return {pool.item("5", 5),   pool.item("-2", -2), nullptr,
                pool.item("0", 0),   pool.item("-1", -1), pool.item("cmd", 3, true),
                pool.item("-3", -3), pool.item("4", 4)};
    }
    SceneItemPool pool;
};

TEST_P(SceneItemOrderTest, SortsCommandsThenKindsThenMissingLast)
{
    QList<SceneListItem *> items = mixedKinds();
    sortSceneItems(items, GetParam().order);
    EXPECT_EQ(names(items), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, SceneItemOrderTest,
                         ::testing::Values(SortCase{"SendTimeFirst",
                                                    compareSchedulerSceneItems,
                                                    {"cmd", "-2", "0", "4", "5", "-1", "-3", "-"}},
                                           SortCase{"SendTimeAmongScenes",
                                                    compareSimulationParts,
                                                    {"cmd", "0", "4", "5", "-1", "-2", "-3", "-"}}),
                         [](const auto &info) { return std::string(info.param.what); });

// Runs both directions because a sort relies on them agreeing: if a stands before b, b must stand
// after a, and two equal items give 0 both ways.
TEST(SceneItemCompare, PairsCompareBothWaysAlike)
{
    SceneItemPool pool;
    struct
    {
        const char *what;
        SceneListItem *a, *b;
        int scheduler, simulation; // sign of compare(a, b) in each order
    } cases[] = {
        {"upper case before lower case", pool.item("B", 0), pool.item("b", 0), -1, -1},
        {"same kind, same name", pool.item("x", 1), pool.item("x", 1), 0, 0},
        {"commands by name whatever their kind", pool.item("b", -1, true), pool.item("a", 5, true),
         1, 1},
        {"command before send time", pool.item("z", 0, true), pool.item("a", -2), -1, -1},
        {"send time against a switch", pool.item("a", -2), pool.item("b", 0), -1, 1},
        {"send time against a scene", pool.item("a", -2), pool.item("b", -1), -1, 1},
        {"large kind before a scene", pool.item("z", 999), pool.item("a", -1), -1, -1},
        {"present before missing", pool.item("a", 0), nullptr, -1, -1},
        {"two missing items are equal", nullptr, nullptr, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sign(compareSchedulerSceneItems(c.a, c.b)), c.scheduler);
        EXPECT_EQ(sign(compareSchedulerSceneItems(c.b, c.a)), -c.scheduler);
        EXPECT_EQ(sign(compareSimulationParts(c.a, c.b)), c.simulation);
        EXPECT_EQ(sign(compareSimulationParts(c.b, c.a)), -c.simulation);
    }
}

TEST(SceneItemSort, ReachesTheSubsOfEveryItemToAnyDepth)
{
    SceneItemPool pool;
    SceneListItem *group = pool.item("group", 1);
    SceneListItem *inner = pool.item("inner", 0);
    // The passed order puts -2 ahead of -1 and compareSimulationParts does the reverse, so the
    // result shows that the given order is handed down to the deepest level.
    inner->subs = {pool.item("scene", -1), pool.item("send", -2)};
    group->subs = {pool.item("y", 2), inner, nullptr, pool.item("x", 2)};
    QList<SceneListItem *> items{pool.item("b", 0), group};

    sortSceneItems(items, compareSchedulerSceneItems);
    EXPECT_EQ(names(items), (QStringList{"b", "group"}));
    EXPECT_EQ(names(group->subs), (QStringList{"inner", "x", "y", "-"}));
    EXPECT_EQ(names(inner->subs), (QStringList{"send", "scene"}));
}

// The upper case name stands first because character codes decide: G is 71 and g is 103.
TEST(ScheduleCompare, OrdersByNameWithMissingLast)
{
    SchedulerListItem upper, lower, other;
    upper.name = "Garden";
    lower.name = "garden";
    other.name = "Garden";
    struct
    {
        const char *what;
        const SchedulerListItem *a, *b;
        int expected;
    } cases[] = {
        {"ordinal, upper case first", &upper, &lower, -1},
        {"same name", &upper, &other, 0},
        {"present before missing", &lower, nullptr, -1},
        {"two missing are equal", nullptr, nullptr, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sign(compareSchedules(c.a, c.b)), c.expected);
        EXPECT_EQ(sign(compareSchedules(c.b, c.a)), -c.expected);
    }
}

} // namespace
