/*
 * Checks how a page stack grows, shrinks and slides as pages are pushed and popped. The fixture
 * hangs three pages under one section and gives the stack a size of 400 × 300; a test then changes
 * the stack and reads pagesL, whose last entry is the page on top. The global flag
 * baseState().mainWindowShown decides between an instant change and a slide. Slides run on the
 * test clock, so their end state can be read once the clock has been advanced by hand.
 */
#include "pages/TorvixPages.h"
#include "cells/RowKindTable.h"
#include "core/OrvixBase.h"
#include "pages/TorvixPageController.h"
#include "support/TestClock.h"
#include "support/model/FakeKanzo.h"
#include "support/model/PageTreeBuilder.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

using orvixtest::addPage;

class TorvixPagesTest : public ::testing::Test
{
protected:
    TorvixPagesTest()
    {
        TorvixPageComponent *section = orvixtest::addNode(&root, "section");
        for (int number : {1, 2, 3})
            pages << addPage(section, number);
        stack.resize(400, 300);
    }
    // The flag is global and outlives the fixture; left set, it would make the next test slide
    // where it expects an instant change.
    ~TorvixPagesTest() override { baseState().mainWindowShown = false; }

    QList<TorvixPageComponent *> pageComponents() const
    {
        QList<TorvixPageComponent *> shown;
        for (const TorvixPageController *controller : stack.pagesL)
            shown << controller->pc;
        return shown;
    }
    // Controllers taken off the stack go once the event loop is back.
    static void freeDiscarded()
    {
        // The null receiver covers whatever object has a deferred deletion pending; no event loop
        // runs here to deliver it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void slideToEnd()
    {
        // One frame is added because the slide's last step may fall a frame late. A failed
        // assertion leaves this helper, not the calling test.
        clock.advance(TorvixPages::slideMs + orvixtest::TestClock::frameMs + TorvixPages::settleMs);
        ASSERT_FALSE(stack.animating);
    }

    orvixtest::TestClock clock;
    orvixtest::FakeKanzo kanzo;
    TorvixPageComponent root;
    QList<TorvixPageComponent *> pages;
    // Declared last, so destroyed first, while the page tree, the fake and the clock still exist.
    TorvixPages stack{nullptr, RowKindTable(), nullptr};
};

TEST_F(TorvixPagesTest, StartsWithItsPageOrAPlaceholder)
{
    ASSERT_EQ(stack.pagesL.size(), 1);
    EXPECT_EQ(stack.pagesL.first()->pc->cType, "emptystartup");
    TorvixPages withPage(nullptr, RowKindTable(), pages[0]);
    EXPECT_EQ(withPage.pagesL.first()->pc, pages[0]);
}

TEST_F(TorvixPagesTest, BeforeTheWindowShowsPagesChangeAtOnce)
{
    stack.PushPage(pages[0], true);
    stack.PushPage(pages[1], false);
    EXPECT_FALSE(stack.animating);
    EXPECT_EQ(pageComponents(), QList<TorvixPageComponent *>({pages[0], pages[1]}));
    // A covered page is parked one stack width to the left: width 400 gives x = -400.
    EXPECT_EQ(stack.pagesL[0]->pos(), QPoint(-400, 0));
    EXPECT_EQ(stack.pagesL[1]->pos(), QPoint(0, 0));
    EXPECT_TRUE(kanzo.calls.contains("UserAction"));

    QPointer<TorvixPageController> leaving = stack.pagesL[1];
    stack.popPage();
    EXPECT_EQ(pageComponents(), QList<TorvixPageComponent *>({pages[0]}));
    EXPECT_EQ(stack.pagesL[0]->pos(), QPoint(0, 0));
    EXPECT_TRUE(leaving->isHidden());
    freeDiscarded();
    EXPECT_TRUE(leaving.isNull());
}

TEST_F(TorvixPagesTest, ResetReplacesTheWholeStack)
{
    stack.PushPage(pages[0], true);
    stack.PushPage(pages[1], false);
    stack.PushPage(pages[2], false);
    QList<QPointer<TorvixPageController>> before;
    for (TorvixPageController *controller : stack.pagesL)
        before << controller;
    // pages[0] is the lowest of three here, so the reset goes through and makes a new controller
    // even for that page; the three old ones must go.
    stack.PushPage(pages[0], true);
    EXPECT_EQ(pageComponents(), QList<TorvixPageComponent *>({pages[0]}));
    freeDiscarded();
    EXPECT_TRUE(std::all_of(before.cbegin(), before.cend(), [](auto &c) { return c.isNull(); }));
}

TEST_F(TorvixPagesTest, APushedPageGoesBackToThePageBelow)
{
    pages[0]->Name = "Home";
    stack.PushPage(pages[0], true);
    EXPECT_TRUE(stack.pagesL.first()->pageHeader->backbuttontext.isEmpty());
    stack.PushPage(pages[1], false);
    EXPECT_EQ(stack.pagesL.last()->pageHeader->backbuttontext, "Home");
    stack.PushPage(pages[2], true);
    EXPECT_TRUE(stack.pagesL.last()->pageHeader->backbuttontext.isEmpty()) << "a new stack";
}

TEST_F(TorvixPagesTest, TheConnectionStatusStaysWithTheStackThatShowsIt)
{
    stack.PushPage(pages[0], true);
    // Handed over once by hand; from here on the pushes and pops themselves have to move it.
    kanzo.setStatusIconHeader(stack.getStatusIconHeader());
    stack.PushPage(pages[1], false);
    EXPECT_EQ(kanzo.statusHeader, stack.pagesL.last()->pageHeader);
    stack.PushPage(pages[2], false);
    EXPECT_EQ(kanzo.statusHeader, stack.pagesL.last()->pageHeader);
    stack.popPage();
    stack.popPage();
    EXPECT_EQ(kanzo.statusHeader, stack.pagesL.first()->pageHeader)
        << "back on the first page, the status shows there again";

    TorvixPages other(nullptr, RowKindTable(), nullptr);
    other.PushPage(pages[1], false);
    EXPECT_EQ(kanzo.statusHeader, stack.pagesL.first()->pageHeader) << "another stack";
}

TEST_F(TorvixPagesTest, RefusedChanges)
{
    stack.PushPage(pages[0], true);
    TorvixPageController *only = stack.pagesL.first();
    // Comparing controller pointers, not components, shows that the page was kept rather than
    // built anew.
    stack.PushPage(pages[0], true);
    EXPECT_EQ(stack.pagesL, QList<TorvixPageController *>({only})) << "already the only page";
    stack.popPage();
    EXPECT_EQ(stack.pagesL.size(), 1) << "the last page stays";
}

TEST_F(TorvixPagesTest, SlidesOnceTheWindowWasShown)
{
    baseState().mainWindowShown = true;
    stack.PushPage(pages[0], false);
    EXPECT_TRUE(stack.animating);
    // Dropped, not queued: the two entries are the placeholder and pages[0], also after the slide.
    stack.PushPage(pages[1], false);
    EXPECT_EQ(stack.pagesL.size(), 2) << "a push during a slide is ignored";
    slideToEnd();
    EXPECT_EQ(stack.pagesL[0]->pos(), QPoint(-400, 0));
    EXPECT_EQ(stack.pagesL[1]->pos(), QPoint(0, 0));

    QPointer<TorvixPageController> leaving = stack.pagesL[1];
    stack.popPage();
    // A popped page leaves pagesL at once, but pageToPop keeps its controller alive until it has
    // slid out.
    EXPECT_EQ(stack.pageToPop, leaving);
    EXPECT_EQ(stack.pagesL.size(), 1);
    slideToEnd();
    EXPECT_EQ(stack.pagesL[0]->pos(), QPoint(0, 0));
    EXPECT_TRUE(leaving.isNull());
    EXPECT_EQ(stack.pageToPop, nullptr);
}

TEST_F(TorvixPagesTest, ResetSlideFreesTheOldTopAfterwards)
{
    baseState().mainWindowShown = true;
    stack.PushPage(pages[0], true);
    slideToEnd();
    QPointer<TorvixPageController> oldTop = stack.pagesL.first();
    stack.PushPage(pages[1], true);
    EXPECT_EQ(stack.pageToPop, oldTop);
    EXPECT_EQ(pageComponents(), QList<TorvixPageComponent *>({pages[1]}));
    slideToEnd();
    EXPECT_TRUE(oldTop.isNull());
}

// Works without the fixture because the stack must be deleted in mid-slide. Advancing the clock
// afterwards would run a leftover slide step on the freed stack; getting through is the check.
TEST(TorvixPagesLifetimeTest, AStackFreedDuringASlideIsLeftAlone)
{
    orvixtest::TestClock clock;
    orvixtest::FakeKanzo kanzo;
    TorvixPageComponent root;
    TorvixPageComponent *page = addPage(orvixtest::addNode(&root, "section"), 1);
    baseState().mainWindowShown = true;
    auto *stack = new TorvixPages(nullptr, RowKindTable(), nullptr);
    stack->resize(200, 100);
    stack->PushPage(page, false);
    delete stack;
    clock.advance(TorvixPages::slideMs + TorvixPages::settleMs);
    baseState().mainWindowShown = false;
    SUCCEED();
}

TEST_F(TorvixPagesTest, OnlyTheTopPageIsInView)
{
    QWidget frameArea;
    stack.setParent(&frameArea);
    stack.PushPage(pages[0], true);
    stack.PushPage(pages[1], false);
    EXPECT_TRUE(stack.isVis(stack.pagesL[1]));
    EXPECT_TRUE(stack.pagesL[1]->isVis());
    EXPECT_FALSE(stack.isVis(stack.pagesL[0]));
    stack.hide();
    EXPECT_FALSE(stack.pagesL[1]->isVis());
    // Without this, frameArea would delete the stack as its child, though the stack is a fixture
    // member.
    stack.setParent(nullptr);
}

} // namespace
