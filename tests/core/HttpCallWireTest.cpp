/*
 * Checks the pieces an outgoing HTTP call is built from: request bytes, default method, the step
 * to take after a reply head, Basic and Digest authorization, and the choice of CA file. Each
 * function is tested alone, with its result compared to literal text. The tests follow the order
 * of a call: a request goes out, the reply head decides between body, redirect, digest answer and
 * refusal, and a digest answer is built from the challenge. An empty result stands for a request
 * or line that must not be sent.
 */
#include "core/HttpCallWire.h"
#include "core/OrvixConfig.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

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
    // The flag says whether there is a body. It matters only when no method is given: an explicit
    // DELETE stays DELETE.
    EXPECT_EQ(httpCallMethod({}, false), "GET");
    EXPECT_EQ(httpCallMethod({}, true), "POST");
    EXPECT_EQ(httpCallMethod("DELETE", true), "DELETE");
}

TEST(HttpCallWireTest, StepAfterTheReplyHead)
{
    using Step = HttpReplyStep;
    const QByteArray challenge = "WWW-Authenticate: Digest realm=\"r\", nonce=\"n\"";
    struct Case
    {
        QList<QByteArray> head;
        // Tells whether a digest answer has already gone out. A second 401 then means that the
        // answer was not accepted, and answering again could repeat without end.
        bool digestSent;
        Step step;
    } cases[] = {
        {{"HTTP/1.1 200 OK"}, false, Step::ReadBody},
        {{"HTTP/1.1 204 No Content"}, false, Step::ReadBody},
        {{"HTTP/1.1 301 Moved"}, false, Step::Redirect},
        {{"HTTP/1.1 302 Found", challenge}, true, Step::Redirect},
        {{"HTTP/1.1 307 Temporary Redirect"}, false, Step::Redirect},
        {{"HTTP/1.1 401 Unauthorized", challenge}, false, Step::AnswerDigest},
        {{"HTTP/1.1 401 Unauthorized", challenge}, true, Step::Refused},
        {{"HTTP/1.1 401 Unauthorized"}, false, Step::Refused},
        {{"HTTP/1.1 404 Not Found"}, false, Step::Refused},
        {{"HTTP/1.1 100 Continue"}, false, Step::Refused},
    };
    for (const Case &c : cases)
        EXPECT_EQ(httpReplyStep(parseHttpReplyHead(c.head), c.digestSent), c.step)
            << c.head.first().toStdString() << " " << c.digestSent;
}

TEST(HttpCallWireTest, BasicAuthString)
{
    EXPECT_EQ(basicAuthString("Aladdin", "open sesame"), "QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    // The user name is encoded as UTF-8 before Base64, so the o with dots becomes the bytes C3 B6.
    // The colon inside the password is kept, as only the first colon separates the two parts.
    EXPECT_EQ(basicAuthString(QString::fromUtf8("J\u00f6rg"), "p:w"), "SsO2cmc6cDp3");
    // With either half missing there are no credentials, and the result is empty instead of an
    // encoded lone colon.
    EXPECT_EQ(basicAuthString("", "pw"), QString());
    EXPECT_EQ(basicAuthString("user", ""), QString());
}

TEST(HttpCallWireTest, ParsesDigestChallenges)
{
    // The values are chosen to break a plain split: a comma and escaped quotes inside the realm,
    // "=" inside the nonce, a comma inside qop, an unquoted algorithm and no blank after one
    // separator. The parameter stale has no field to check and must not disturb the others.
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
    // Parameters that were not sent stay unset, which is not the same as being empty. The digest
    // line depends on this, because a challenge without qop is answered in a different form.
    EXPECT_FALSE(bare.qop);
    EXPECT_FALSE(bare.algorithm);
    EXPECT_FALSE(bare.opaque);
}

// Known answers: RFC 2617's example (its challenge offers "auth,auth-int"),
// RFC 2069's (no qop), and values worked out by hand for auth-int and MD5-sess.
TEST(HttpCallWireTest, DigestAuthorizationLines)
{
    // Shared by the cases below, each of which appends its own parameters to this realm and nonce.
    // The matching start of the expected answer is in head.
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
        // The client nonce is passed in, not drawn inside the function, so the response hash is
        // repeatable and can be compared with a fixed value.
        EXPECT_EQ(digestAuthorizationLine(challenge, "Mufasa", "Circle Of Life", c.method,
                                          "/dir/index.html", c.body, "0a4f113b"),
                  c.line)
            << c.extra;
    }
}

TEST(HttpCallWireTest, DigestCnonces)
{
    // The argument counts groups of four digits: 2 gives 8 and 8 gives 32. Letters must be upper
    // case. The value itself is not fixed, so only its shape is tested.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}$").match(digestCnonce(2)).hasMatch());
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(digestCnonce(8)).hasMatch());
}

TEST(HttpCallWireTest, CaFileByHost)
{
    OrvixConfig config;
    config.serviceBaseUrl = "https://service.example:8443";
    config.serviceCaFile = "/service-ca.pem";
    config.httpCaFile = "/other-ca.pem";
    // The service CA file is used only when both host and port match the service URL. The host is
    // compared without regard to case, and port 443 on the same host does not match 8443.
    EXPECT_EQ(httpCallCaFile("service.example", 8443, config), "/service-ca.pem");
    EXPECT_EQ(httpCallCaFile("SERVICE.example", 8443, config), "/service-ca.pem");
    EXPECT_EQ(httpCallCaFile("service.example", 443, config), "/other-ca.pem");
    EXPECT_EQ(httpCallCaFile("cam.local", 443, config), "/other-ca.pem");
    // Without a service URL no host can match, and the general CA file applies even to the address
    // that matched before.
    config.serviceBaseUrl.clear();
    EXPECT_EQ(httpCallCaFile("service.example", 8443, config), "/other-ca.pem");
}
