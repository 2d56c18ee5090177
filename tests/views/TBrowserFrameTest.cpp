/*
 * Drives a browser frame against a fake web module that logs what the frame asks of its page. The
 * frame starts without an engine; CreateBrowser makes the surface and loads the start address, and
 * text or zoom given earlier is kept until then. In the other direction the tests call the
 * surface's event callbacks by hand and watch the frame's signals. The module is declared before
 * the frame in each test, so it is destroyed after it.
 */
#include "views/TBrowserFrame.h"

#include "support/views/FakeWebModule.h"

#include <gtest/gtest.h>

using orvixtest::FakeWebModule;

TEST(TBrowserFrameTest, CreatesItsBrowserOnceAtItsStartAddress)
{
    FakeWebModule module;
    TBrowserFrame frame;
    frame.resize(300, 200);
    EXPECT_TRUE(module.surfaces.isEmpty()) << "no engine before CreateBrowser";
    frame.FHomepage = QStringLiteral("http://127.0.0.1:8080/a");
    frame.CreateBrowser();
    // The second call must do nothing: one surface and one load are expected below.
    frame.CreateBrowser();
    ASSERT_EQ(module.surfaces.size(), 1);
    EXPECT_EQ(module.log, QStringList{"load http://127.0.0.1:8080/a"});
    // The surface leaves a border of one pixel on each side: 300 - 2 = 298 and 200 - 2 = 198.
    EXPECT_EQ(module.surfaces[0]->geometry(), QRect(1, 1, 298, 198));
}

TEST(TBrowserFrameTest, AnEmptyStartAddressIsABlankPage)
{
    FakeWebModule module;
    TBrowserFrame frame;
    frame.CreateBrowser();
    EXPECT_EQ(module.log, QStringList{"load about:blank"});
}

TEST(TBrowserFrameTest, TextGivenBeforeTheBrowserShowsOnceItExists)
{
    FakeWebModule module;
    TBrowserFrame frame;
    frame.LoadString(QStringLiteral("<p>early</p>"));
    EXPECT_TRUE(module.log.isEmpty());
    frame.CreateBrowser();
    frame.LoadString(QStringLiteral("<p>later</p>"));
    // The early text takes the place of the start page, so no "load about:blank" comes before it
    // in the log.
    EXPECT_EQ(module.log, (QStringList{"html <p>early</p>", "html <p>later</p>"}));
}

TEST(TBrowserFrameTest, AFailedLoadShowsTheErrorPageButAnAbortDoesNot)
{
    FakeWebModule module;
    TBrowserFrame frame;
    frame.CreateBrowser();
    // Removes the load of the start page, so that the log holds only what the errors cause.
    module.log.clear();
    QList<QUrl> shown;
    QObject::connect(&frame, &TBrowserFrame::errorPageShown,
                     [&shown](const QUrl &url) { shown.append(url); });
    const IWebSurface::Events &events = module.surfaces[0]->events;
    // Code -3 is the abort: the page stays as it is and no signal is sent. The same address with
    // -102 then brings the error page, so the code alone decides.
    events.loadError(QUrl(QStringLiteral("http://127.0.0.1:9/")), QStringLiteral("refused"), -3);
    EXPECT_TRUE(module.log.isEmpty());
    events.loadError(QUrl(QStringLiteral("http://127.0.0.1:9/")), QStringLiteral("refused"), -102);
    ASSERT_EQ(module.log.size(), 1);
    EXPECT_TRUE(module.log[0].startsWith(QLatin1String("html <html>")));
    EXPECT_TRUE(module.log[0].contains(QLatin1String("<h1>This page cannot be reached</h1>")));
    // Two errors were reported but only the second one showed a page.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(events.navigationAllowed(QUrl(QStringLiteral("file:///etc/passwd"))));
}

TEST(TBrowserFrameTest, ButtonsReachThePageAndCloseEndsItOnce)
{
    FakeWebModule module;
    TBrowserFrame frame;
    // Without a surface the click has to be harmless; its effect is not looked for, since the log
    // is cleared below.
    frame.BackBtnClick(); // nothing to reach yet
    frame.CreateBrowser();
    module.log.clear();
    int destroyed = 0;
    QObject::connect(&frame, &TBrowserFrame::browserDestroyed, [&destroyed] { ++destroyed; });
    frame.BackBtnClick();
    frame.ForwardBtnClick();
    frame.ReloadBtnClick();
    frame.StopBtnClick();
    frame.CloseBrowser();
    // The second close neither reaches the page nor sends browserDestroyed again, as the single
    // "close" and the count of 1 show.
    frame.CloseBrowser();
    EXPECT_EQ(module.log, (QStringList{"back", "forward", "reload", "stop", "close"}));
    EXPECT_EQ(destroyed, 1);
}

TEST(TBrowserFrameTest, TheTitleOfThePageIsPassedOn)
{
    FakeWebModule module;
    TBrowserFrame frame;
    frame.CreateBrowser();
    QStringList titles;
    QObject::connect(&frame, &TBrowserFrame::titleChanged,
                     [&titles](const QString &title) { titles.append(title); });
    // The engine's event both updates title() and sends the signal.
    module.surfaces[0]->events.titleChanged(QStringLiteral("Garden"));
    EXPECT_EQ(titles, QStringList{"Garden"});
    EXPECT_EQ(frame.title(), QStringLiteral("Garden"));
}

// A frame whose host has no page says so; a frame too small for all of it shows what fits:
// the note, else the caption. A page given later takes its place.
TEST(TBrowserFrameTest, WithoutAPageTheFrameSaysWhatFits)
{
    const QString note = QStringLiteral("No web page set up");
    struct Case
    {
        const char *what;
        QString caption;
        QSize size;
        QString shown;
    } cases[] = {
        {"roomy", QStringLiteral("Notes"), {600, 300}, QStringLiteral("Notes\n") + note},
        {"no caption", QString(), {600, 300}, note},
        {"one line high", QStringLiteral("Notes"), {600, 1}, QStringLiteral("Notes")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeWebModule module;
        TBrowserFrame frame;
        // The size is set before showNoPage, as the text that fits depends on it; at a height of 1
        // only the caption is left.
        frame.resize(c.size);
        frame.showNoPage(c.caption);
        EXPECT_TRUE(frame.showsNoPage());
        EXPECT_EQ(frame.noPageText(), c.shown);
        EXPECT_TRUE(module.log.isEmpty()) << "no engine started for nothing";
        frame.FHomepage = QStringLiteral("http://127.0.0.1:9/");
        // Creating the browser ends the notice, even though it was showing.
        frame.CreateBrowser();
        EXPECT_FALSE(frame.showsNoPage());
    }
}

// The zoom reaches the page whether it is set before or after the browser exists, within the
// engine's range.
TEST(TBrowserFrameTest, TheZoomReachesThePage)
{
    FakeWebModule module;
    TBrowserFrame frame;
    frame.setZoom(0.1);
    // 0.1 is below the range and is raised to 0.25. The frame holds this value, and the surface
    // receives it on creation.
    EXPECT_DOUBLE_EQ(frame.zoom(), 0.25);
    frame.CreateBrowser();
    // The surface is found as a child object of the frame, which therefore has to be its parent or
    // a further ancestor.
    auto *surface = frame.findChild<FakeWebModule::Surface *>();
    ASSERT_NE(surface, nullptr);
    EXPECT_DOUBLE_EQ(surface->zoom, 0.25);
    frame.setZoom(1.3);
    EXPECT_DOUBLE_EQ(surface->zoom, 1.3);
}
