/*
 * Follows a tree of frames from its making through its layout to its end. Trees come from records
 * through build or from addFrame, which takes the size kind, its value and the minimum, then frame
 * type and align code. A layout pass shares out the root's area: fixed and percent frames take
 * their part, and an "r" frame gets what is left. Pages come in once setLayout has joined the tree
 * to a layout and a parent widget.
 */
#include "pages/TorvixFrame.h"
#include "cells/RowCellMakers.h"
#include "model/FrameRecord.h"
#include "model/TorvixPageComponent.h"
#include "pages/FrameTreeBuilder.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "widgets/DockLayout.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

using orvixtest::addFrame;

TEST(TorvixFrameTest, NewFrameDefaults)
{
    QObject owner;
    TorvixFrame frame(&owner);
    EXPECT_EQ(frame.xOwner, &owner);
    EXPECT_EQ(frame.parent(), nullptr);
    EXPECT_EQ(frame.frameType, "p");
    EXPECT_EQ(frame.frameAlign, "d");
    EXPECT_EQ(frame.framePt, "r");
    EXPECT_EQ(frame.frameId, -1);
    EXPECT_EQ(frame.frameTarget, -1);
    EXPECT_EQ(frame.framePage, -1);
    EXPECT_EQ(frame.baseframeid, 0);
    EXPECT_TRUE(frame.childeren.isEmpty());
}

TEST(TorvixFrameTest, BuiltFromRecordsWithTheirValues)
{
    FrameRecord root;
    root.frameType = "v";
    root.baseframeid = 3;
    FrameRecord &top = root.addChild();
    top.framePt = "x";
    top.framePv = 100;
    top.framePm = 20;
    top.frameAlign = "mt";
    top.frameId = 3;
    top.frameTarget = 4;
    top.framePage = 40000;
    FrameRecord &row = root.addChild();
    row.frameType = "h";
    row.addChild().frameId = 4;

    QObject owner;
    // The built root has no Qt parent, so the caller must free it; the unique_ptr does, and the
    // inner frames go with it.
    std::unique_ptr<TorvixFrame> built(TorvixFrame::build(root, &owner));
    EXPECT_EQ(built->xOwner, &owner);
    EXPECT_EQ(built->parent(), nullptr);
    EXPECT_EQ(built->frameType, "v");
    EXPECT_EQ(built->baseframeid, 3);
    ASSERT_EQ(built->childeren.size(), 2);
    const TorvixFrame *builtTop = built->childeren.at(0);
    EXPECT_EQ(builtTop->framePt, "x");
    EXPECT_EQ(builtTop->framePv, 100);
    EXPECT_EQ(builtTop->framePm, 20);
    EXPECT_EQ(builtTop->frameTarget, 4);
    EXPECT_EQ(builtTop->framePage, 40000);
    EXPECT_EQ(builtTop->frameAlign, "mt");
    EXPECT_EQ(builtTop->xOwner, built.get());
    EXPECT_EQ(builtTop->parentWidget(), built.get());
    ASSERT_EQ(built->childeren.at(1)->childeren.size(), 1);
    // No record has the id -2. It gives the child whose frameId 3 equals the root's baseframeid.
    EXPECT_EQ(built->getFrameById(-2), builtTop);
    EXPECT_EQ(built->getFrameById(4), built->childeren.at(1)->childeren.first());
    EXPECT_EQ(built->getFrameById(9), nullptr);
}

class FrameLayoutTest : public ::testing::Test
{
protected:
    FrameLayoutTest() { root.frameType = "v"; }
    // doLayout divides the size the root has at that moment, so the resize must come first.
    void layOut(int width, int height)
    {
        root.resize(width, height);
        root.doLayout(nullptr);
    }
    TorvixFrame root{nullptr};
};

TEST_F(FrameLayoutTest, VerticalStackDocksInListOrder)
{
    // The "r" frame is first in the list yet gets only what the fixed one leaves, 600 - 100 = 500,
    // and still keeps its place on top.
    TorvixFrame *rest = addFrame(&root, "r");
    TorvixFrame *fixed = addFrame(&root, "x", 100);
    layOut(400, 600);
    EXPECT_EQ(rest->geometry(), QRect(0, 0, 400, 500));
    EXPECT_EQ(fixed->geometry(), QRect(0, 500, 400, 100));
}

TEST_F(FrameLayoutTest, EdgesFromTheAlignCodes)
{
    TorvixFrame *bottom = addFrame(&root, "x", 50, 0, "p", "b");
    TorvixFrame *top = addFrame(&root, "x", 100, 0, "p", "d");
    TorvixFrame *mostTop = addFrame(&root, "x", 20, 0, "p", "mt");
    TorvixFrame *rest = addFrame(&root, "r");
    layOut(400, 600);
    // The codes outrank the order of adding: "mt" lies above "d" though added later, "b" holds the
    // lower edge, and the rest gets 600 - 20 - 100 - 50 = 430.
    EXPECT_EQ(mostTop->geometry(), QRect(0, 0, 400, 20));
    EXPECT_EQ(top->geometry(), QRect(0, 20, 400, 100));
    EXPECT_EQ(rest->geometry(), QRect(0, 120, 400, 430));
    EXPECT_EQ(bottom->geometry(), QRect(0, 550, 400, 50));
}

TEST_F(FrameLayoutTest, HorizontalRowWithPercentAndNestedFrames)
{
    root.frameType = "h";
    TorvixFrame *menu = addFrame(&root, "p", 30, 0, "v");
    TorvixFrame *main = addFrame(&root, "r", 0, 0, "p", "r");
    TorvixFrame *header = addFrame(menu, "x", 80);
    TorvixFrame *list = addFrame(menu, "r");
    layOut(1000, 500);
    // 30 percent of 1000 is 300, and main takes the other 700. The menu is then divided within its
    // own 300 x 500, so the list gets 500 - 80 = 420.
    EXPECT_EQ(menu->geometry(), QRect(0, 0, 300, 500));
    EXPECT_EQ(main->geometry(), QRect(300, 0, 700, 500));
    EXPECT_EQ(header->geometry(), QRect(0, 0, 300, 80));
    EXPECT_EQ(list->geometry(), QRect(0, 80, 300, 420));
    EXPECT_TRUE(root.hasMultipleFrames());
    EXPECT_FALSE(main->hasMultipleFrames());
    EXPECT_EQ(root.getFirstVisibleFrame(), header);
}

TEST_F(FrameLayoutTest, FrameHidesBelowItsMinimumAndComesBack)
{
    addFrame(&root, "x", 450);
    TorvixFrame *side = addFrame(&root, "x", 100, 200);
    TorvixFrame *rest = addFrame(&root, "r");
    // After the first 450, 150 of the 600 are left. That would hold the 100 asked for but is below
    // the minimum of 200, so side hides and rest gets all 150.
    layOut(400, 600);
    EXPECT_TRUE(side->isHidden());
    EXPECT_EQ(rest->height(), 150);
    EXPECT_FALSE(side->isVis());
    layOut(400, 700);
    EXPECT_FALSE(side->isHidden()) << "250 left is more than the minimum of 200";
    EXPECT_EQ(side->geometry(), QRect(0, 450, 400, 100));
    EXPECT_EQ(rest->height(), 150);
}

TEST_F(FrameLayoutTest, AttachingSetsLayoutAndParents)
{
    QWidget window;
    TorvixLayout layout(nullptr, RowKindTable(), nullptr, nullptr);
    TorvixFrame *child = addFrame(&root, "r", 0, 0, "v");
    TorvixFrame *grandChild = addFrame(child, "r");
    EXPECT_FALSE(root.isVis()) << "no parent yet";
    root.setLayout(&layout, &window);
    EXPECT_EQ(root.parentWidget(), &window);
    EXPECT_EQ(grandChild->layout, &layout);
    EXPECT_EQ(child->page, nullptr) << "an inner frame holds no pages";
    ASSERT_NE(grandChild->page, nullptr);
    EXPECT_EQ(grandChild->page->parentWidget(), grandChild);
    EXPECT_EQ(grandChild->page->pagesL.first()->pc->cType, "emptystartup");
    // The window is never shown, so isVisible() would be false here; isVis() does not depend on
    // that.
    EXPECT_TRUE(grandChild->isVis());
    child->hide();
    EXPECT_FALSE(grandChild->isVis());
    // The local window is destroyed before the fixture and deletes its children, which must not
    // include a member object.
    root.setParent(nullptr); // the fixture owns root
}

TEST(TorvixFrameOwnershipTest, ChildFramesAreFreedWithTheirParent)
{
    auto *root = new TorvixFrame(nullptr);
    // A QPointer turns null when its object is destroyed, so it can be read after the delete.
    QPointer<TorvixFrame> child = addFrame(root, "r");
    QPointer<TorvixFrame> grandChild = addFrame(child, "r");
    delete root;
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(grandChild.isNull());
}

} // namespace
