/*
 * Checks three functions of a simulation against tables of cases: the document listing the ids
 * that take part, the status after a tap with its text, and the split of parts into taking and
 * available. The items come from a pool in each test, and the tables hold plain pointers to them,
 * so the pool is declared first. Lists of items are compared by pointer, not by content.
 */
#include "core/PresenceSimulation.h"
#include "core/SceneListItem.h"

#include "support/SceneItemPool.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

// The declaration as the gateway reads it: 42 characters, four of them backslashes.
const QString declaration = QStringLiteral(R"(<?xml version=\"1.0\" encoding=\"UTF-8\"?>)");

TEST(SimulationDocumentTest, DeclarationIdsAndClosingLineEachEndWithALineFeed)
{
    // The raw string keeps its backslashes; with plain quotes instead it would be 38 characters
    // long.
    ASSERT_EQ(declaration.size(), 42);
    SceneItemPool pool;
    const struct
    {
        const char *what;
        QList<SceneListItem *> taking;
        QString lines; // after the declaration
    } cases[] = {
        {"nothing taking part", {}, "<ids>\n</ids>\n"},
        {"in list order",
         {pool.item("b", 0, false, 7), pool.item("a", 1, false, 3)},
         "<ids>\n<id>7</id>\n<id>3</id>\n</ids>\n"},
        {"negative and large ids",
         {pool.item("s", -1, false, -12), pool.item("x", 0, false, 2147483647)},
         "<ids>\n<id>-12</id>\n<id>2147483647</id>\n</ids>\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(simulationDocument(c.taking), declaration + "\n" + c.lines);
    }
}

TEST(SimulationStatusTest, TapsSwapPlayingAndStoppedAndKeepTheRecording)
{
    // A tap swaps 0 with 1 and 2 with 3, so it never crosses between the pairs. Both 1 and 3 read
    // as playing. The values tried outside 0 to 3 come back unchanged, with an empty text.
    const struct
    {
        int status, toggled;
        const char *text;
    } cases[] = {
        {0, 1, "Status stopped"},
        {1, 0, "Status playing"},
        {2, 3, "Status recording"},
        {3, 2, "Status playing"},
        {4, 4, ""},
        {-1, -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(toggledSimulationStatus(c.status), c.toggled);
        EXPECT_EQ(simulationStatusText(c.status), c.text);
    }
}

TEST(MatchSimulationPartsTest, SplitsThePartsIntoTakingAndAvailable)
{
    SceneItemPool pool;
    SceneListItem *three = pool.item("three", 0, false, 3);
    SceneListItem *five = pool.item("five", 1, false, 5);
    SceneListItem *seven = pool.item("seven", 0, false, 7);
    SceneListItem *scene = pool.item("scene", -1, false, 9);
    // The same id as seven but another object, so the cases below can tell which of the two was
    // picked.
    SceneListItem *otherSeven = pool.item("seven again", 0, false, 7);
    const struct
    {
        const char *what;
        QList<int> simulation;
        QList<SceneListItem *> parts;
        QList<SceneListItem *> taking, available;
    } cases[] = {
        {"found in the simulation's order, scenes not offered",
         {7, 3},
         {three, five, seven, scene},
         {seven, three},
         {five}},
        {"a scene taking part stays", {9}, {three, scene}, {scene}, {three}},
        {"an object without a part is left out", {4, 3}, {three, five}, {three}, {five}},
        {"the last part with the id counts", {7}, {seven, otherSeven}, {otherSeven}, {seven}},
        {"an id twice takes two parts, then none",
         {7, 7, 7},
         {seven, otherSeven},
         {otherSeven, seven},
         {}},
        {"no simulation", {}, {five, scene}, {}, {five}},
        {"no parts", {3}, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each id takes one part that is still free, searching from the end: for 7, 7, 7 the first
        // takes otherSeven, the second seven, and the third finds none and is skipped. Scenes are
        // missing from available, though one named by its id is still taken.
        const SimulationLists lists = matchSimulationParts(c.simulation, c.parts);
        EXPECT_EQ(lists.taking, c.taking);
        EXPECT_EQ(lists.available, c.available);
    }
}

} // namespace
