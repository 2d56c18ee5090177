// On a real X server (Xvfb), where windows have OpenGL: the main window takes the OpenGL surface
// web views need only when a web view is about to show. Cached pages that show one at start
// ready the window before it is first shown (it keeps its native window when the view comes);
// other pages, a demo among them, leave the OpenGL driver unloaded until their first web view,
// which makes the window anew, and the full-screen host stays above it.
#include "core/OrvixBase.h"
#include "gateway/ProfileRequests.h"
#include "gateway/TKanzo.h"
#include "shell/TCameraFullScreenForm.h"
#include "shell/TMainForm.h"
#include "support/FakeWebModule.h"
#include "support/HomeScope.h"
#include "support/ProfileFiles.h"
#include "support/WaitUntil.h"
#include "views/TBrowserFrame.h"
#include "views/WebModule.h"
#include "widgets/FullScreenViews.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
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

// The sample profile with its web row moved to the top of the page the window shows at start.
QString profileWithAWebRowAtStart()
{
    QStringList lines = sampleProfile().split(QLatin1Char('\n'));
    const auto isWebRow = [](const QString &line) { return line.contains("<type>url</type>"); };
    const auto web = std::find_if(lines.begin(), lines.end(), isWebRow);
    QString row = *web;
    lines.erase(web);
    row.replace(QLatin1String("<page>4</page><order>3</order>"),
                QLatin1String("<page>2</page><order>2</order>"));
    const auto first = std::find_if(lines.begin(), lines.end(), [](const QString &line) {
        return line.contains("<page>2</page><order>1<");
    });
    lines.insert(first + 1, row);
    return lines.join(QLatin1Char('\n'));
}

// The last run took the profile: it is cached for this one.
void cacheProfile(const QString &profile)
{
    TMainForm last;
    ASSERT_TRUE(last.kanzo()->profiles().parseProfileXML(profile));
    last.close();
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

TEST(WebViewWindowTest, CachedPagesThatShowAWebRowAtStartReadyTheWindowBeforeItShows)
{
    HomeScope home;
    cacheProfile(profileWithAWebRowAtStart());
    TMainForm form;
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

// The sample profile's web row lies on a page further on: the start shows none.
TEST(WebViewWindowTest, CachedPagesWithAWebRowFurtherOnStartWithAPlainWindow)
{
    HomeScope home;
    cacheProfile(sampleProfile());
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(windowPreparedForWebViews(&form));
    EXPECT_EQ(surfaceOf(form), QSurface::RasterSurface);
}

// A kiosk window is never made anew: for that moment the desktop would show.
TEST(WebViewWindowTest, AKioskWindowIsReadyBeforeItShows)
{
    HomeScope home;
    TMainForm form(MainFormStart{{QStringLiteral("--kiosk=1234")}});
    EXPECT_TRUE(windowPreparedForWebViews(&form));
}

// The libraries of the software OpenGL stack this process has mapped (Qt's OpenGL widgets are
// this test program's own).
QStringList mappedOpenGlLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(the memory map cannot be read)")};
    const QByteArray mapped = maps.readAll();
    QStringList found;
    for (const char *library :
         {"liborvix_opengl.so", "libGLX_mesa.so", "swrast_dri.so", "libLLVM-"}) {
        if (mapped.contains(library))
            found << QString::fromLatin1(library);
    }
    return found;
}

// Demo 1 started from the orvix menu, as the user starts it, in a window already shown.
void startDemoOne(TMainForm &form)
{
    QMenu *orvix = nullptr;
    for (QAction *entry : form.menuBar()->actions()) {
        if (entry->menu() && entry->menu()->title() == QLatin1String("orvix"))
            orvix = entry->menu();
    }
    if (!orvix)
        return;
    orvix->popup(form.mapToGlobal(QPoint(0, 0)));
    waitUntil([orvix] { return orvix->isVisible(); });
    for (QAction *item : orvix->actions()) {
        if (item->text() == QLatin1String("Start demo 1"))
            QTest::mouseClick(orvix, Qt::LeftButton, {}, orvix->actionGeometry(item).center());
    }
}

// Run in a process of its own (the others here load the OpenGL stack): demo 1's first page
// shows no camera or web view, so the program maps none of the OpenGL stack's libraries.
void runDemoOneAndCheckItsMemoryMap()
{
    HomeScope home;
    TMainForm form;
    form.show();
    QTest::qWaitForWindowExposed(&form);
    startDemoOne(form);
    if (!waitUntil([&] { return form.kanzo()->demoNumber() == 1; })) {
        fprintf(stderr, "demo 1 did not start\n");
        std::exit(2);
    }
    QTest::qWait(500); // the demo's first picture and the rows after it
    const QStringList mapped = mappedOpenGlLibraries();
    if (!mapped.isEmpty() || windowPreparedForWebViews(&form)) {
        fprintf(stderr, "mapped: %s\n", qPrintable(mapped.join(QLatin1Char(' '))));
        std::exit(1);
    }
    std::exit(0);
}

TEST(WebViewWindowTest, DemoOneLoadsNoOpenGlLibraryWhileItsPageShowsNoWebView)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runDemoOneAndCheckItsMemoryMap(), testing::ExitedWithCode(0), "");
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

// Demo 1 shows no web view on its first page: the window stays as it is under the host.
TEST_F(FullScreenAboveMainWindow, ADemoWithoutAWebViewLeavesTheWindowAsItIs)
{
    const WId before = form.winId();
    form.GotoAccount(-1);
    EXPECT_FALSE(windowPreparedForWebViews(&form));
    EXPECT_EQ(form.winId(), before);
    EXPECT_EQ(topAtMainWindow(form), &host);
}

// The first web view of a shown window (a row of a page opened later) makes the window anew
// before it comes, and the host showing a view full screen stays above it.
TEST_F(FullScreenAboveMainWindow, TheFirstWebViewMakesTheWindowAnewBelowTheHost)
{
    FakeWebModule web;
    const WId before = form.winId();
    auto *frame = new TBrowserFrame(form.centralWidget());
    frame->FHomepage = QStringLiteral("http://127.0.0.1:1/");
    frame->CreateBrowser();
    ASSERT_EQ(web.surfaces.size(), 1);
    EXPECT_TRUE(windowPreparedForWebViews(&form));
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
