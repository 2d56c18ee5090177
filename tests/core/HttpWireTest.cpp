/*
 * Checks the HTTP rules shared by the form post and THTTPcall: splitting and judging URLs,
 * building request heads, reading reply heads and deciding on redirects. The first tests run the
 * functions on tables of text. The last one sends raw replies from two local peers, one over https
 * and one over plain http, and expects both clients to accept or refuse each reply alike and to
 * return the same body. The https peer must be started before a form is posted, because the form's
 * address is taken from the configuration.
 */
#include "core/FormPost.h"
#include "core/HttpWire.h"
#include "core/THTTPcall.h"
#include "support/ServicePeer.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

using orvixtest::ServicePeer;

TEST(HttpWireTest, SplitsUrls)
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
        {"https://h/p?x=1&y=2#frag", true, "h", 443, "/p?x=1&y=2"},
        // TLS is chosen by the scheme, not by "https" somewhere in the URL.
        {"http://mirror.example/https/x", false, "mirror.example", 80, "/https/x"},
        {"h/x", false, "h", 80, "/x"},
        {"", false, "", 80, "/"},
    };
    for (const Case &c : cases) {
        const HttpUrl url = splitHttpUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(url.https, c.https) << c.url;
        EXPECT_EQ(url.host, c.host) << c.url;
        EXPECT_EQ(url.port, c.port) << c.url;
        EXPECT_EQ(url.target, c.target) << c.url;
    }
}

TEST(HttpWireTest, WebAndStrictHttpsUrls)
{
    // A web URL needs the scheme http or https and a host that is not empty. A leading blank is
    // refused here, although the strict https check below accepts blanks around the URL.
    for (const char *url : {"http://127.0.0.1/a.png", "HTTPS://h:8443/p?x=1", "http://h"})
        EXPECT_TRUE(isWebUrl(QString::fromUtf8(url))) << url;
    for (const char *url : {"file:///etc/passwd", "ftp://h/a.png", "gopher://h/", "h/a.png",
                            "http:///a.png", "http://", " http://h/a", "javascript:alert(1)", ""})
        EXPECT_FALSE(isWebUrl(QString::fromUtf8(url))) << url;

    for (const char *url : {"https://127.0.0.1:8443/iphone/a.php", "https://Service.Example",
                            " https://h:444/a%20b ", "HTTPS://h/p?x=1#frag"})
        EXPECT_TRUE(isStrictHttpsUrl(QString::fromUtf8(url))) << url;
    for (const char *url : {"http://127.0.0.1/iphone/a.php", "https://user:pw@h/",
                            "https://h:notaport/", "https://h:0/", "https://h:65536/",
                            "https:///path", "https://a b/", "", "127.0.0.1:443"})
        EXPECT_FALSE(isStrictHttpsUrl(QString::fromUtf8(url))) << url;
}

TEST(HttpWireTest, RequestHeadsRefuseWhatWouldSpliceThem)
{
    // The lines are joined in the given order, and the empty line that ends the head is added even
    // when the list is empty.
    EXPECT_EQ(httpRequestHead("GET", "/a?b=1", {"Host: h", "X: 1"}),
              "GET /a?b=1 HTTP/1.1\r\nHost: h\r\nX: 1\r\n\r\n");
    EXPECT_EQ(httpRequestHead("GET", "/", {}), "GET / HTTP/1.1\r\n\r\n");
    struct Case
    {
        const char *method;
        const char *target;
        // Each row has one flaw, and that alone must give an empty head. A line break would let
        // one value start a further header, and a blank in the method or target would shift the
        // parts of the request line. "HOST: h x" is refused for the blank inside its value; the
        // blank after the colon is fine, as in "X: 1" above.
        QStringList lines;
    } refused[] = {
        {"GET", "/a\r\nX-Evil: 1", {}}, {"GET", "/a b", {}},     {"G T", "/a", {}},
        {"", "/a", {}},                 {"GET", "/a", {"X: 1\r\nY: 2"}},
        {"GET", "/a", {"HOST: h x"}},   {"GET", "/a", {"Host: h\n"}},
    };
    for (const Case &c : refused)
        EXPECT_TRUE(httpRequestHead(c.method, c.target, c.lines).isEmpty())
            << c.target << " " << c.lines.join('|').toStdString();
}

TEST(HttpWireTest, ReplyHeads)
{
    using Framing = HttpBodyFraming;
    // The refused rows give only the lines and false. The remaining fields are then
    // zero-initialised and carry no meaning, which is why the loop stops at the first check for
    // them.
    struct Case
    {
        QList<QByteArray> lines;
        bool valid;
        int status;
        // -1 means that no length was sent, which keeps it apart from a real length of 0.
        qint64 length;
        Framing framing;
    } cases[] = {
        {{"HTTP/1.1 200 OK", "Content-Length: 12"}, true, 200, 12, Framing::Counted},
        {{"HTTP/1.1 200 OK", "content-length:  12 "}, true, 200, 12, Framing::Counted},
        {{"HTTP/1.1 200 OK", "Content-Length: 7", "Content-Length: 7"}, true, 200, 7,
         Framing::Counted},
        {{"HTTP/1.1 200 OK", "Content-Length: 0"}, true, 200, 0, Framing::Counted},
        {{"HTTP/1.1 200 OK", "Transfer-Encoding: Chunked"}, true, 200, -1, Framing::Chunked},
        {{"HTTP/1.1 200 OK", "Content-Length: 3", "Transfer-Encoding: chunked"}, true, 200, 3,
         Framing::Chunked},
        {{"HTTP/1.0 200 OK"}, true, 200, -1, Framing::UntilClose},
        {{"HTTP/1.1 204 No Content"}, true, 204, -1, Framing::None},
        {{"HTTP/1.1 304 Not Modified", "Content-Length: 9"}, true, 304, 9, Framing::None},
        {{"HTTP/1.1 500"}, true, 500, -1, Framing::UntilClose},
        // A length we cannot trust is refused, never read as 0 or as its first digits.
        {{"HTTP/1.1 200 OK", "Content-Length: twelve"}, false},
        {{"HTTP/1.1 200 OK", "Content-Length: 12abc"}, false},
        {{"HTTP/1.1 200 OK", "Content-Length: -1"}, false},
        {{"HTTP/1.1 200 OK", "Content-Length: +5"}, false},
        {{"HTTP/1.1 200 OK", "Content-Length: 1 2"}, false},
        {{"HTTP/1.1 200 OK", "Content-Length:"}, false},
        {{"HTTP/1.1 200 OK", "Content-Length: 99999999999999999999"}, false},
        {{"HTTP/1.1 200 OK", "Content-Length: 7", "Content-Length: 8"}, false},
        {{"HTTP/1.1 200 OK", "no colon here"}, false},
        {{"HTTP/1.1 2000 OK"}, false},
        {{"HTTP/1.1 abc x"}, false},
        {{"http/1.1 200 OK"}, false},
        {{"ICY 200 OK"}, false},
        {{}, false},
    };
    for (const Case &c : cases) {
        const HttpReplyHead head = parseHttpReplyHead(c.lines);
        const std::string first = c.lines.join('|').toStdString();
        EXPECT_EQ(head.valid, c.valid) << first;
        if (!c.valid)
            continue;
        EXPECT_EQ(head.status, c.status) << first;
        EXPECT_EQ(head.contentLength, c.length) << first;
        EXPECT_EQ(head.framing, c.framing) << first;
    }

    // Header names are matched without regard to case, and blanks around values are trimmed. The
    // media type loses its parameters. Of the two WWW-Authenticate lines the Digest one is picked,
    // although it comes second, and it is kept as the whole line because parseDigestChallenge
    // reads it in that form.
    const HttpReplyHead head = parseHttpReplyHead({
        "HTTP/1.1 401 Unauthorized",
        "content-type:  application/xml; charset=utf-8 ",
        "location:  http://h:8080/x ",
        "WWW-Authenticate: Basic realm=\"cam\"",
        "WWW-Authenticate: DIGEST realm=\"cam\", nonce=\"n\"",
    });
    EXPECT_EQ(head.mediaType, "application/xml");
    EXPECT_EQ(head.location, "http://h:8080/x");
    EXPECT_EQ(head.digestChallenge, "WWW-Authenticate: DIGEST realm=\"cam\", nonce=\"n\"");
    // The status line parser hands back the raw code text. Judging whether "abc" is a status is
    // left to parseHttpReplyHead, which marks the same line invalid in the table above.
    EXPECT_EQ(parseHttpStatusLine("HTTP/1.1 abc x").code, "abc");
    EXPECT_FALSE(httpHeaderValue({"X: 1"}, "Y").has_value());
}

TEST(HttpWireTest, RedirectPolicy)
{
    for (const int status : {301, 302, 303, 307, 308})
        EXPECT_TRUE(isHttpRedirectStatus(status)) << status;
    // 300 and 304 are in the 3xx range but are not followed, so the check goes by single codes and
    // not by the range.
    for (const int status : {200, 300, 304, 404})
        EXPECT_FALSE(isHttpRedirectStatus(status)) << status;

    // Two starting points: an https address that receives posted data, and a plain http one. The
    // table refers to them by reference, so they have to outlive it.
    const HttpUrl service = splitHttpUrl("https://127.0.0.1:8443/iphone/getAppCert.php?a=1");
    const HttpUrl camera = splitHttpUrl("http://cam.local/a/b");
    struct Case
    {
        const HttpUrl &from;
        const char *location;
        bool hasBody;
        int followed;
        const char *target; // where it goes; nullptr: refused
    } cases[] = {
        {service, "https://127.0.0.1:8443/moved/x.php", true, 0, "/moved/x.php"},
        {service, "/moved/x.php?a=1", true, 0, "/moved/x.php?a=1"},
        {service, "other.php", true, 0, "/iphone/other.php"},
        {service, "../up.php", true, 0, "/up.php"},
        {service, "https://127.0.0.1:9443/x.php", true, 0, nullptr},
        {service, "https://localhost:8443/x.php", true, 0, nullptr},
        {service, "https://localhost:8443/x.php", false, 0, "/x.php"},
        {service, "//elsewhere.example/x.php", true, 0, nullptr},
        {service, "http://127.0.0.1:8443/x.php", false, 0, nullptr},
        {service, "ftp://127.0.0.1:8443/x.php", true, 0, nullptr},
        {service, "", true, 0, nullptr},
        {camera, "https://cam.local/a", false, 0, "/a"},
        {camera, "c", false, 0, "/a/c"},
        {camera, "http://cam.local/b", false, MaxHttpRedirects - 1, "/b"},
        {camera, "http://cam.local/b", false, MaxHttpRedirects, nullptr},
    };
    for (const Case &c : cases) {
        const HttpUrl to = httpRedirectTarget(c.from, c.location);
        QString why;
        const bool follow = mayFollowHttpRedirect(c.from, to, c.hasBody, c.followed, &why);
        EXPECT_EQ(follow, c.target != nullptr) << c.location << " " << c.followed;
        // The reason is filled in exactly when the redirect is refused, so a caller can rely on it
        // for its message.
        EXPECT_EQ(why.isEmpty(), follow) << c.location;
        if (c.target) {
            EXPECT_EQ(to.target, c.target) << c.location;
        }
    }
}

namespace {

// What one caller made of a reply: its body, or nothing when it refused it.
struct Taken
{
    bool accepted = false;
    QByteArray body;
};

// Posts a small form and treats a status of 0 as a refusal. A 204 therefore counts as accepted
// with an empty body. ServiceUrl builds the address from the configuration, so the https peer must
// have been started by then.
Taken postForm(ServicePeer &peer)
{
    qint32 status = 0;
    const QString body = HttpPostForm(ServiceUrl("/x"), "a=1", status);
    return {status != 0, body.toUtf8()};
}

// Makes one call and waits for its end. The success callback takes the body; the failure callback
// only ends the wait, which leaves accepted at false.
Taken callOnce(ServicePeer &peer)
{
    QObject owner;
    Taken taken;
    bool ended = false;
    auto *call = new THTTPcall(&owner);
    call->setOnFinished(&owner, [&](THTTPcall *sender, int, int, bool, const QString &) {
        taken = {true, sender->BodyStream};
        ended = true;
    });
    call->setOnFailed(&owner, [&](THTTPcall *, int, int) { ended = true; });
    call->Connect(QStringLiteral("http://127.0.0.1:%1/x").arg(peer.port()), false);
    // Runs the event loop until one of the callbacks sets ended. Both callbacks write to variables
    // of this function, so it must not return while the call is still pending. If the wait runs
    // out, the test fails here.
    EXPECT_TRUE(orvixtest::waitUntil([&ended] { return ended; }));
    return taken;
}

} // namespace

// Both HTTP clients take a reply's head and body by the same rules.
TEST(HttpWireTest, BothClientsFrameRepliesAlike)
{
    ServicePeer web;
    ASSERT_TRUE(web.startPlain()) << web.errorText().toStdString();
    ServicePeer service; // https, as the form post needs; started last, it sets the configuration
    ASSERT_TRUE(service.start()) << service.errorText().toStdString();
    const QByteArray type = "Content-Type: text/plain\r\n";
    struct Case
    {
        const char *name;
        QByteArray reply;
        const char *body; // nullptr: refused
    } cases[] = {
        {"counted", "HTTP/1.1 200 OK\r\n" + type + "Content-Length: 5\r\n\r\nhello", "hello"},
        {"counted, more sent", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello", "he"},
        {"same length twice", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 5\r\n\r\nhello",
         "hello"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;x=y\r\nhel\r\n2\r\nlo\r\n0\r\n\r\n",
         "hello"},
        {"chunked over a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         "hello"},
        {"until close", "HTTP/1.0 200 OK\r\n" + type + "\r\nhello", "hello"},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", ""},
        {"bad length", "HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nhello", nullptr},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nhello", nullptr},
        {"lengths disagree", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 4\r\n\r\nhello",
         nullptr},
        {"length past the limit", "HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\n\r\nhello",
         nullptr},
        {"body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello", nullptr},
        {"garbled chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n",
         nullptr},
        {"chunk cut short", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nhello", nullptr},
        {"garbled status", "HTTP/1.1 20 OK\r\nContent-Length: 5\r\n\r\nhello", nullptr},
        {"not HTTP", "ICY 200 OK\r\nContent-Length: 5\r\n\r\nhello", nullptr},
        {"header without colon", "HTTP/1.1 200 OK\r\nContent-Length 5\r\n\r\nhello", nullptr},
    };
    for (const Case &c : cases) {
        // The reply travels to the peers inside JSON. Latin-1 maps each byte to one character, so
        // line ends and the other bytes of the reply keep their values.
        const QJsonObject control{{"mode", "raw"}, {"raw", QString::fromLatin1(c.reply)}};
        // Both peers get the same reply before either client runs, so a difference between the
        // results can only come from the clients or their transport.
        service.control(control);
        web.control(control);
        const Taken posted = postForm(service);
        const Taken called = callOnce(web);
        for (const auto &[caller, taken] : {std::pair{"form post", posted}, {"call", called}}) {
            EXPECT_EQ(taken.accepted, c.body != nullptr) << c.name << ", " << caller;
            // The body is compared only for accepted replies; after a refusal the table holds
            // nullptr and there is nothing to compare with.
            if (c.body) {
                EXPECT_EQ(taken.body, c.body) << c.name << ", " << caller;
            }
        }
    }
}
