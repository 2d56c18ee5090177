/*
 * Checks the page controller through real page stacks built over a small component tree. Each test
 * first adjusts the tree or its extra string, then builds the TorvixPages or TorvixLayout that
 * creates the controllers, and reads the results from the controller, its header, its view or the
 * calls the fake kanzo recorded.
 */
#include "pages/TorvixPageController.h"
#include "cells/RowKindTable.h"
#include "pages/FrameTreeBuilder.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPages.h"
#include "support/model/FakeKanzo.h"
#include "support/model/PageTreeBuilder.h"

#include <QLayout>
#include <gtest/gtest.h>

namespace {

// GoogleTest constructs this anew for each test, so changes to the page or the recorded calls
// don't carry over.
class TorvixPageControllerTest : public ::testing::Test
{
protected:
    TorvixPageControllerTest()
    {
        page = orvixtest::addPage(orvixtest::addNode(&root, "section"), 4);
        // Hangs the row below the page's first child, which therefore has to exist once addPage
        // returns.
        orvixtest::addNode(page->childeren.first(), "text", "en=2,encid=9");
    }

    orvixtest::FakeKanzo kanzo;
    TorvixPageComponent root;
    TorvixPageComponent *page = nullptr;
};

TEST_F(TorvixPageControllerTest, ClassicColoursReachTheView)
{
    page->extra = "fgColorR=255,bgColorR=0";
    TorvixPages stack(nullptr, RowKindTable(), page);
    const auto *view = qobject_cast<TorvixListPage *>(stack.pagesL.first()->pageView);
    ASSERT_NE(view, nullptr);
    // Channels left out count as 0 here, so red 255 alone gives FF0000, while the background fills
    // them with 255: red 0 alone gives 00FFFF.
    EXPECT_EQ(view->getPageFGColor(), 0xFFFF0000);
    EXPECT_EQ(view->getPageBGColor(), 0xFF00FFFF);
    EXPECT_EQ(view->getPageSPColor(), 0xFFE0E0E0);
}

TEST_F(TorvixPageControllerTest, HeaderOnTopOfTheView)
{
    page->Name = "Kitchen";
    page->extra = "fgBarColorR=255,bgBarColorG=255";
    TorvixPages stack(nullptr, RowKindTable(), page);
    stack.resize(400, 600);
    TorvixPageController *controller = stack.pagesL.first();
    controller->resize(400, 600);
    // The stack is never shown, so the layout is run by hand before geometry is read.
    controller->layout()->setGeometry(controller->rect());
    EXPECT_EQ(controller->pageHeader->geometry(), QRect(0, 0, 400, 50));
    EXPECT_EQ(controller->pageView->geometry(), QRect(0, 50, 400, 550));
    EXPECT_EQ(controller->pageHeader->FfgColor, 0xFFFF0000u);
    EXPECT_EQ(controller->pageHeader->FbgColor, 0xFF00FF96u) << "the page's bar colour";
    EXPECT_EQ(controller->getStatusIconHeader(), controller->pageHeader);
}

TEST_F(TorvixPageControllerTest, RefreshJoinsAnOpenBatch)
{
    TorvixPages stack(nullptr, RowKindTable(), page);
    TorvixPageController *controller = stack.pagesL.first();
    // Drops what building the stack recorded, leaving only the refresh.
    kanzo.calls.clear();
    kanzo.reads.clear();
    controller->RefreshValues();
    EXPECT_EQ(kanzo.calls, QStringList({"initMultiRequest", "doMultiRequest"}));
    ASSERT_FALSE(kanzo.reads.isEmpty());

    kanzo.calls.clear();
    // With a batch already open, the refresh must neither start nor send one.
    kanzo.initMultiRequest();
    controller->RefreshValues();
    EXPECT_EQ(kanzo.calls, QStringList({"initMultiRequest"})) << "the caller sends the batch";
}

TEST_F(TorvixPageControllerTest, BackEndsTheFullViewFirst)
{
    TorvixPageComponent *second = orvixtest::addPage(page->childeren.first(), 6);
    auto *row = new TorvixFrame(nullptr);
    row->frameType = "h";
    // The second frame matters: full view then has something to hide and offers its end button.
    TorvixFrame *left = orvixtest::addFrame(row, "p", 50);
    orvixtest::addFrame(row, "r");
    TorvixLayout layout(nullptr, RowKindTable(), row, &root);
    TorvixPages *stack = left->page;
    stack->PushPage(second, false);
    TorvixPageController *top = stack->pagesL.last();
    EXPECT_FALSE(top->pageHeader->backButtonC.isNull());
    top->setPreferFullView(true);
    EXPECT_TRUE(top->hasFullScreenEndButton) << "another frame was in view";
    EXPECT_EQ(layout.currentFSpage, stack);
    // The first back only leaves full view and returns the stack to its frame; the second pops the
    // page, taking the stack from 2 to 1.
    top->back();
    EXPECT_TRUE(top->pageHeader->backButtonC.isNull()) << "the full view's back button goes";
    EXPECT_EQ(layout.currentFSpage, nullptr);
    EXPECT_EQ(stack->pagesL.size(), 2) << "the page stays";
    EXPECT_EQ(stack->parentWidget(), left);
    top->back();
    EXPECT_EQ(stack->pagesL.size(), 1);
}

} // namespace
