// The nodes the tree is made of are known by the parts their kinds' records give them in the
// program's table; the tests below the cells, which cannot have that table, build their trees
// on a stand-in that must agree with it.
#include "cells/RowKindTable.h"
#include "support/model/ComponentKindsScope.h"

#include <gtest/gtest.h>

TEST(TreePartsTest, TheTableGivesTheTreeItsPagesSectionsLinksAndPlaceholder)
{
    const ComponentKinds table = ComponentKindTable();
    EXPECT_EQ(table("page").part, TreePart::Page);
    EXPECT_EQ(table("section").part, TreePart::Section);
    EXPECT_EQ(table("subpage").part, TreePart::PageLink);
    EXPECT_EQ(table(RowKindTable().placeholder).part, TreePart::Placeholder);
    const ComponentKinds standIn = orvixtest::treeKinds();
    for (const char *keyword :
         {"page", "section", "subpage", "switch", "camera", "groupheader", "linkedpage", "other"})
        EXPECT_EQ(table(keyword).part, standIn(keyword).part) << keyword;
}
