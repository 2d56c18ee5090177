/*
 * Exercises a single scene item: its setters with their change flag, the search for a command in
 * its tree, and the text line it builds for a preview. That line comes from previewLine, and
 * preview passes it with the item to a shared static hook. The kind and the command flag decide
 * which value goes into the line.
 */
#include "core/SceneListItem.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>
#include <vector>

TEST(SceneListItemTest, ValuesMarkTheItemChangedOnlyWhenTheyDiffer)
{
    SceneListItem item;
    item.setIval(0);
    item.setFval(0.0);
    item.setSval(QString());
    item.setCommand(QString());
    EXPECT_FALSE(item.changed);
    item.setFval(21.5);
    EXPECT_TRUE(item.changed);
    EXPECT_DOUBLE_EQ(item.fval(), 21.5);

    item.changed = false;
    item.setSval("a");
    EXPECT_TRUE(item.changed);
    // Reset by hand, as the mark of the first setSval would otherwise hide whether the repeated
    // one sets it.
    item.changed = false;
    item.setSval("a");
    item.setRval(0);
    EXPECT_FALSE(item.changed);
}

TEST(SceneListItemTest, FindCommandItemSearchesDepthFirstWithCaseMattering)
{
    SceneListItem root, group, deep, shallow;
    root.cid = "root";
    group.cid = "group";
    deep.cid = "key";
    shallow.cid = "key";
    group.subs = {&deep};
    // The nested match wins because group precedes shallow; a search level by level would return
    // shallow.
    root.subs = {&group, &shallow};

    EXPECT_EQ(root.findCommandItem("key"), &deep);
    EXPECT_EQ(root.findCommandItem("root"), &root);
    EXPECT_EQ(root.findCommandItem("KEY"), nullptr);
    EXPECT_EQ(root.findCommandItem("none"), nullptr);
}

namespace {

struct PreviewCase
{
    bool iscommand;
    int rtype;
    int ival;
    double fval;
    const char *sval;
    const char *expected;
};

} // namespace

TEST(SceneListItemTest, PreviewLineWritesFloatsWithAPointInAnyLocale)
{
    // German writes 21.5 with a comma, the character that also parts a command from its value. The
    // object needs a name to live to the end of the test.
    orvixtest::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // Commands write 0 and -10 in place of id and kind, then the command with the value its kind
    // uses; kind 0 adds none, though ival is 1.
    const PreviewCase cases[] = {
        {true, 3, 0, 21.5, "", "0 -10 0 0 0 0 0 heat,21.5\n"},
        {true, 2, 7, 0, "", "0 -10 0 0 0 0 0 heat,7\n"},
        {true, 4, 0, 0, "text", "0 -10 0 0 0 0 0 heat,text\n"},
        {true, 5, 0, 0, "choice", "0 -10 0 0 0 0 0 heat,choice\n"},
        {true, 0, 1, 0, "", "0 -10 0 0 0 0 0 heat\n"},
        {false, 1, 50, 0, "", "12 1 50 0 0 0 0\n"},
        {false, 32, 0, 21.5, "", "12 32 0 21.5 0 0 0\n"},
        {false, -1, 1, 0, "", ""},
    };
    for (const PreviewCase &c : cases) {
        SceneListItem item;
        item.id = 12;
        item.iscommand = c.iscommand;
        item.rtype = c.rtype;
        item.setCommand("heat");
        item.setIval(c.ival);
        item.setFval(c.fval);
        item.setSval(c.sval);
        EXPECT_EQ(item.previewLine(), c.expected);
    }
}

TEST(SceneListItemTest, ColourItemPreviewCarriesItsColour)
{
    SceneListItem item;
    item.id = 3;
    item.rtype = 5;
    item.setRval(255);
    item.setGval(128);
    item.setBval(1);
    EXPECT_EQ(item.previewLine(), "3 5 0 0 255 128 1\n");
}

TEST(SceneListItemTest, PreviewHandsTheLineToTheControllerUnlessItIsEmpty)
{
    std::vector<std::pair<SceneListItem *, QString>> sent;
    SceneListItem::previewHook = [&](SceneListItem *item, const QString &line) {
        sent.emplace_back(item, line);
    };
    SceneListItem dimmer, none;
    dimmer.id = 12;
    dimmer.rtype = 1;
    dimmer.setIval(50);
    dimmer.preview();
    none.preview();
    // The hook is static and refers to the local list sent, so it must be cleared before that list
    // is gone.
    SceneListItem::previewHook = nullptr;

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, &dimmer);
    EXPECT_EQ(sent[0].second, "12 1 50 0 0 0 0\n");
}
