#include "core/FormPost.h"
#include "core/OrvixConfig.h"
#include "support/ServicePeer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using orvixtest::ServicePeer;

TEST(FormPostTest, ParsesOnlyHttpsUrls)
{
    struct Case
    {
        const char *url;
        bool valid;
        const char *host;
        int port;
        const char *target;
    } cases[] = {
        {"https://127.0.0.1:8443/iphone/a.php", true, "127.0.0.1", 8443, "/iphone/a.php"},
        {"https://Service.Example", true, "service.example", 443, "/"},
        {"HTTPS://h/p?x=1&y=2#frag", true, "h", 443, "/p?x=1&y=2"},
        {" https://h:444/a%20b ", true, "h", 444, "/a%20b"},
        {"http://127.0.0.1/iphone/a.php", false, "", 0, ""},
        {"https://user:pw@h/", false, "", 0, ""},
        {"https://h:notaport/", false, "", 0, ""},
        {"https:///path", false, "", 0, ""},
        {"", false, "", 0, ""},
        {"127.0.0.1:443", false, "", 0, ""},
    };
    for (const Case &c : cases) {
        const HttpsUrl url = parseHttpsUrl(c.url);
        EXPECT_EQ(url.valid, c.valid) << c.url;
        if (c.valid) {
            EXPECT_EQ(url.host, c.host) << c.url;
            EXPECT_EQ(url.port, c.port) << c.url;
            EXPECT_EQ(url.target, c.target) << c.url;
        }
    }
}

TEST(FormPostTest, RedirectsStayOnHttpsAndTheSameHost)
{
    const HttpsUrl from = parseHttpsUrl("https://127.0.0.1:8443/iphone/getAppCert.php");
    struct Case
    {
        const char *location;
        const char *target; // nullptr: refused
    } cases[] = {
        {"https://127.0.0.1:8443/moved/x.php", "/moved/x.php"},
        {"/moved/x.php?a=1", "/moved/x.php?a=1"},
        {"other.php", "/iphone/other.php"},
        {"https://127.0.0.1:9443/x.php", nullptr},
        {"https://localhost:8443/x.php", nullptr},
        {"//elsewhere.example/x.php", nullptr},
        {"http://127.0.0.1:8443/x.php", nullptr},
        {"ftp://127.0.0.1:8443/x.php", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        const HttpsUrl next = redirectTarget(from, c.location);
        EXPECT_EQ(next.valid, c.target != nullptr) << c.location;
        if (c.target) {
            EXPECT_EQ(next.target, c.target) << c.location;
        }
    }
    for (const int status : {301, 302, 303, 307, 308})
        EXPECT_TRUE(isRedirectStatus(status)) << status;
    for (const int status : {200, 300, 304, 404})
        EXPECT_FALSE(isRedirectStatus(status)) << status;
}

TEST(FormPostTest, ReplyHeadParsing)
{
    struct Case
    {
        QList<QByteArray> lines;
        bool valid;
        int status;
        qint64 length;
        bool chunked;
        const char *location;
    } cases[] = {
        {{"HTTP/1.1 200 OK", "Content-Length: 12", "Content-Type: text/plain"},
         true,
         200,
         12,
         false,
         ""},
        {{"HTTP/1.0 302 Found", "location:  /moved "}, true, 302, -1, false, "/moved"},
        {{"HTTP/1.1 200 OK", "Transfer-Encoding: Chunked"}, true, 200, -1, true, ""},
        {{"HTTP/1.1 500"}, true, 500, -1, false, ""},
        {{"HTTP/1.1 200 OK", "Content-Length: twelve"}, false, 0, 0, false, ""},
        {{"HTTP/1.1 200 OK", "Content-Length: -1"}, false, 0, 0, false, ""},
        {{"HTTP/1.1 200 OK", "no colon here"}, false, 0, 0, false, ""},
        {{"HTTP/1.1 2000 OK"}, false, 0, 0, false, ""},
        {{"ICY 200 OK"}, false, 0, 0, false, ""},
        {{}, false, 0, 0, false, ""},
    };
    for (const Case &c : cases) {
        const HttpReplyHead head = parseReplyHead(c.lines);
        const std::string first = c.lines.value(0).toStdString();
        EXPECT_EQ(head.valid, c.valid) << first;
        if (!c.valid)
            continue;
        EXPECT_EQ(head.status, c.status) << first;
        EXPECT_EQ(head.contentLength, c.length) << first;
        EXPECT_EQ(head.chunked, c.chunked) << first;
        EXPECT_EQ(head.location, c.location) << first;
    }
}

TEST(FormPostTest, RequestCarriesHostTypeAndByteLength)
{
    const QByteArray request =
        formPostRequest(parseHttpsUrl("https://127.0.0.1:8443/iphone/a.php"), "a=1&b=%C3%BC");
    EXPECT_TRUE(request.startsWith("POST /iphone/a.php HTTP/1.1\r\nHost: 127.0.0.1:8443\r\n"));
    EXPECT_TRUE(request.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_TRUE(request.contains("\r\nContent-Length: 12\r\n"));
    EXPECT_TRUE(request.endsWith("\r\n\r\na=1&b=%C3%BC"));
    EXPECT_TRUE(formPostRequest(parseHttpsUrl("https://h/x"), "").contains("Host: h\r\n"));
}

TEST(FormPostTest, DisabledServiceFailsWithoutNetwork)
{
    ASSERT_TRUE(OrvixConfig::get().serviceBaseUrl.isEmpty());
    EXPECT_EQ(ServiceUrl("/iphone/getAppCert.php"), "");
    qint32 status = -5;
    QString error;
    EXPECT_EQ(HttpPostForm(ServiceUrl("/iphone/getAppCert.php"), "a=1", status, &error), "");
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(HttpPostForm("http://127.0.0.1:1/x", "a=1", status), "");
    EXPECT_EQ(status, 0);
}

TEST(FormPostTest, PostsToTheServiceAndFollowsOnlySafeRedirects)
{
    ServicePeer peer;
    ASSERT_TRUE(peer.start()) << peer.errorText().toStdString();
    const QString path = "/iphone/getAppCert.php";
    const QString url = ServiceUrl(path);
    EXPECT_EQ(url, QString("https://127.0.0.1:%1%2").arg(peer.port()).arg(path));
    struct Case
    {
        const char *mode;
        int status;
        const char *body;
        QStringList pathsAsked;
    } cases[] = {
        {"normal", 200, "OK pinned", {path}},
        {"chunked", 200, "OK pinned", {path}},
        {"redirect-same", 200, "OK pinned", {path, "/moved" + path}},
        {"redirect-relative", 200, "OK pinned", {path, "/moved" + path}},
        {"redirect-other-host", 0, "", {path}},
        {"redirect-http", 0, "", {path}},
        {"redirect-loop", 0, "", QStringList(6, path)},
        {"garbage", 0, "", {path}},
    };
    int asked = 0;
    for (const Case &c : cases) {
        peer.control({{"mode", c.mode}, {"certReply", "OK pinned"}});
        qint32 status = -5;
        QString error;
        EXPECT_EQ(HttpPostForm(url, "clientID=7&password=s%20t", status, &error), c.body) << c.mode;
        EXPECT_EQ(status, c.status) << c.mode << " " << error.toStdString();
        EXPECT_EQ(error.isEmpty(), c.status != 0) << c.mode;
        const QList<QJsonObject> requests = peer.requests().mid(asked);
        asked += requests.size();
        ASSERT_EQ(requests.size(), c.pathsAsked.size()) << c.mode;
        for (int i = 0; i < requests.size(); ++i) {
            const QString expected = c.pathsAsked.at(i);
            EXPECT_TRUE(requests.at(i)["path"].toString().endsWith(expected)) << c.mode;
            EXPECT_EQ(requests.at(i)["method"].toString(), "POST") << c.mode;
            EXPECT_EQ(requests.at(i)["body"].toString(), "clientID=7&password=s%20t") << c.mode;
        }
    }

    peer.control({{"status", 500}});
    qint32 status = 0;
    HttpPostForm(url, "a=1", status);
    EXPECT_EQ(status, 500);
}

TEST(FormPostTest, StalledServiceTimesOut)
{
    ServicePeer peer;
    ASSERT_TRUE(peer.start(false, true, 400)) << peer.errorText().toStdString();
    peer.control({{"mode", "stall"}});
    QElapsedTimer timer;
    timer.start();
    qint32 status = -5;
    QString error;
    EXPECT_EQ(HttpPostForm(ServiceUrl("/iphone/getAppCert.php"), "a=1", status, &error), "");
    EXPECT_EQ(status, 0);
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_TRUE(error.contains("Timed out")) << error.toStdString();
}

TEST(FormPostTest, UntrustedOrMisnamedServiceGetsNoForm)
{
    for (const bool otherHost : {false, true}) {
        ServicePeer peer;
        ASSERT_TRUE(peer.start(otherHost, /*trustCa=*/otherHost)) << peer.errorText().toStdString();
        qint32 status = -5;
        QString error;
        EXPECT_EQ(HttpPostForm(ServiceUrl("/iphone/getAppCert.php"), "password=x", status, &error),
                  "");
        EXPECT_EQ(status, 0) << otherHost;
        EXPECT_FALSE(error.isEmpty()) << otherHost;
        EXPECT_TRUE(peer.requests().isEmpty()) << otherHost;
    }
}
