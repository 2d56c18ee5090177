#include "views/TBrowserFrame.h"

#include "support/FakeWebModule.h"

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
    frame.CreateBrowser();
    ASSERT_EQ(module.surfaces.size(), 1);
    EXPECT_EQ(module.log, QStringList{"load http://127.0.0.1:8080/a"});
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
    EXPECT_EQ(module.log, (QStringList{"html <p>early</p>", "html <p>later</p>"}));
}

TEST(TBrowserFrameTest, AFailedLoadShowsTheErrorPageButAnAbortDoesNot)
{
    FakeWebModule module;
    TBrowserFrame frame;
    frame.CreateBrowser();
    module.log.clear();
    QList<QUrl> shown;
    QObject::connect(&frame, &TBrowserFrame::errorPageShown,
                     [&shown](const QUrl &url) { shown.append(url); });
    const IWebSurface::Events &events = module.surfaces[0]->events;
    events.loadError(QUrl(QStringLiteral("http://127.0.0.1:9/")), QStringLiteral("refused"), -3);
    EXPECT_TRUE(module.log.isEmpty());
    events.loadError(QUrl(QStringLiteral("http://127.0.0.1:9/")), QStringLiteral("refused"), -102);
    ASSERT_EQ(module.log.size(), 1);
    EXPECT_TRUE(module.log[0].startsWith(QLatin1String("html <html>")));
    EXPECT_TRUE(module.log[0].contains(QLatin1String("<h1>This page cannot be reached</h1>")));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(events.navigationAllowed(QUrl(QStringLiteral("file:///etc/passwd"))));
}

TEST(TBrowserFrameTest, ButtonsReachThePageAndCloseEndsItOnce)
{
    FakeWebModule module;
    TBrowserFrame frame;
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
    module.surfaces[0]->events.titleChanged(QStringLiteral("Garden"));
    EXPECT_EQ(titles, QStringList{"Garden"});
    EXPECT_EQ(frame.title(), QStringLiteral("Garden"));
}
