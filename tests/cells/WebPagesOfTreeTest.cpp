// Which pages show a web view: a window whose first pages do takes the OpenGL surface before
// it first shows (and loads the OpenGL driver); any other readies itself when its first web
// view comes. A miss costs a window made anew, a false hit a start that loads the driver.
#include "cells/RowKindTable.h"
#include "support/PageTreeBuilder.h"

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

TEST(WebPagesOfTree, APageWithAWebRowOrIconShowsAWebView)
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
            EXPECT_EQ(pageShowsWebView(*page), c.showsWeb);
            EXPECT_FALSE(pageShowsWebView(root)) << "the menu leading to the page shows none";
        }
    }
}

// A web row on a page that a row leads to shows on that page, not on the way to it.
TEST(WebPagesOfTree, AWebRowOnAPageFurtherOnIsThatPagesOwn)
{
    TorvixPageComponent root;
    TorvixPageComponent *first = addPage(addNode(&root, "section"), 1);
    TorvixPageComponent *page = first;
    for (int depth = 0; depth < 5; ++depth) {
        TorvixPageComponent *section = page->childeren.first();
        addNode(section, "switch");
        page = addPage(addNode(section, "subpage"), depth + 2);
    }
    addNode(page->childeren.first(), "url");
    EXPECT_TRUE(pageShowsWebView(*page));
    EXPECT_FALSE(pageShowsWebView(*first));
    EXPECT_FALSE(pageShowsWebView(root));
}

} // namespace
