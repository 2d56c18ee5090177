// Which page trees need a window ready for web views: the main window prepares (and loads the
// OpenGL driver) only for these, so a miss costs a window made anew and a false hit a slower
// start.
#include "cells/RowKindTable.h"
#include "support/model/PageTreeBuilder.h"

#include <gtest/gtest.h>

namespace {

using orvixtest::addNode;
using orvixtest::addPage;

struct Row
{
    const char *kind;
    const char *extra = "";
    const char *statusgroup = "";
};

TEST(WebPagesOfTree, OnlyTreesWithAWebRowOrIconShowWebPages)
{
    struct Case
    {
        const char *name;
        std::vector<Row> rows;
        bool showsWeb;
    } cases[] = {
        {"an empty page", {}, false},
        {"plain rows", {{"switch"}, {"dimmer"}, {"camera"}, {"graph"}, {"weatherinfo"}}, false},
        {"a web row among others", {{"switch"}, {"url", "", "1/2/3"}, {"dimmer"}}, true},
        {"an energy element with its own row", {{"semelement", "showchart=1", "12"}}, false},
        {"the energy flow overview", {{"semelement", "", ""}}, false},
        {"the energy chart page", {{"semelement", "showchart=2", ""}}, true},
        {"a kind this client does not know", {{"webpage"}}, false},
    };
    for (const Case &c : cases) {
        for (const bool floorPlan : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (floorPlan ? " on a floor plan" : ""));
            TorvixPageComponent root;
            TorvixPageComponent *page = addPage(addNode(&root, "section"), 3);
            page->iex = floorPlan ? 1 : 0;
            TorvixPageComponent *section = page->childeren.first();
            for (const Row &row : c.rows)
                addNode(section, row.kind, row.extra, {}, row.statusgroup);
            EXPECT_EQ(showsWebPages(root), c.showsWeb);
        }
    }
}

TEST(WebPagesOfTree, AWebRowOnAPageFarDownIsFound)
{
    TorvixPageComponent root;
    TorvixPageComponent *page = addPage(addNode(&root, "section"), 1);
    for (int depth = 0; depth < 5; ++depth) {
        TorvixPageComponent *section = page->childeren.first();
        addNode(section, "switch");
        page = addPage(addNode(section, "subpage"), depth + 2);
    }
    EXPECT_FALSE(showsWebPages(root));
    addNode(page->childeren.first(), "url");
    EXPECT_TRUE(showsWebPages(root));
}

} // namespace
