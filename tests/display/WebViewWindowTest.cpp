// On a real X server (Xvfb), where windows have OpenGL: a window that takes its first web
// view keeps its native window, and the full-screen host opens above the main window.
#include "core/OrvixBase.h"
#include "shell/TCameraFullScreenForm.h"
#include "shell/TMainForm.h"
#include "support/HomeScope.h"
#include "support/WaitUntil.h"
#include "views/WebModule.h"
#include "widgets/FullScreenViews.h"

#include <QApplication>
#include <QOpenGLWidget>
#include <QTest>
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

TEST(WebViewWindowTest, TheMainWindowAndTheHostKeepTheirWindowsWhenAWebViewComes)
{
    HomeScope home;
    TMainForm form;
    TCameraFullScreenForm host(&form);
    form.show();
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const WId formWindow = form.winId();
    const WId hostWindow = host.winId();
    int formFrames = 0;
    int hostFrames = 0;
    addWebView(form.centralWidget(), formFrames);
    addWebView(&host, hostFrames);
    ASSERT_TRUE(waitUntil([&] { return formFrames > 0 && hostFrames > 0; }));
    EXPECT_EQ(form.winId(), formWindow);
    EXPECT_EQ(host.winId(), hostWindow);
}

// The window on top at the main window's middle, as the X server stacks them.
QWidget *topAtMainWindow(const TMainForm &form)
{
    return QApplication::topLevelAt(form.geometry().center());
}

TEST(WebViewWindowTest, FullScreenOpensAboveTheMainWindow)
{
    HomeScope home;
    TMainForm form;
    TCameraFullScreenForm host(&form);
    form.setGeometry(100, 100, 400, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QObject first, second;
    ASSERT_EQ(enterFullScreen(&first, [] {}), &host);
    ASSERT_TRUE(waitUntil([&] { return topAtMainWindow(form) == &host; }));
    // The main window comes up above the host, as a window made anew does; the next view
    // that goes full screen brings the host back on top.
    form.raise();
    ASSERT_TRUE(waitUntil([&] { return topAtMainWindow(form) == &form; }));
    ASSERT_EQ(enterFullScreen(&second, [] {}), &host);
    EXPECT_TRUE(waitUntil([&] { return topAtMainWindow(form) == &host; }));
    leaveFullScreen(&second);
}

} // namespace
