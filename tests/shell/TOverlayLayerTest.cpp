/*
 * Takes overlay content through its life on an 800 by 600 panel: opened, stacked, replaced, fitted
 * to the room, closed and destroyed. Boxes start hidden under one home widget; the layer takes
 * them over and gives them back to that home when they close. popupWindow() puts content up in
 * place of what is shown, while popupWindow2() lays it on top and keeps the lower one waiting.
 * Closing the top one by background click, Escape or closeOverlay() brings the waiting one back.
 */
#include "shell/TOverlayLayer.h"

#include "widgets/TScrollBoxFix.h"

#include <QFrame>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Dialog content with a designed size, as the dialogs' scroll boxes carry it.
TScrollBoxFix *content(QWidget *home, int width, int height)
{
    auto *box = new TScrollBoxFix(home);
    box->preferedWidth = float(width);
    box->preferedHeight = float(height);
    // Hidden explicitly, because a child that is not would count as visible to its parent and
    // appear with it.
    box->hide();
    return box;
}

// The panel and the dialogs' home are separate widgets, so parentWidget() tells whether content is
// out on the layer or back home.
class TOverlayLayerTest : public ::testing::Test
{
protected:
    TOverlayLayerTest()
    {
        panel.resize(800, 600);
        front = new QWidget(&panel);
        // Without this, front would appear as soon as a test shows the panel.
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
    // The box keeps its designed size and is centred: (800 - 500) / 2 = 150 and (600 - 400) / 2 =
    // 100.
    EXPECT_EQ(overlays->panel()->geometry(), QRect(150, 100, 500, 400));
    overlays->popupWindow2(cellPopup, false, true, false);
    EXPECT_EQ(overlays->shownContent(), cellPopup);
    // The count leaves out the shown content: two are open, one of them waits.
    EXPECT_EQ(overlays->popupwindowcount(), 1);
    // isVisibleTo() works although the panel is not shown in this test; isVisible() would be false
    // in any case.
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
    // Taking an entry out from below leaves the top alone; nothing waits any more, so the count
    // falls from 1 to 0.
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
    // Had the first dialog been kept waiting, this would be 1.
    EXPECT_EQ(overlays->popupwindowcount(), 0);
    EXPECT_EQ(scenarios->parentWidget(), &dialogs);
}

TEST_F(TOverlayLayerTest, ContentFitsTheRoomLeftBesideItAndNeverScrollsSideways)
{
    panel.show(); // a hidden panel gets its resize events only when shown
    TScrollBoxFix *tall = content(&dialogs, 1200, 900);
    QList<QSize> rooms;
    // The layer passes the room it can give, and the content answers by changing its preferred
    // size. Only the width gives way here: the height stays 900, so in a room 576 high the box has
    // to scroll down.
    tall->fitToRoom = [tall, &rooms](QSize room) {
        rooms << room;
        tall->preferedWidth = float(std::min(room.width(), 1200)); // it reflows to the width
    };
    overlays->popupWindow(tall);
    ASSERT_FALSE(rooms.isEmpty());
    // A margin of 12 on each side: 800 - 24 = 776 and 600 - 24 = 576.
    EXPECT_EQ(rooms.last(), QSize(776, 576)) << "a margin stays for clicks beside it";
    EXPECT_EQ(overlays->panel()->geometry(), QRect(12, 12, 776, 576));
    EXPECT_EQ(tall->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(tall->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    panel.resize(1400, 1000);
    EXPECT_EQ(rooms.last(), QSize(1376, 976));
    // The room of 1376 by 976 now holds all of 1200 by 900, so the box is centred at (1400 - 1200)
    // / 2 = 100 and (1000 - 900) / 2 = 50 and needs no vertical bar either.
    EXPECT_EQ(overlays->panel()->geometry(), QRect(100, 50, 1200, 900));
    EXPECT_EQ(tall->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(tall->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// A dialog whose lines change (another screen of the firmware update) asks for another size:
// the panel follows, without the dialog being opened again.
TEST_F(TOverlayLayerTest, APanelFollowsItsContentsNewSize)
{
    panel.show();
    TScrollBoxFix *box = content(&dialogs, 300, 100);
    int height = 100;
    box->fitToRoom = [box, &height](QSize) { box->preferedHeight = float(height); };
    overlays->popupWindow(box);
    EXPECT_EQ(overlays->panel()->height(), 100);
    height = 180;
    // A new number alone changes nothing; this call announces it, and the layer asks fitToRoom
    // again. That may come with a later event, hence the wait.
    box->updateGeometry();
    EXPECT_TRUE(QTest::qWaitFor([this] { return overlays->panel()->height() == 180; }))
        << overlays->panel()->height();
    EXPECT_EQ(overlays->panel()->geometry().center(), panel.rect().center()) << "still centred";
}

TEST_F(TOverlayLayerTest, EscapeClosesAPopupAndCancelsADialog)
{
    TScrollBoxFix *dialog = content(&dialogs, 500, 400);
    int cancelled = 0;
    // It counts and closes nothing, so the dialog still being up after Escape shows that the layer
    // leaves the closing to cancel.
    dialog->cancel = [&cancelled] { ++cancelled; };
    TScrollBoxFix *popup = content(&dialogs, 300, 200);
    overlays->popupWindow(dialog);
    overlays->popupWindow2(popup, false, true, false);

    QTest::keyClick(overlays, Qt::Key_Escape);
    EXPECT_EQ(overlays->shownContent(), dialog) << "the popup closed, the dialog came back";
    EXPECT_EQ(cancelled, 0);
    QTest::keyClick(overlays, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1) << "the dialog's own Cancel ends it";
    EXPECT_EQ(overlays->shownContent(), dialog);

    dialog->cancel = nullptr; // a dialog without a cancel of its own is just closed
    QTest::keyClick(overlays, Qt::Key_Escape);
    EXPECT_EQ(overlays->shownContent(), nullptr);
    EXPECT_FALSE(overlays->escape()) << "nothing left to close";
}

TEST_F(TOverlayLayerTest, ContentMayKeepItselfOpen)
{
    struct WithSubPanel : TScrollBoxFix, IOverlayContent
    {
        bool subPanelOpen = true;
        // True means the content dealt with the request itself and stays. exchange() gives true
        // once and false from then on, so the first closeOverlay() is refused and the second goes
        // through.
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
    // Later children are painted above earlier siblings, so the greater index is the one in front.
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
    // Null matches no entry, even just after content was deleted.
    EXPECT_FALSE(overlays->closeOverlay(nullptr));
    EXPECT_EQ(overlays->shownContent(), below);
}

} // namespace
