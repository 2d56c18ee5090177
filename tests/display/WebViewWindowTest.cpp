// On a real X server (Xvfb), where windows have OpenGL: the main window takes the OpenGL surface
// web views need only where web pages will show; prepared before it is shown it keeps its
// native window when the first web view comes, and a window made ready later (made anew)
// keeps the full-screen host above it.
#include "core/OrvixBase.h"
#include "shell/TCameraFullScreenForm.h"
#include "shell/TMainForm.h"
#include "support/HomeScope.h"
#include "support/WaitUntil.h"
#include "support/views/FakeWebModule.h"
#include "views/WebModule.h"
#include "widgets/FullScreenViews.h"

#include <QApplication>
#include <QOpenGLWidget>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

// What a web view brings into a window: a child drawn through OpenGL. Counts the frames
// the window has shown of it: a window made anew for it is made before its first one.
void addWebView(QWidget *parent, int &framesShown)
{
    auto *view = new QOpenGLWidget(parent);
    QObject::connect(view, &QOpenGLWidget::frameSwapped, view, [&framesShown] { ++framesShown; });
    view->setGeometry(10, 10, 100, 100);
    view->show();
}

QSurface::SurfaceType surfaceOf(QWidget &window)
{
    return window.windowHandle() ? window.windowHandle()->surfaceType() : QSurface::RasterSurface;
}

TEST(WebViewWindowTest, AStartWithoutWebPagesKeepsAPlainWindow)
{
    HomeScope home;
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(windowPreparedForWebViews(&form));
    EXPECT_EQ(surfaceOf(form), QSurface::RasterSurface);
}

TEST(WebViewWindowTest, PagesWithAWebRowReadyTheWindowBeforeItShows)
{
    HomeScope home;
    TMainForm form;
    form.GotoAccount(-1); // demo 1 has web rows
    ASSERT_TRUE(windowPreparedForWebViews(&form));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(surfaceOf(form), QSurface::OpenGLSurface);
    const WId formWindow = form.winId();
    int frames = 0;
    addWebView(form.centralWidget(), frames);
    ASSERT_TRUE(waitUntil([&] { return frames > 0; }));
    EXPECT_EQ(form.winId(), formWindow);
}

// A kiosk window is never made anew: for that moment the desktop would show.
TEST(WebViewWindowTest, AKioskWindowIsReadyBeforeItShows)
{
    HomeScope home;
    TMainForm form(MainFormStart{{QStringLiteral("--kiosk=1234")}});
    EXPECT_TRUE(windowPreparedForWebViews(&form));
}

// The window on top at the main window's middle, as the X server stacks them.
QWidget *topAtMainWindow(const TMainForm &form)
{
    return QApplication::topLevelAt(form.geometry().center());
}

// A main window of 400 x 300 and its full-screen host, showing a view full screen above it.
class FullScreenAboveMainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.setGeometry(100, 100, 400, 300);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        ASSERT_EQ(enterFullScreen(&first, [] {}), &host);
        ASSERT_TRUE(waitUntil([&] { return topAtMainWindow(form) == &host; }));
    }
    void TearDown() override { leaveFullScreen(baseState().fullScreenView); }

    HomeScope home;
    TMainForm form;
    TCameraFullScreenForm host{&form};
    QObject first;
};

TEST_F(FullScreenAboveMainWindow, FullScreenOpensAboveTheMainWindow)
{
    // The main window comes up above the host, as a window made anew does; the next view
    // that goes full screen brings the host back on top.
    form.raise();
    ASSERT_TRUE(waitUntil([&] { return topAtMainWindow(form) == &form; }));
    QObject second;
    ASSERT_EQ(enterFullScreen(&second, [] {}), &host);
    EXPECT_TRUE(waitUntil([&] { return topAtMainWindow(form) == &host; }));
    leaveFullScreen(&second);
}

// Web pages that come after the window showed (a downloaded profile, a demo): the window is
// made anew before they are built, and the host showing a view full screen stays above it.
TEST_F(FullScreenAboveMainWindow, AWindowMadeReadyWhileShownKeepsTheHostAboveIt)
{
    const WId before = form.winId();
    form.GotoAccount(-1);
    ASSERT_TRUE(windowPreparedForWebViews(&form));
    EXPECT_NE(form.winId(), before);
    EXPECT_EQ(surfaceOf(form), QSurface::OpenGLSurface);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(topAtMainWindow(form), &host);
}

// The energy manager's dialog shows a web page in the main window.
TEST_F(FullScreenAboveMainWindow, TheEnergyManagerReadiesTheWindowBeforeItsPage)
{
    FakeWebModule web;
    const WId before = form.winId();
    form.SEMmenuClick();
    ASSERT_EQ(web.surfaces.size(), 1);
    EXPECT_TRUE(windowPreparedForWebViews(&form));
    EXPECT_NE(form.winId(), before);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(topAtMainWindow(form), &host);
}

} // namespace
