/*
 * Checks the page component tree: reading options into fields, looking up rows, sections and
 * pages, grouping rows, and the bindings that decide enabling and visibility. A test hangs nodes
 * below the fixture's root with addNode and addPage, or uses separate nodes, then calls the
 * component directly; value requests collect in kanzo.reads. Status values and the design choice
 * are global, so the fixture resets them around each test. A kind counts as a row here only if the
 * fixture's table lists it.
 */
#include "core/StatusStore.h"
#include "model/ThemeChoice.h"
#include "support/model/ComponentKindsScope.h"
#include "support/model/FakeKanzo.h"
#include "support/model/PageTreeBuilder.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

using orvixtest::addNode;
using orvixtest::addPage;

namespace {

class TorvixPageComponentTest : public ::testing::Test
{
protected:
    void SetUp() override { statusStore() = StatusStore(); }
    void TearDown() override
    {
        // The grouping test switches to design 1, while the classic grouping test sets no design
        // and relies on finding 0 here.
        setDesignChoice(0, 0);
        statusStore() = StatusStore();
    }

    // The fake and the kinds are declared before root, so they are built before it and still exist
    // while root and its children are destroyed.
    orvixtest::FakeKanzo kanzo;
    // The kinds a section lists here, and how they stand in groups; the program's own are the
    // table's (tests/cells).
    orvixtest::ComponentKindsScope kinds{
        {{"switch", {nullptr, true}},
         {"time", {nullptr, true, RowGroup::Member, &orvixtest::markedSpacer}},
         {"dimmer", {nullptr, true}},
         {"text", {nullptr, true}},
         {"camera", {nullptr, true, RowGroup::Own}},
         {"page", {nullptr, true, RowGroup::PageRow, nullptr, TreePart::Page}},
         {"subpage", {nullptr, true, RowGroup::PageRow, nullptr, TreePart::PageLink}},
         {"groupheader", {nullptr, true, RowGroup::Header}}}};
    TorvixPageComponent root;
};

// Before Init, en and bgImageID are 0; the defaults 1 and -1 in the next test come from Init.
TEST_F(TorvixPageComponentTest, NewNodeIsEmpty)
{
    EXPECT_TRUE(root.childeren.isEmpty());
    EXPECT_EQ(root.iex, 0);
    EXPECT_EQ(root.linkedpage, nullptr);
    EXPECT_EQ(root.en, 0);
    EXPECT_EQ(root.bgImageID, 0);
}

TEST_F(TorvixPageComponentTest, InitFillsPageColoursAndClearsRunTimeFields)
{
    root.cType = "page";
    root.extra = "bgColorR=0,bgColorG=128,bgColorB=255,indicolor=white";
    // Set to true first, so that the check below proves Init clears them.
    root.linked = root.topOfGroup = root.inPhotoPage = true;
    root.Init();
    EXPECT_TRUE(root.bgColorSet);
    // Red 0, green 128 and blue 255 become 00, 80 and ff behind an opaque alpha of ff.
    EXPECT_EQ(root.bgColor, 0xff0080ffu);
    EXPECT_FALSE(root.fgColorSet);
    // With no foreground option a page still gets opaque black, though fgColorSet stays false.
    EXPECT_EQ(root.fgColor, 0xff000000u);
    EXPECT_EQ(root.pageIconColor, 1);
    EXPECT_EQ(root.bgImageID, -1);
    EXPECT_FALSE(root.linked || root.topOfGroup || root.inPhotoPage);
    EXPECT_EQ(root.en, 1);
    EXPECT_EQ(root.visval, 255);

    // Running Init again with the background options gone drops the bgColorSet flag but leaves the
    // old colour in bgColor, so readers must check the flag first.
    root.extra = "indicolor=grey";
    root.Init();
    EXPECT_EQ(root.pageIconColor, 0);
    EXPECT_FALSE(root.bgColorSet);
    EXPECT_EQ(root.bgColor, 0xff0080ffu) << "an unset colour keeps its value";
}

// For other kinds Init leaves the colours alone: the background option is ignored and fgColor
// keeps its initial 0 instead of turning opaque black.
TEST_F(TorvixPageComponentTest, ColoursAreOnlyForPages)
{
    root.cType = "switch";
    root.extra = "bgColorR=0";
    root.Init();
    EXPECT_FALSE(root.bgColorSet);
    EXPECT_EQ(root.fgColor, 0u);
}

// The last known values show until the gateway sends new ones.
TEST_F(TorvixPageComponentTest, InitKeepsTheCachedSlots)
{
    root.cType = "dimmer";
    root.statusgroup = "1/1/1";
    root.setCurrentIValue(5);
    root.setCurrentFValue(5.5);
    root.setCurrentIValue2(7);
    root.Init();
    EXPECT_EQ(root.currentIValue(), 5);
    EXPECT_EQ(root.currentFValue(), 5.5);
    EXPECT_EQ(root.currentIValue2(), 7);
}

// With the flag true, extraraw is searched first and extra is the fallback for a key it lacks, as
// with "a". With false, extraraw is passed over.
TEST_F(TorvixPageComponentTest, GetExtraValuePrefersRawOptions)
{
    root.extra = "vis=3,a=1";
    root.extraraw = "vis=2";
    EXPECT_EQ(root.getExtraValue("vis", true), "2");
    EXPECT_EQ(root.getExtraValue("vis", false), "3");
    EXPECT_EQ(root.getExtraValue("a", true), "1");
    root.extraraw.clear();
    EXPECT_EQ(root.getExtraValue("vis", true), "3");
}

// Text, an empty value and a negative id all fall back: en and vis to 1, the two ids to 0, the
// picture to -1. The colour comes out as ffffff, so an unreadable or absent channel counts as 255,
// not 0.
TEST_F(TorvixPageComponentTest, WholeNumberOptionsThatAreNotNumbersTakeDefaults)
{
    root.cType = "page";
    root.extraraw = "en=yes,vis=,encid=abc,viscid=-1";
    root.extra = "bgImageID=x1,bgColorR=red";
    root.Init();
    EXPECT_EQ(root.en, 1);
    EXPECT_EQ(root.vis, 1);
    EXPECT_EQ(root.encid, 0u);
    EXPECT_EQ(root.viscid, 0u);
    EXPECT_EQ(root.bgImageID, -1);
    EXPECT_EQ(root.bgColor, 0xffffffffu);
}

TEST_F(TorvixPageComponentTest, RowsSectionsAndSpacers)
{
    TorvixPageComponent *section = addNode(&root, "section");
    // Not a section, so getSection skips it: index 0 is the first section, index 1 the one added
    // next, and index 2 gives null.
    addNode(&root, "groupheaderx");
    addNode(&root, "section");
    addNode(section, "switch");
    TorvixPageComponent *spacer = addNode(section, "time", "Spacer=1");
    // This kind is missing from the fixture's table, so it takes no cell but keeps its place among
    // the children. That makes cell and child indexes differ from here on.
    addNode(section, "unknown");
    TorvixPageComponent *dimmer = addNode(section, "dimmer");
    EXPECT_EQ(root.getNumberOfSections(), 2);
    EXPECT_EQ(root.getSection(0), section);
    EXPECT_EQ(root.getSection(2), nullptr);
    EXPECT_TRUE(spacer->isSpacer());
    EXPECT_FALSE(dimmer->isSpacer());
    EXPECT_EQ(section->getNumberOfCells(), 3);
    EXPECT_EQ(section->getCell(1), spacer);
    EXPECT_EQ(section->getCell(2), dimmer);
    EXPECT_EQ(section->getCell(3), nullptr);
    // The children are switch, time, unknown, dimmer; cell 2 is the dimmer, which is child 3.
    EXPECT_EQ(section->getChildIndexOfCell(2), 3);
    EXPECT_EQ(section->getChildIndexOfCell(-1), -1);

    TorvixPageComponent other;
    other.cType = "text";
    section->replaceCell(1, &other);
    EXPECT_EQ(section->getCell(1), &other);
    // The spacer goes back before the local node leaves scope, since root and its section outlive
    // it. The call after that uses an index past the last cell and must change nothing.
    section->replaceCell(1, spacer);
    section->replaceCell(9, &other);
    EXPECT_FALSE(section->childeren.contains(&other));
}

// A group start adds a row to the count only if the row before it has a bottom shadow and is no
// group header. Three rows with b starting a group give 3, then 4 once a has a shadow, and 3 again
// when a becomes a header. With c starting a group after a shadowed b, the count is 4.
TEST_F(TorvixPageComponentTest, GroupStartsAfterAShadowedRowCountAsExtraRows)
{
    TorvixPageComponent *section = addNode(&root, "section");
    TorvixPageComponent *a = addNode(section, "switch");
    TorvixPageComponent *b = addNode(section, "switch");
    TorvixPageComponent *c = addNode(section, "switch");
    b->topOfGroup = true;
    EXPECT_EQ(section->getNumberOfCells(), 3) << "previous row has no shadow";
    a->BottomShadowMargin = true;
    EXPECT_EQ(section->getNumberOfCells(), 4);
    a->cType = "groupheader";
    EXPECT_EQ(section->getNumberOfCells(), 3);
    c->topOfGroup = true;
    b->BottomShadowMargin = true;
    EXPECT_EQ(section->getNumberOfCells(), 4);
}

// The path lists pages only, from the start page to the match, and leaves out the sections between
// them. Page 7 lies two pages below root, so a limit of 1 misses it, while a limit of 0 still
// finds the start page itself.
TEST_F(TorvixPageComponentTest, FindPageGivesThePathWithinTheDepth)
{
    root.cType = "page";
    root.value = "-1";
    TorvixPageComponent *base = addNode(&root, "section");
    addPage(base, 1);
    TorvixPageComponent *page3 = addPage(base, 3);
    TorvixPageComponent *page7 = addPage(page3->childeren.first(), 7);
    const QList<TorvixPageComponent *> expected{&root, page3, page7};
    EXPECT_EQ(root.findPage(7, 0, 20), expected);
    EXPECT_TRUE(root.findPage(7, 0, 1).isEmpty());
    EXPECT_TRUE(root.findPage(8, 0, 20).isEmpty());
    EXPECT_EQ(root.findPage(-1, 0, 0), QList<TorvixPageComponent *>{&root});
    EXPECT_TRUE(base->findPage(3, 0, 20).isEmpty()) << "only pages take part";
}

TEST_F(TorvixPageComponentTest, SharedNodesCostOneVisitPerDepth)
{
    // Each page lists the next page many times: the walks must not follow every path.
    root.cType = "page";
    TorvixPageComponent *page = &root;
    for (int level = 0; level < 30; ++level) {
        TorvixPageComponent *section = addNode(page, "section");
        TorvixPageComponent *next = addPage(section, 1000 + level);
        // Together with the entry from addPage, each page is listed up to 21 times, so following
        // every path would take about 21 to the power of 30 steps and the test would not end.
        for (int repeat = 0; repeat < 20; ++repeat)
            section->addChildComponent(next);
        // A visibility binding on every page gives the refresh something to ask for.
        next->extraraw = "vis=2,viscid=5";
        next->Init();
        page = next;
    }
    // The pages are numbered from 1000, so this search finds no match and cannot stop early.
    EXPECT_TRUE(root.findPage(1, 0, 20).isEmpty());
    root.resetVisEnToAppOpen();
    root.processStatusString("5", "1", "I", 15);
    root.refreshValuesDept(40);
    root.setGrouping();
    // There are only 30 bound pages; requests repeated for every listing would pass this bound at
    // once.
    EXPECT_LT(kanzo.reads.size(), 200);
}

TEST_F(TorvixPageComponentTest, PinOnlyOnPages)
{
    root.extra = "pin=1234";
    EXPECT_EQ(root.getPIN(), "");
    root.cType = "page";
    EXPECT_EQ(root.getPIN(), "1234");
}

TEST_F(TorvixPageComponentTest, NodesListedByTwoParentsAreFreedOnce)
{
    auto tree = std::make_unique<TorvixPageComponent>();
    TorvixPageComponent *section = addNode(tree.get(), "section");
    TorvixPageComponent *first = addPage(section, 1);
    TorvixPageComponent *second = addPage(section, 2);
    // The second page already has a parent, so listing it here adds an entry without changing its
    // owner. The node without a parent is adopted by the section that lists it.
    first->childeren.first()->addChildComponent(second);
    auto *unowned = new TorvixPageComponent;
    first->childeren.first()->addChildComponent(unowned);
    EXPECT_EQ(second->parent(), section);
    EXPECT_EQ(unowned->parent(), first->childeren.first());
    // A QPointer turns null when its object is deleted, which shows after the reset that neither
    // node leaked.
    QPointer<TorvixPageComponent> watch(second), watchUnowned(unowned);
    tree.reset();
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(watchUnowned.isNull());
}

TEST_F(TorvixPageComponentTest, GroupingInDesignOne)
{
    struct Case
    {
        const char *name;
        QStringList kinds;
        QString expected; // per row: T top, B bottom, S shadow, - none
    };
    // Neighbouring page rows form one run: each gets top and bottom, but only the last one has the
    // shadow, hence TB then TBS. A camera stands alone and so also ends the groups on both sides.
    // Headers and spacers get no flags and split the rows around them.
    const Case cases[] = {
        {"plain rows", {"switch", "switch", "switch"}, "T,-,BS"},
        {"camera forms its own group", {"switch", "camera", "switch"}, "TBS,TBS,TBS"},
        {"page rows in a run", {"switch", "page", "subpage", "switch"}, "TBS,TB,TBS,TBS"},
        {"group header splits", {"switch", "groupheader", "switch"}, "TBS,-,TBS"},
        {"spacer splits", {"switch", "spacer", "switch"}, "TBS,-,TBS"},
    };
    setDesignChoice(1, 0);
    for (const Case &c : cases) {
        TorvixPageComponent page;
        page.cType = "page";
        TorvixPageComponent *section = addNode(&page, "section");
        for (const QString &kind : c.kinds) {
            // "spacer" is no kind of its own in this table; it stands for a time row with the
            // spacer option.
            if (kind == "spacer")
                addNode(section, "time", "spacer");
            else
                addNode(section, kind);
        }
        page.setGrouping();
        QStringList got;
        for (const TorvixPageComponent *row : section->childeren) {
            QString flags = QString(row->topOfGroup ? "T" : "") + (row->bottomOfGroup ? "B" : "") +
                            (row->BottomShadowMargin ? "S" : "");
            got << (flags.isEmpty() ? "-" : flags);
        }
        EXPECT_EQ(got.join(','), c.expected) << c.name;
    }
}

// In design 0 the visible rows of a section form one group, so the camera does not split it. The
// hidden row is passed over when the top is chosen, and its old flag must be cleared, or two rows
// would claim the top.
TEST_F(TorvixPageComponentTest, GroupingInClassicMarksOnlyTheEnds)
{
    TorvixPageComponent *section = addNode(&root, "section");
    TorvixPageComponent *hidden = addNode(section, "switch", "vis=0");
    TorvixPageComponent *a = addNode(section, "camera");
    TorvixPageComponent *b = addNode(section, "switch");
    hidden->topOfGroup = true;
    root.setGrouping();
    EXPECT_FALSE(hidden->topOfGroup);
    EXPECT_TRUE(a->topOfGroup);
    EXPECT_FALSE(a->bottomOfGroup);
    EXPECT_TRUE(b->bottomOfGroup && b->BottomShadowMargin);
}

TEST_F(TorvixPageComponentTest, EnableBindingAsksOnceAndFollowsTheAnswer)
{
    struct Case
    {
        int mode;
        bool onOne, onZero;
    };
    // Mode 2 enables on a value of 1, mode 3 on 0.
    for (const Case c : {Case{2, true, false}, Case{3, false, true}}) {
        TorvixPageComponent node;
        node.extraraw = QStringLiteral("en=%1,encid=42").arg(c.mode);
        node.Init();
        kanzo.reads.clear();
        // The first query sends the request and answers false until a value arrives. The second
        // query must not ask again, or each repaint could send another request.
        EXPECT_FALSE(node.isEnabled());
        ASSERT_EQ(kanzo.reads.size(), 1);
        EXPECT_EQ(kanzo.reads.at(0).statusgroup, "42");
        EXPECT_EQ(kanzo.reads.at(0).tag, EnableBindingTag);
        EXPECT_EQ(kanzo.reads.at(0).target, &node);
        EXPECT_FALSE(node.isEnabled());
        EXPECT_EQ(kanzo.reads.size(), 1);
        // The tag marks this value as the answer to the enable binding, not as the node's own
        // value.
        node.setValue("1", {}, EnableBindingTag);
        EXPECT_EQ(node.isEnabled(), c.onOne) << c.mode;
        node.setValue("0", {}, EnableBindingTag);
        EXPECT_EQ(node.isEnabled(), c.onZero) << c.mode;
    }
}

TEST_F(TorvixPageComponentTest, BindingModesWithoutAValue)
{
    struct Case
    {
        const char *options;
        bool enabled, visible;
        int reads;
    };
    // In the last case en is absent and defaults to enabled, while the bound visibility is off
    // until its answer arrives, which costs one request.
    const Case cases[] = {
        {"", true, true, 0},
        {"en=0,vis=0", false, false, 0},
        {"en=2,vis=3", false, false, 0}, // bound without a component stays off
        {"vis=2,viscid=7", true, false, 1},
    };
    for (const Case &c : cases) {
        TorvixPageComponent node;
        node.extra = c.options;
        node.Init();
        kanzo.reads.clear();
        EXPECT_EQ(node.isEnabled(), c.enabled) << c.options;
        EXPECT_EQ(node.isVisible(), c.visible) << c.options;
        EXPECT_EQ(kanzo.reads.size(), c.reads) << c.options;
        if (!kanzo.reads.isEmpty()) {
            EXPECT_EQ(kanzo.reads.at(0).tag, VisibilityBindingTag);
        }
    }
}

TEST_F(TorvixPageComponentTest, BindingRefreshAndResets)
{
    root.extra = "en=2,encid=11,vis=3,viscid=12";
    root.Init();
    // Both bindings are asked in one call, enabling first and visibility second.
    root.refreshVisEnStatus();
    ASSERT_EQ(kanzo.reads.size(), 2);
    EXPECT_EQ(kanzo.reads.at(0).statusgroup, "11");
    EXPECT_EQ(kanzo.reads.at(1).tag, VisibilityBindingTag);
    EXPECT_FALSE(root.isEnabled());
    // After the request and without an answer, enval is 254. The reset puts both fields to 255,
    // which is also what Init gives visval.
    EXPECT_EQ(root.enval, 254);
    root.resetbasevisen();
    EXPECT_EQ(root.enval, 255);
    EXPECT_EQ(root.visval, 255);
}

TEST_F(TorvixPageComponentTest, AppOpenResetReachesTenLevels)
{
    QList<TorvixPageComponent *> chain{&root};
    for (int level = 1; level <= 12; ++level)
        chain << addNode(chain.last(), "section", "vis=2,viscid=1,en=1");
    for (TorvixPageComponent *node : chain)
        node->visval = 1;
    root.visval = 1;
    // Init has not run on root here, so its binding mode is set by hand.
    root.vis = 2;
    root.resetVisEnToAppOpen();
    EXPECT_EQ(chain.at(0)->visval, 255);
    // Root counts as level 0, so the reset covers indexes 0 to 10 and leaves level 11 with its old
    // value.
    EXPECT_EQ(chain.at(10)->visval, 255);
    EXPECT_EQ(chain.at(11)->visval, 1);
}

} // namespace
