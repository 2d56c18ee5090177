/*
 * Checks that the view tree and the configuration it shows come and go in the right order. Parsing
 * a demo profile makes the controller replace its page tree, and ViewTree answers by dropping the
 * old layout and building a new one through the factory it was given. The tests hold guarded
 * pointers, which turn null on deletion, to see what is still alive at each moment.
 */
#include "shell/ViewTree.h"

#include "cells/RowKindTable.h"
#include "core/DialogHooks.h"
#include "gateway/DemoProfiles.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixFrame.h"
#include "support/HomeScope.h"
#include "support/gateway/RecordingKanzo.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ViewTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory runs for each new tree. Frames may be null, and the layout then gets no
        // frame.
        trees = std::make_unique<ViewTree>(
            kanzo, [this](const FrameRecord *frames, TorvixPageComponent *pages) {
                return new TorvixLayout(&panel, RowKindTable(),
                                        frames ? TorvixFrame::build(*frames) : nullptr, pages);
            });
        kanzo.startDemo(1);
    }
    // The hooks outlive a test, and one set here refers to a local list.
    void TearDown() override { dialogHooks() = DialogHooks(); }

    bool takeDemoProfile()
    {
        return kanzo.profiles().parseProfileXML(*builtinDemoProfile(1, "en"));
    }

    // Members are destroyed in reverse order, so the trees go before the panel and the controller
    // they refer to.
    orvixtest::HomeScope home;
    RecordingKanzo kanzo;
    QWidget panel;
    std::unique_ptr<ViewTree> trees;
};

TEST_F(ViewTreeTest, ATreeGoesBeforeTheConfigurationItShowsIsReplaced)
{
    ASSERT_TRUE(takeDemoProfile());
    const QPointer<TorvixLayout> first = trees->current();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->MainPageComponent, kanzo.pageTree());
    const QPointer<TorvixPageComponent> oldPages = kanzo.pageTree();
    // At the first notice the old pages still exist, and the tree that showed them is gone.
    QList<bool> treeGoneWhilePagesLive;
    QObject::connect(&kanzo, &TKanzo::configurationEnding, &panel, [&] {
        treeGoneWhilePagesLive << (!first && oldPages && kanzo.pageTree() == oldPages);
    });
    ASSERT_TRUE(takeDemoProfile());
    // Without a notice the list would be empty and first() invalid, so this ends the test.
    ASSERT_FALSE(treeGoneWhilePagesLive.isEmpty());
    EXPECT_TRUE(treeGoneWhilePagesLive.first());
    ASSERT_TRUE(trees->current());
    EXPECT_EQ(trees->current()->MainPageComponent, kanzo.pageTree());
    EXPECT_NE(kanzo.pageTree(), nullptr);
}

TEST_F(ViewTreeTest, TheControllerOutlivesItsViewTreeSafely)
{
    ASSERT_TRUE(takeDemoProfile());
    const QPointer<TorvixLayout> tree = trees->current();
    trees.reset();
    EXPECT_FALSE(tree) << "the tree goes with its owner";
    // A warning asks whether an alert is on screen: no tree answers any more.
    kanzo.endDemo();
    QStringList shown;
    dialogHooks().messagePopup = [&](const QString &, const QString &text) { shown << text; };
    kanzo.warnOncePerConnection(QStringLiteral("camera 1"), QStringLiteral("No picture"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("No picture")});
}

} // namespace
