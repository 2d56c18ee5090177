// The main window's inactivity check bringing the pages back to where the profile says.
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "shell/MainWindowView.h"
#include "shell/TMainForm.h"
#include "support/HomeScope.h"
#include "support/TestClock.h"
#include "support/model/ProfileFiles.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace orvixtest;

// The pages at the top of every page stack.
QStringList shownPages(const TMainForm &form)
{
    // One name per stack that shows a page, in the order findChildren gives them.
    QStringList names;
    for (const TorvixPages *stack : form.findChildren<TorvixPages *>()) {
        // The empty check must come first, since last() needs at least one entry. A top page
        // without a component has no name to give and is left out.
        if (!stack->pagesL.isEmpty() && stack->pagesL.last()->pc)
            names << stack->pagesL.last()->pc->Name;
    }
    return names;
}

// Searches depth first, testing a node before its children, so of two pages with the same title
// the first in tree order wins. Nodes of another cType are passed over but their children still
// searched. The node given must not be null.
TorvixPageComponent *pageTitled(TorvixPageComponent *node, const QString &title)
{
    if (node->cType == QLatin1String("page") && node->Name == title)
        return node;
    for (TorvixPageComponent *child : node->childeren) {
        if (TorvixPageComponent *found = pageTitled(child, title))
            return found;
    }
    return nullptr;
}

class InactivityReturnTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.resize(1800, 900);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The sample profile returns to its page 1 after 120 s.
        ASSERT_TRUE(form.kanzo()->profiles().parseProfileXML(sampleProfile()));
        // The page arrives only as the test clock moves, so the account is read after "Home" is on
        // top.
        ASSERT_TRUE(
            clock.advanceUntil([&] { return shownPages(form).contains(QStringLiteral("Home")); }));
        // Borrowed from the running form, not a copy: a test that changes it changes what the form
        // works with.
        account = form.kanzo()->currentAccount();
        ASSERT_TRUE(account);
        ASSERT_EQ(account->returnToPageTime, 120);
    }

    // Opens "Garden" over "Home", as a tap on its row does.
    void openGarden()
    {
        TorvixPageComponent *garden =
            pageTitled(form.kanzo()->pageTree(), QStringLiteral("Garden"));
        ASSERT_TRUE(garden);
        TorvixPages *home = nullptr;
        // Several stacks may exist, so the one to slide is found by its top page, not by its
        // position.
        for (TorvixPages *stack : form.findChildren<TorvixPages *>()) {
            if (stack->pagesL.last()->pc && stack->pagesL.last()->pc->Name == QLatin1String("Home"))
                home = stack;
        }
        ASSERT_TRUE(home);
        ASSERT_TRUE(clock.advanceUntil([&] { return !home->animating; })); // the first slide in
        shownTree(form)->GotoPage(home, garden, -1);
        ASSERT_TRUE(clock.advanceUntil(
            [&] { return shownPages(form).contains(QStringLiteral("Garden")); }));
        // The slide's end counts as activity: the idle clock starts after it.
        ASSERT_TRUE(clock.advanceUntil([&] { return !home->animating; }));
    }

    // Members are built in this order and destroyed in reverse, so the clock and the home folder
    // are in place before the form is constructed and outlive it.
    TestClock clock;
    HomeScope home;
    TMainForm form;
    TorvixSettings *account = nullptr;
};

TEST_F(InactivityReturnTest, AnIdleWindowReturnsAfterTheAccountsReturnTime)
{
    openGarden();
    // Read after the slide has ended, so that the times below count from the newest activity. At
    // exactly 120 s the time is not yet up; at 121 s it is.
    const auto last = form.lastUserActivity();
    form.inactiveTimerTimer(last + 120s);
    // A whole slide and one frame more, so that a return begun too early would have shown by now.
    clock.advance(TorvixPages::slideMs + TestClock::frameMs);
    EXPECT_TRUE(shownPages(form).contains(QStringLiteral("Garden")));
    form.inactiveTimerTimer(last + 121s);
    EXPECT_TRUE(clock.advanceUntil([&] {
        return !shownPages(form).contains(QStringLiteral("Garden"));
    })) << shownPages(form).join(", ").toStdString();
}

TEST_F(InactivityReturnTest, WithoutAReturnPageOnlyTheClockRestarts)
{
    // The return time stays at 120 s, so the check at 121 s still finds the time up but has no
    // page to go to.
    account->returnToPage = -1;
    openGarden();
    const auto last = form.lastUserActivity();
    form.inactiveTimerTimer(last + 121s);
    clock.advance(TorvixPages::slideMs + TestClock::frameMs);
    EXPECT_TRUE(shownPages(form).contains(QStringLiteral("Garden")));
    // The new start is the time handed to the check, not the moment the press or slide last
    // happened.
    EXPECT_EQ(form.lastUserActivity(), last + 121s);
}

TEST_F(InactivityReturnTest, APressOnTheWindowCountsAsActivity)
{
    const auto before = form.lastUserActivity();
    // EXPECT_GT needs a strictly later time, so the clock has to move between the first reading
    // and the press.
    clock.advance(5);
    QTest::mouseClick(form.mainPanel(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_GT(form.lastUserActivity(), before);
    const auto afterPress = form.lastUserActivity();
    QTest::mouseMove(form.mainPanel(), QPoint(40, 40));
    EXPECT_EQ(form.lastUserActivity(), afterPress) << "moving the pointer is no activity";
}

} // namespace
