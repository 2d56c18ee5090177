#include "views/BrowserPolicy.h"

#include <gtest/gtest.h>

TEST(BrowserPolicyTest, ErrorPageShowsTheAddressEscapedAndWithoutItsPassword)
{
    const QString page = loadErrorPage(QUrl(QStringLiteral("http://anna:geheim@127.0.0.1:9/"
                                                          "a?<script>x</script>")),
                                       QStringLiteral("net::ERR_<b>REFUSED"), -102);
    EXPECT_FALSE(page.contains(QLatin1String("geheim")));
    EXPECT_FALSE(page.contains(QLatin1String("<script>")));
    EXPECT_FALSE(page.contains(QLatin1String("<b>")));
    EXPECT_TRUE(page.startsWith(QLatin1String("<html><body bgcolor=\"white\"><h2 ")));
    EXPECT_TRUE(page.contains(QLatin1String(">Failed to load URL http://anna@127.0.0.1:9/")));
    EXPECT_TRUE(page.endsWith(QLatin1String(" (-102).</h2></body></html>")));
    EXPECT_TRUE(page.contains(QLatin1String("with error net::ERR_&lt;b&gt;REFUSED")));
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
