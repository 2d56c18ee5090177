#include "shell/TOverlayLayer.h"

#include "pages/TScrollBoxFix.h"

#include <QFrame>
#include <gtest/gtest.h>

namespace {

// Dialog content with a designed size, as the dialogs' scroll boxes carry it.
TScrollBoxFix *content(QWidget *home, int width, int height)
{
    auto *box = new TScrollBoxFix(home);
    box->preferedWidth = float(width);
    box->preferedHeight = float(height);
    box->hide();
    return box;
}

class TOverlayLayerTest : public ::testing::Test
{
protected:
    TOverlayLayerTest()
    {
        panel.resize(800, 600);
        front = new QWidget(&panel);
        front->hide();
        overlays = new TOverlayLayer(&panel, front);
    }

    QWidget panel;
    QWidget dialogs; // where the dialogs keep their content
    QWidget *front;
    TOverlayLayer *overlays;
};

TEST_F(TOverlayLayerTest, StackedOverlayComesBackWhenTheTopOneCloses)
{
    TScrollBoxFix *editor = content(&dialogs, 500, 400);
    TScrollBoxFix *cellPopup = content(&dialogs, 300, 200);
    overlays->popupWindow(editor);
    EXPECT_EQ(overlays->panel()->geometry(), QRect(150, 100, 500, 400));
    overlays->popupWindow2(cellPopup, false, true, false);
    EXPECT_EQ(overlays->shownContent(), cellPopup);
    EXPECT_EQ(overlays->popupwindowcount(), 1);
    EXPECT_FALSE(editor->isVisibleTo(overlays));
    EXPECT_FALSE(overlays->isFramed());

    overlays->onBackgroundClick(); // a click beside the cell popup
    EXPECT_EQ(overlays->shownContent(), editor);
    EXPECT_EQ(overlays->popupwindowcount(), 0);
    EXPECT_TRUE(overlays->isFramed());
    EXPECT_EQ(overlays->panel()->geometry(), QRect(150, 100, 500, 400));
    EXPECT_EQ(cellPopup->parentWidget(), &dialogs) << "content goes back where it came from";
    EXPECT_FALSE(overlays->onBackgroundClick) << "the editor does not close by background";
}

TEST_F(TOverlayLayerTest, OverlaysCloseByIdentity)
{
    TScrollBoxFix *settings = content(&dialogs, 500, 400);
    TScrollBoxFix *wheel = content(&dialogs, 300, 300);
    overlays->popupWindow(settings);
    overlays->popupWindow2(wheel, false, true, false);

    // The settings dialog is done while a popup lies on top of it: only it goes.
    EXPECT_TRUE(overlays->closeOverlay(settings));
    EXPECT_EQ(overlays->shownContent(), wheel);
    EXPECT_EQ(overlays->popupwindowcount(), 0);
    EXPECT_EQ(settings->parentWidget(), &dialogs);
    EXPECT_FALSE(overlays->closeOverlay(settings)) << "no longer an overlay";

    EXPECT_TRUE(overlays->closeOverlay(wheel));
    EXPECT_EQ(overlays->shownContent(), nullptr);
    EXPECT_FALSE(overlays->isVisibleTo(&panel));
}

TEST_F(TOverlayLayerTest, AFeatureDialogReplacesTheShownOne)
{
    TScrollBoxFix *scenarios = content(&dialogs, 500, 400);
    TScrollBoxFix *schedules = content(&dialogs, 500, 400);
    overlays->popupWindow(scenarios);
    overlays->popupWindow(schedules);
    EXPECT_EQ(overlays->shownContent(), schedules);
    EXPECT_EQ(overlays->popupwindowcount(), 0);
    EXPECT_EQ(scenarios->parentWidget(), &dialogs);
}

TEST_F(TOverlayLayerTest, LargeContentGetsThePanelsSizeWithScrollBars)
{
    panel.show(); // a hidden panel gets its resize events only when shown
    TScrollBoxFix *large = content(&dialogs, 1200, 500);
    overlays->popupWindow(large);
    EXPECT_EQ(overlays->panel()->geometry(), QRect(0, 50, 800, 500));
    EXPECT_EQ(large->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    panel.resize(1400, 700);
    EXPECT_EQ(overlays->panel()->geometry(), QRect(100, 100, 1200, 500));
    EXPECT_EQ(large->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(TOverlayLayerTest, ContentMayKeepItselfOpen)
{
    struct WithSubPanel : TScrollBoxFix, IOverlayContent
    {
        bool subPanelOpen = true;
        bool overlayCloseRequested() override { return std::exchange(subPanelOpen, false); }
    };
    auto *settings = new WithSubPanel;
    settings->setParent(&dialogs);
    overlays->popupWindow(settings);
    EXPECT_FALSE(overlays->closeOverlay(settings)) << "the sub-panel closes first";
    EXPECT_EQ(overlays->shownContent(), settings);
    EXPECT_TRUE(overlays->closeOverlay(settings));
}

TEST_F(TOverlayLayerTest, AShownPopupStaysInFront)
{
    panel.show();
    front->show();
    overlays->popupWindow(content(&dialogs, 300, 200));
    EXPECT_FALSE(overlays->isDimmed()) << "the popup already dims";
    const QObjectList order = panel.children();
    EXPECT_GT(order.indexOf(front), order.indexOf(overlays));
    front->hide();
    EXPECT_TRUE(overlays->isDimmed()) << "dimmed again once the popup is gone";
    front->show();
    EXPECT_FALSE(overlays->isDimmed());
}

TEST_F(TOverlayLayerTest, ContentThatIsDestroyedLeavesTheStack)
{
    TScrollBoxFix *below = content(&dialogs, 300, 200);
    TScrollBoxFix *top = content(&dialogs, 300, 200);
    overlays->popupWindow(below);
    overlays->popupWindow2(top, false, true, false);
    delete top;
    EXPECT_FALSE(overlays->closeOverlay(nullptr));
    EXPECT_EQ(overlays->shownContent(), below);
}

} // namespace
