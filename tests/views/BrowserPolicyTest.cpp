#include "views/BrowserPolicy.h"

#include <gtest/gtest.h>

TEST(BrowserPolicyTest, ErrorPageShowsTheAddressEscapedAndWithoutItsPassword)
{
    const ErrorPageLook look{QColor(0x21, 0x24, 0x36), QColor(Qt::white), QColor(Qt::gray),
                             QStringLiteral("Diese Seite ist <nicht> erreichbar")};
    const QString page = loadErrorPage(QUrl(QStringLiteral("http://anna:geheim@127.0.0.1:9/"
                                                           "a?<script>x</script>")),
                                       look);
    EXPECT_FALSE(page.contains(QLatin1String("geheim")));
    EXPECT_FALSE(page.contains(QLatin1String("<script>")));
    EXPECT_FALSE(page.contains(QLatin1String("<nicht>")));
    EXPECT_TRUE(page.contains(QLatin1String("<h1>Diese Seite ist &lt;nicht&gt; erreichbar</h1>")));
    EXPECT_TRUE(page.contains(QLatin1String("<p>http://anna@127.0.0.1:9/")));
    EXPECT_TRUE(page.contains(QLatin1String("background: #212436; color: #ffffff;")));
    EXPECT_TRUE(page.contains(QLatin1String("overflow: hidden"))) << "no scroll bar";
}

TEST(BrowserPolicyTest, AnAbortedLoadShowsNoErrorPage)
{
    EXPECT_FALSE(showsLoadError(-3));
    EXPECT_TRUE(showsLoadError(-102));
    EXPECT_TRUE(showsLoadError(-105));
}

TEST(BrowserPolicyTest, PagesGoOnlyToTheWeb)
{
    struct Case
    {
        const char *url;
        bool navigate;
        bool request;
    };
    const Case cases[] = {
        {"http://127.0.0.1/", true, true},
        {"HTTPS://example.org/x", true, true},
        {"about:blank", true, true},
        {"data:text/html,<p>x</p>", true, true},
        {"file:///etc/passwd", false, false},
        {"qrc:/images/a.png", false, false},
        {"ftp://example.org/", false, false},
        {"javascript:alert(1)", false, false},
        {"view-source:http://example.org/", false, false},
        {"blob:http://example.org/1", false, true},
        {"wss://example.org/live", false, true},
        {"http://", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(navigationAllowed(url), c.navigate);
        EXPECT_EQ(requestAllowed(url), c.request);
    }
}
