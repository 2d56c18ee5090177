#include "core/HttpCallWire.h"
#include "core/OrvixConfig.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(HttpCallWireTest, SplitsUrls)
{
    struct Case
    {
        const char *url;
        bool https;
        const char *host;
        int port;
        const char *target;
    } cases[] = {
        {"https://service.example/iphone/a.php", true, "service.example", 443, "/iphone/a.php"},
        {"http://192.168.1.20:8080/cgi/ptz.cgi?move=left&speed=3", false, "192.168.1.20", 8080,
         "/cgi/ptz.cgi?move=left&speed=3"},
        {"http://cam.local", false, "cam.local", 80, "/"},
        {"http://cam.local:81", false, "cam.local", 81, "/"},
        {"http://cam.local/snap.cgi?time=12:30", false, "cam.local", 80, "/snap.cgi?time=12:30"},
        {"http://cam.local:notaport/x", false, "cam.local", 80, "/x"},
        {"HTTPS://h:8443/", true, "h", 8443, "/"},
        // TLS is chosen by the scheme, not by "https" somewhere in the URL.
        {"http://mirror.example/https/x", false, "mirror.example", 80, "/https/x"},
        {"h/x", false, "h", 80, "/x"},
        {"", false, "", 80, "/"},
    };
    for (const Case &c : cases) {
        const HttpCallUrl url = splitHttpCallUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(url.https, c.https) << c.url;
        EXPECT_EQ(url.host, c.host) << c.url;
        EXPECT_EQ(url.port, c.port) << c.url;
        EXPECT_EQ(url.target, c.target) << c.url;
    }
}

TEST(HttpCallWireTest, OnlyWebAddressesFromTheConfigurationAreFetched)
{
    for (const char *url : {"http://127.0.0.1/a.png", "HTTPS://h:8443/p?x=1", "http://h"})
        EXPECT_TRUE(isWebUrl(QString::fromUtf8(url))) << url;
    for (const char *url : {"file:///etc/passwd", "ftp://h/a.png", "gopher://h/", "h/a.png",
                            "http:///a.png", "http://", " http://h/a", "javascript:alert(1)", ""})
        EXPECT_FALSE(isWebUrl(QString::fromUtf8(url))) << url;
}

TEST(HttpCallWireTest, RequestBytes)
{
    struct Case
    {
        const char *method;
        const char *target;
        const char *host;
        const char *body;
        const char *authorization;
        const char *bytes; // empty: refused
    } cases[] = {
        {"GET", "/a?b=1", "h", "", "", "GET /a?b=1 HTTP/1.1\r\nACCEPT: */*\r\nHOST: h\r\n\r\n"},
        {"POST", "/p", "h", "a=1&b=2", "",
         "POST /p HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: 7\r\nACCEPT: */*\r\nHOST: h\r\n\r\na=1&b=2\r\n\r\n"},
        {"PUT", "/p", "h", "x", "Authorization: Basic dTpw",
         "PUT /p HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: 1\r\nACCEPT: */*\r\nHOST: h\r\nAuthorization: Basic dTpw\r\n\r\n"
         "x\r\n\r\n"},
        {"GET", "/a\r\nX-Evil: 1", "h", "", "", ""},
        {"GET", "/a b", "h", "", "", ""},
        {"GET", "/a", "h\nX: 1", "", "", ""},
        {"GET", "/a", "h", "", "Authorization: Basic x\r\nX: 1", ""},
        {"", "/a", "h", "", "", ""},
    };
    for (const Case &c : cases) {
        HttpCallRequest request;
        request.method = QString::fromUtf8(c.method);
        request.target = QString::fromUtf8(c.target);
        request.host = QString::fromUtf8(c.host);
        request.body = c.body;
        request.authorization = QString::fromUtf8(c.authorization);
        EXPECT_EQ(httpCallRequestBytes(request), QByteArray(c.bytes)) << c.target;
    }
    EXPECT_EQ(httpCallMethod({}, false), "GET");
    EXPECT_EQ(httpCallMethod({}, true), "POST");
    EXPECT_EQ(httpCallMethod("DELETE", true), "DELETE");
}

TEST(HttpCallWireTest, StatusLineAndHeaders)
{
    struct Case
    {
        const char *line;
        bool recognised;
        const char *code;
        int number;
    } cases[] = {
        {"HTTP/1.1 200 OK", true, "200", 200}, {"HTTP/1.0 404", true, "404", 404},
        {"HTTP/1.1 abc x", true, "abc", 0},    {"http/1.1 200 OK", false, "", 0},
        {"ICY 200 OK", false, "", 0},
    };
    for (const Case &c : cases) {
        const HttpStatusLine status = parseHttpStatusLine(c.line);
        EXPECT_EQ(status.recognised, c.recognised) << c.line;
        EXPECT_EQ(status.code, c.code) << c.line;
        EXPECT_EQ(status.number, c.number) << c.line;
    }

    const QList<QByteArray> head = {
        "HTTP/1.1 401 Unauthorized",
        "content-type:  application/xml; charset=utf-8 ",
        "Content-Length:  42 ",
        "Location: http://h:8080/x",
        "WWW-Authenticate: Basic realm=\"cam\"",
        "WWW-Authenticate: DIGEST realm=\"cam\", nonce=\"n\"",
        "Content-Length: 7",
    };
    EXPECT_EQ(httpHeaderValue(head, "location"), QString("http://h:8080/x"));
    EXPECT_FALSE(httpHeaderValue(head, "X-Missing").has_value());
    EXPECT_EQ(httpMediaType(head), "application/xml");
    EXPECT_EQ(httpContentLength(head), 42); // the first one counts
    EXPECT_EQ(httpDigestChallenge(head), "WWW-Authenticate: DIGEST realm=\"cam\", nonce=\"n\"");
    EXPECT_EQ(httpContentLength({"HTTP/1.1 200 OK", "Content-Length: many"}), 0);
    EXPECT_EQ(httpContentLength({"HTTP/1.1 200 OK"}), 0);
    EXPECT_EQ(httpDigestChallenge({"WWW-Authenticate: Basic realm=\"x\""}), QString());
}

TEST(HttpCallWireTest, StepAfterTheReplyHead)
{
    using Step = HttpReplyStep;
    struct Case
    {
        const char *line;
        bool digestSent;
        bool challenge;
        Step step;
    } cases[] = {
        {"HTTP/1.1 200 OK", false, false, Step::ReadBody},
        {"HTTP/1.1 204 No Content", false, false, Step::ReadBody},
        {"HTTP/1.1 301 Moved", false, false, Step::Redirect},
        {"HTTP/1.1 302 Found", true, true, Step::Redirect},
        {"HTTP/1.1 303 See Other", false, false, Step::Refused},
        {"HTTP/1.1 401 Unauthorized", false, true, Step::AnswerDigest},
        {"HTTP/1.1 401 Unauthorized", true, true, Step::Refused},
        {"HTTP/1.1 401 Unauthorized", false, false, Step::Refused},
        {"HTTP/1.1 404 Not Found", false, false, Step::Refused},
        {"garbage", false, false, Step::ReadBody},
    };
    for (const Case &c : cases)
        EXPECT_EQ(httpReplyStep(parseHttpStatusLine(c.line), c.digestSent, c.challenge), c.step)
            << c.line << " " << c.digestSent << c.challenge;
}

TEST(HttpCallWireTest, BasicAuthString)
{
    EXPECT_EQ(basicAuthString("Aladdin", "open sesame"), "QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_EQ(basicAuthString(QString::fromUtf8("J\u00f6rg"), "p:w"), "SsO2cmc6cDp3");
    EXPECT_EQ(basicAuthString("", "pw"), QString());
    EXPECT_EQ(basicAuthString("user", ""), QString());
}

TEST(HttpCallWireTest, ParsesDigestChallenges)
{
    const DigestChallenge c = parseDigestChallenge(
        "WWW-Authenticate: Digest realm=\"cam, \\\"front\\\" door\", nonce=\"YWJj==ZGVm=\", "
        "qop=\"auth,auth-int\",algorithm=MD5-sess, opaque=\"op\", stale=FALSE");
    EXPECT_EQ(c.realm, "cam, \"front\" door");
    EXPECT_EQ(c.nonce, "YWJj==ZGVm=");
    EXPECT_EQ(c.qop, QString("auth,auth-int"));
    EXPECT_EQ(c.algorithm, QString("MD5-sess"));
    EXPECT_EQ(c.opaque, QString("op"));

    const DigestChallenge bare = parseDigestChallenge("WWW-Authenticate: Digest nonce=abc==");
    EXPECT_EQ(bare.nonce, "abc==");
    EXPECT_FALSE(bare.qop);
    EXPECT_FALSE(bare.algorithm);
    EXPECT_FALSE(bare.opaque);
}

// Known answers: RFC 2617's example (its challenge offers "auth,auth-int"),
// RFC 2069's (no qop), and values worked out by hand for auth-int and MD5-sess.
TEST(HttpCallWireTest, DigestAuthorizationLines)
{
    const QString params = QStringLiteral(
        "realm=\"testrealm@host.com\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\"");
    const QString head = QStringLiteral("Authorization: Digest username=\"Mufasa\", "
                                        "realm=\"testrealm@host.com\", "
                                        "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
                                        "uri=\"/dir/index.html\", ");
    struct Case
    {
        const char *extra; // more of the challenge
        const char *method;
        const char *body;
        QString line; // empty: no line
    } cases[] = {
        {", qop=\"auth,auth-int\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"", "GET", "",
         head + "qop=\"auth\", nc=00000001, cnonce=\"0a4f113b\", "
                "response=\"6629fae49393a05397450978507c4ef1\", "
                "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\""},
        {"", "GET", "", head + "response=\"670fd8c2df070c60b045671b8b24ff02\""},
        {", algorithm=MD5, qop=\"auth-int\"", "POST", "a=1&b=2",
         head + "qop=\"auth-int\", nc=00000001, cnonce=\"0a4f113b\", "
                "response=\"3d78e823e1d6f158751dc9888331c4f5\""},
        {", algorithm=MD5-sess, qop=auth", "GET", "",
         head + "qop=\"auth\", nc=00000001, cnonce=\"0a4f113b\", "
                "response=\"8e3825c57e897f5a0dec6c2d4e5059d0\""},
        {", qop=\"auth-conf\"", "GET", "", QString()},
        {", algorithm=SHA-256", "GET", "", QString()},
        {", algorithm=md5", "GET", "", QString()},
    };
    for (const Case &c : cases) {
        const QString challenge = QStringLiteral("WWW-Authenticate: Digest ") + params + c.extra;
        EXPECT_EQ(digestAuthorizationLine(challenge, "Mufasa", "Circle Of Life", c.method,
                                          "/dir/index.html", c.body, "0a4f113b"),
                  c.line)
            << c.extra;
    }
}

TEST(HttpCallWireTest, DigestCnonces)
{
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}$").match(digestCnonce(2)).hasMatch());
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(digestCnonce(8)).hasMatch());
}

TEST(HttpCallWireTest, RedirectDecision)
{
    const HttpCallUrl https = splitHttpCallUrl("https://service.example/iphone/a.php");
    const HttpCallUrl http = splitHttpCallUrl("http://cam.local/a");
    struct Case
    {
        const HttpCallUrl &from;
        const char *location;
        bool hasBody;
        int followed;
        bool follow;
    } cases[] = {
        {https, "https://service.example/moved/a.php", true, 0, true},
        {https, "https://mirror.example/a.php", false, 0, true},
        {https, "https://mirror.example/a.php", true, 0, false},
        {https, "https://service.example:8443/a.php", true, 0, false},
        {https, "http://service.example/a.php", false, 0, false},
        {http, "https://cam.local/a", false, 0, true},
        {http, "/relative/a", false, 0, false},
        {http, "http://cam.local/b", false, MaxHttpRedirects - 1, true},
        {http, "http://cam.local/b", false, MaxHttpRedirects, false},
    };
    for (const Case &c : cases) {
        QString why;
        EXPECT_EQ(mayFollowHttpRedirect(c.from, splitHttpCallUrl(c.location), c.hasBody, c.followed,
                                        &why),
                  c.follow)
            << c.location << " " << c.hasBody << " " << c.followed;
        EXPECT_EQ(why.isEmpty(), c.follow) << c.location;
    }
}

TEST(HttpCallWireTest, CaFileByHost)
{
    OrvixConfig config;
    config.serviceBaseUrl = "https://service.example:8443";
    config.serviceCaFile = "/service-ca.pem";
    config.httpCaFile = "/other-ca.pem";
    EXPECT_EQ(httpCallCaFile("service.example", 8443, config), "/service-ca.pem");
    EXPECT_EQ(httpCallCaFile("SERVICE.example", 8443, config), "/service-ca.pem");
    EXPECT_EQ(httpCallCaFile("service.example", 443, config), "/other-ca.pem");
    EXPECT_EQ(httpCallCaFile("cam.local", 443, config), "/other-ca.pem");
    config.serviceBaseUrl.clear();
    EXPECT_EQ(httpCallCaFile("service.example", 8443, config), "/other-ca.pem");
}
