/*
 * Checks form posts from the bytes of the request up to the exchange with a local HTTPS peer. The
 * peer is told by control() how to behave and records what it received, so the tests can judge
 * both the reply and what was really sent. A post that fails gives an empty body, status 0 and an
 * error text, while an HTTP status from the service is passed on.
 */
#include "core/FormPost.h"
#include "core/OrvixConfig.h"
#include "support/ServicePeer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using orvixtest::ServicePeer;

TEST(FormPostTest, RequestCarriesHostTypeAndByteLength)
{
    const QByteArray request =
        formPostRequest(splitHttpUrl("https://127.0.0.1:8443/iphone/a.php"), "a=1&b=%C3%BC");
    EXPECT_TRUE(request.startsWith("POST /iphone/a.php HTTP/1.1\r\nHost: 127.0.0.1:8443\r\n"));
    EXPECT_TRUE(request.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
    // The body is already percent-encoded: "a=1" is 3, "&" 1, "b=" 2 and "%C3%BC" 6 bytes, 12 in
    // all.
    EXPECT_TRUE(request.contains("\r\nContent-Length: 12\r\n"));
    EXPECT_TRUE(request.endsWith("\r\n\r\na=1&b=%C3%BC"));
    // The default port is left out of the Host line, while 8443 above is named.
    EXPECT_TRUE(formPostRequest(splitHttpUrl("https://h/x"), "").contains("Host: h\r\n"));
    // A space would break the request line, so such an address gives no request at all.
    EXPECT_TRUE(formPostRequest(splitHttpUrl("https://h/a b"), "").isEmpty());
}

TEST(FormPostTest, DisabledServiceFailsWithoutNetwork)
{
    // With a service configured by an earlier test, the calls below would go out to it.
    ASSERT_TRUE(OrvixConfig::get().serviceBaseUrl.isEmpty());
    EXPECT_EQ(ServiceUrl("/iphone/getAppCert.php"), "");
    // Neither a success nor a failure value, so the check for 0 proves that the call wrote it.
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
        // One entry per expected request: the redirect loop asks six times, the first post and
        // five redirects followed.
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
    // The peer keeps the requests of all cases, so each case looks only at those past this count.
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
            // A redirect is followed with the same method and form, not turned into a GET.
            EXPECT_EQ(requests.at(i)["method"].toString(), "POST") << c.mode;
            EXPECT_EQ(requests.at(i)["body"].toString(), "clientID=7&password=s%20t") << c.mode;
        }
    }

    peer.control({{"status", 500}});
    qint32 status = 0;
    HttpPostForm(url, "a=1", status);
    // An error status from the service is still an answer, so it is not replaced by 0.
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
    // The limit lies well above 400 ms for slow machines and still below the usual 10 s.
    EXPECT_LT(timer.elapsed(), 8000) << "after its own 400 ms, not the usual 10 s";
    EXPECT_TRUE(error.contains("Timed out")) << error.toStdString();
}

TEST(FormPostTest, UntrustedOrMisnamedServiceGetsNoForm)
{
    // Each round has a single reason to refuse: first the right name with an untrusted CA, then a
    // trusted CA with the wrong name.
    for (const bool otherHost : {false, true}) {
        ServicePeer peer;
        ASSERT_TRUE(peer.start(otherHost, /*trustCa=*/otherHost)) << peer.errorText().toStdString();
        qint32 status = -5;
        QString error;
        EXPECT_EQ(HttpPostForm(ServiceUrl("/iphone/getAppCert.php"), "password=x", status, &error),
                  "");
        EXPECT_EQ(status, 0) << otherHost;
        EXPECT_FALSE(error.isEmpty()) << otherHost;
        // The refusal must come during the handshake, before the password in the form leaves the
        // client.
        EXPECT_TRUE(peer.requests().isEmpty()) << otherHost;
    }
}
