/*
 * Puts a fake view on the full screen host window and checks what ends its full screen: Escape,
 * the close button, the system's own control and an incoming alert. The view enters through
 * enterFullScreen with a callback, and baseState() holds the host, the current view and that
 * callback for all sides. Whatever ends the full screen reaches the callback, in which the view
 * deletes its content and then calls leaveFullScreen. The host has to exist before a view enters,
 * since the view is given its window to lay out on.
 */
#include "shell/TCameraFullScreenForm.h"
#include "cells/RowKindTable.h"
#include "core/OrvixBase.h"
#include "model/TorvixAlerts.h"
#include "pages/TorvixLayout.h"
#include "support/WaitUntil.h"
#include "support/model/FakeKanzo.h"
#include "widgets/FullScreenViews.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

// A view that goes full screen on the host and lays a panel of its own out on it.
struct FakeView : QObject
{
    // A child of the host, but deleted by the view itself when full screen ends; null outside full
    // screen.
    QWidget *content = nullptr;
    // Counts each call, so an end that is reported twice shows up as 2.
    int ended = 0;

    void goFullScreen()
    {
        QWidget *host = enterFullScreen(this, [this] { endFullScreen(); });
        ASSERT_NE(host, nullptr);
        content = new QWidget(host);
        content->setGeometry(host->rect());
        content->show();
    }
    void endFullScreen()
    {
        ++ended;
        delete content;
        content = nullptr;
        leaveFullScreen(this);
    }
};

class FullScreenHostTest : public ::testing::Test
{
protected:
    // Both flags belong to the whole program, so they are cleared before and after each test.
    void SetUp() override
    {
        baseState().kioskMode = false;
        baseState().fullScreenMode = false;
    }
    void TearDown() override
    {
        baseState().kioskMode = false;
        baseState().fullScreenMode = false;
    }
    void key(int code)
    {
        // Only the release is sent: that is the event the host acts on. sendEvent delivers it
        // before returning, so the result can be checked on the next line.
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
        QApplication::sendEvent(&host, &release);
    }

    // Declared before the view, so it is destroyed after it.
    TCameraFullScreenForm host;
    FakeView view;
};

TEST_F(FullScreenHostTest, EscapeEndsTheViewsFullScreen)
{
    EXPECT_EQ(baseState().fullScreenHost, &host);
    key(Qt::Key_Escape);
    EXPECT_EQ(view.ended, 0) << "nothing is full screen";

    view.goFullScreen();
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(baseState().fullScreenView, &view);
    key(Qt::Key_A);
    EXPECT_EQ(view.ended, 0);
    key(Qt::Key_Escape);
    EXPECT_EQ(view.ended, 1);
    EXPECT_EQ(baseState().fullScreenView, nullptr);
    EXPECT_FALSE(baseState().onEndFullScreen);
    EXPECT_TRUE(waitUntil([this] { return !host.isVisible(); }));
}

TEST_F(FullScreenHostTest, TheCloseButtonStaysInFrontAndEndsIt)
{
    view.goFullScreen();
    ASSERT_NE(view.content, nullptr);
    // Qt keeps child widgets in stacking order, the last one in front.
    EXPECT_EQ(host.children().last(), host.closeButton()) << "laid out after the view's content";
    // topRight() names the last column inside the rectangle: on a host 800 wide the button ends at
    // column 785, leaving 14 columns free.
    EXPECT_EQ(host.closeButton()->geometry().topRight(),
              QPoint(host.width() - 15, 24));
    QWidget *button = host.closeButton();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10),
                        button->mapToGlobal(QPointF(10, 10)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(view.ended, 1);
}

TEST_F(FullScreenHostTest, LeavingTheSystemsFullScreenEndsIt)
{
    view.goFullScreen();
    // The state has to be reached first, or showNormal() would have nothing to leave.
    ASSERT_TRUE(waitUntil([this] { return host.isFullScreen(); }));
    host.showNormal(); // the system's own control
    EXPECT_TRUE(waitUntil([this] { return view.ended == 1; }));
}

TEST_F(FullScreenHostTest, InKioskModeTheHostIsABorderlessWindow)
{
    // Set before the view enters, so the host opens in this mode.
    baseState().kioskMode = true;
    view.goFullScreen();
    EXPECT_TRUE(host.isVisible());
    EXPECT_FALSE(host.isFullScreen());
    EXPECT_TRUE(host.windowFlags() & Qt::FramelessWindowHint);
    view.endFullScreen();
    EXPECT_FALSE(host.isVisible()) << "hidden at once";
    EXPECT_FALSE(host.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(FullScreenHostTest, AnAlertEndsTheViewsFullScreen)
{
    FakeKanzo kanzo;
    TorvixAlerts alerts;
    auto alert = std::make_unique<TorvixAlert>();
    alert->ServiceID = 7;
    alert->Message = QStringLiteral("Door");
    alerts.alerts.push_back(std::move(alert));
    kanzo.alerts = &alerts;
    TorvixLayout layout(nullptr, RowKindTable(), nullptr, nullptr);
    view.goFullScreen();
    // The 7 in the line matches the ServiceID given to the alert above.
    layout.processStatusData("A 7 0 x");
    EXPECT_EQ(view.ended, 1);
    // The layout itself is not shown in this test, so isVisible() would be false in any case;
    // isHidden() tells whether the box itself is hidden.
    EXPECT_FALSE(layout.alertframe->isHidden()) << "the box shows the alert";
}

} // namespace
