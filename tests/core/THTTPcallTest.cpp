/*
 * Runs THTTPcall against a ServicePeer on the loopback address and compares what the call reports
 * with what the peer recorded. A test sets the peer's behaviour with control, then run starts a
 * call, waits until a handler has filled the shared outcome and deletes the call. The derived
 * fixtures reuse all this and change how the peer starts or which scheme is used. The peer's
 * request list grows through a test, so later checks index into it or skip what came before.
 */
#include "core/THTTPcall.h"
#include "core/OrvixLog.h"
#include "support/ServicePeer.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <gtest/gtest.h>

using orvixtest::ServicePeer;
using orvixtest::waitUntil;

namespace {

// What the events of one call delivered.
struct Outcome
{
    // Counters, not flags: a test can tell one report from two, and a success from a failure.
    int finished = 0;
    int failed = 0;
    // The call's own result, an HttpCallResult value; httpCode is the status the peer answered
    // with. A body can fail although httpCode is 200.
    int statusCode = 0;
    int httpCode = 0;
    bool bodyText = false;
    QString body;
    QByteArray bytes;
    QString contentType;
};

class HttpCallTest : public ::testing::Test
{
protected:
    // Runs once the derived fixture is fully built, so the virtual startPeer picks its override. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(startPeer()) << peer.errorText().toStdString(); }
    virtual bool startPeer() { return peer.startPlain(); }
    virtual QString scheme() const { return QStringLiteral("http"); }

    QString url(const QString &path) const
    {
        return scheme() + QStringLiteral("://127.0.0.1:") + QString::number(peer.port()) + path;
    }

    // A call whose events fill outcome.
    THTTPcall *makeCall(const QString &post = {})
    {
        auto *call = new THTTPcall(&owner);
        call->post = post;
        call->setOnFinished(&owner, [this](THTTPcall *sender, int statusCode, int httpCode,
                                           bool bodyText, const QString &body) {
            ++outcome.finished;
            outcome.statusCode = statusCode;
            outcome.httpCode = httpCode;
            outcome.bodyText = bodyText;
            outcome.body = body;
            // Copied inside the handler because run deletes the call before the test looks at the
            // outcome.
            outcome.bytes = sender->BodyStream;
            outcome.contentType = sender->ContentType;
        });
        call->setOnFailed(&owner, [this](THTTPcall *, int statusCode, int httpCode) {
            ++outcome.failed;
            outcome.statusCode = statusCode;
            outcome.httpCode = httpCode;
        });
        return call;
    }

    // Runs one call to its reported end.
    void run(const QString &path, const QString &post = {}, const QString &user = {},
             const QString &password = {}, const QString &method = {})
    {
        // Without this reset the counts of an earlier run would satisfy the wait below at once.
        outcome = {};
        THTTPcall *call = makeCall(post);
        call->SetAuth(user, password);
        call->Connect(url(path), false, method);
        EXPECT_TRUE(waitUntil([this] { return outcome.finished + outcome.failed > 0; }));
        delete call;
    }

    // The realm holds a comma and an equals sign and the nonce holds equals signs, so a parser
    // that simply splits the challenge at these characters would fail. An empty qop or algorithm
    // is left out altogether, not passed on as an empty field.
    QJsonObject digestControl(const QString &qop, const QString &algorithm = {}) const
    {
        QJsonObject challenge{{"realm", "cam, front door=1"}, {"nonce", "YWJj==ZGVm="}};
        if (!qop.isEmpty())
            challenge.insert("qop", qop);
        if (!algorithm.isEmpty())
            challenge.insert("algorithm", algorithm);
        challenge.insert("opaque", "0p4que");
        return {{"auth", "digest"},
                {"user", "viewer"},
                {"password", "s3cret pass"},
                {"challenge", challenge},
                {"body", "ok"}};
    }

    ServicePeer peer;
    QObject owner;
    Outcome outcome;
};

// The peer's start and the scheme have to change together, since url builds each address from
// scheme.
class HttpsCallTest : public HttpCallTest
{
protected:
    bool startPeer() override { return peer.start(); }
    QString scheme() const override { return QStringLiteral("https"); }
};

class ImpatientHttpCallTest : public HttpCallTest
{
protected:
    bool startPeer() override
    {
        // Set before the peer starts, so the short time-out is in place when the test makes its
        // call.
        peer.extraConfig = "[http]\nreadTimeoutMs=300\n";
        return peer.startPlain();
    }
};

} // namespace

// A text body arrives decoded in the handler's argument; a binary one leaves that argument empty
// and is found in BodyStream alone.
TEST_F(HttpCallTest, TextAndBinaryBodies)
{
    peer.control({{"body", "<a>\u00e9</a>"}, {"contentType", "application/xml; charset=utf-8"}});
    run("/status.xml?x=1");
    EXPECT_EQ(outcome.finished, 1);
    EXPECT_EQ(outcome.statusCode, HttpCallResult::Success);
    EXPECT_EQ(outcome.httpCode, 200);
    EXPECT_TRUE(outcome.bodyText);
    EXPECT_EQ(outcome.body, QString::fromUtf8("<a>\u00e9</a>"));
    // The charset parameter is cut off: just the media type is kept.
    EXPECT_EQ(outcome.contentType, "application/xml");

    peer.control({{"body", "PNGDATA"}, {"contentType", "image/png"}});
    run("/picture.png");
    EXPECT_EQ(outcome.finished, 1);
    EXPECT_FALSE(outcome.bodyText);
    EXPECT_TRUE(outcome.body.isEmpty());
    EXPECT_EQ(outcome.bytes, "PNGDATA");

    const QList<QJsonObject> requests = peer.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0]["method"].toString(), "GET");
    EXPECT_EQ(requests[0]["path"].toString(), "/status.xml?x=1");
    EXPECT_EQ(requests[0]["host"].toString(), "127.0.0.1"); // without the port
    EXPECT_EQ(requests[0]["authorization"].toString(), "");
}

TEST_F(HttpCallTest, PostsFormsAndExplicitMethods)
{
    peer.control({{"body", "done"}});
    // No method is named here, so the form alone turns the request into a POST. The second run has
    // no form and names its method.
    run("/form.php", "a=1&b=%26");
    EXPECT_EQ(outcome.finished, 1);
    run("/form.php", {}, {}, {}, "DELETE");
    EXPECT_EQ(outcome.finished, 1);
    const QList<QJsonObject> requests = peer.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0]["method"].toString(), "POST");
    EXPECT_EQ(requests[0]["body"].toString(), "a=1&b=%26");
    EXPECT_EQ(requests[1]["method"].toString(), "DELETE");
}

// With no announced length, the peer closing the connection marks a complete body, not a broken
// one.
TEST_F(HttpCallTest, BodyWithoutLengthEndsWithTheConnection)
{
    peer.control({{"mode", "no-length"}, {"body", "unannounced"}});
    run("/x");
    EXPECT_EQ(outcome.finished, 1);
    EXPECT_TRUE(outcome.bodyText);
    EXPECT_EQ(outcome.body, "unannounced");
}

TEST_F(HttpCallTest, FailuresReachTheOwner)
{
    struct Case
    {
        QJsonObject control;
        int statusCode;
        int httpCode;
    } cases[] = {
        {{{"body", "x"}, {"status", 404}}, HttpCallResult::BadStatus, 404},
        {{{"body", "x"}, {"status", 500}}, HttpCallResult::BadStatus, 500},
        // A peer cannot make us allocate what it announces.
        {{{"mode", "huge-length"}}, HttpCallResult::BodyFailed, 200},
    };
    // A bad status passes the peer's code on. The huge length fails later, after a good status
    // line, hence BodyFailed together with 200.
    for (const Case &c : cases) {
        peer.control(c.control);
        run("/x");
        EXPECT_EQ(outcome.finished, 0);
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_EQ(outcome.statusCode, c.statusCode);
        EXPECT_EQ(outcome.httpCode, c.httpCode);
    }

    // These targets do not lead to the peer, so the calls are built by hand; run would put the
    // peer's address in front. The int casts give both pairs one type, which the braced list
    // needs.
    for (const auto &[target, statusCode] :
         {std::pair{QStringLiteral("http:///nohost"), int(HttpCallResult::NoHost)},
          std::pair{QStringLiteral("http://127.0.0.1:1/refused"),
                    int(HttpCallResult::ConnectFailed)}}) {
        outcome = {};
        THTTPcall *call = makeCall();
        call->Connect(target, false);
        EXPECT_TRUE(waitUntil([this] { return outcome.failed > 0; })) << target.toStdString();
        EXPECT_EQ(outcome.statusCode, statusCode) << target.toStdString();
        delete call;
    }
}

TEST_F(HttpCallTest, ACallCanTakeLessThanTheConfiguredBody)
{
    // Pictures from the configuration's own addresses get a cap of their own.
    peer.control({{"body", "0123456789"}});
    // The body is ten bytes long: a cap of 9 fails and a cap of 10 passes, so the limit itself is
    // still allowed.
    for (const auto &[cap, finished] : {std::pair{9, 0}, std::pair{10, 1}}) {
        outcome = {};
        THTTPcall *call = makeCall();
        // Set before Connect, which starts the transfer.
        call->maxBodyBytes = cap;
        call->Connect(url("/picture.png"), false, QStringLiteral("GET"));
        EXPECT_TRUE(waitUntil([this] { return outcome.finished + outcome.failed > 0; })) << cap;
        EXPECT_EQ(outcome.finished, finished) << cap;
        if (!finished) {
            EXPECT_EQ(outcome.statusCode, HttpCallResult::BodyFailed) << cap;
        }
        delete call;
    }
}

// Two runs make two requests: the credentials go out unasked, and a 401 to them is final, with no
// repeat.
TEST_F(HttpCallTest, BasicAuthGoesWithTheFirstRequest)
{
    peer.control({{"auth", "basic"}, {"user", "viewer"}, {"password", "pw:1"}, {"body", "ok"}});
    run("/ptz.cgi", {}, "viewer", "pw:1");
    EXPECT_EQ(outcome.finished, 1);
    run("/ptz.cgi", {}, "viewer", "wrong");
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.statusCode, HttpCallResult::BadStatus);
    EXPECT_EQ(outcome.httpCode, 401);
    const QList<QJsonObject> requests = peer.requests();
    ASSERT_EQ(requests.size(), 2);
    // Base64 of "viewer:pw:1". The colon in the password stays as it is, since the first colon
    // ends the user name.
    EXPECT_EQ(requests[0]["authorization"].toString(), "Basic dmlld2VyOnB3OjE=");
}

// Each call opens with Basic, is challenged, and repeats the request once with Digest. The cases
// vary qop and algorithm; auth-int is paired with a form because that mode also hashes the request
// body.
TEST_F(HttpCallTest, DigestChallengeIsAnsweredOnce)
{
    struct Case
    {
        const char *qop;
        const char *algorithm;
        const char *post;
        bool succeeds;
    } cases[] = {
        {"auth", "", "", true},
        {"", "MD5", "", true},
        {"auth-int", "MD5-sess", "a=1", true},
        {"auth,auth-int", "", "", true},
        {"auth-conf", "", "", false}, // unsupported: the repeat carries no Authorization
    };
    int sent = 0;
    for (const Case &c : cases) {
        peer.control(digestControl(c.qop, c.algorithm));
        run("/snap.jpg?res=hi", c.post, "viewer", "s3cret pass");
        EXPECT_EQ(outcome.finished, c.succeeds ? 1 : 0) << c.qop;
        EXPECT_EQ(outcome.failed, c.succeeds ? 0 : 1) << c.qop;
        // Skips the requests of earlier cases. Each case adds two, so sent is 10 after the five
        // cases.
        const QList<QJsonObject> requests = peer.requests().mid(sent);
        sent += requests.size();
        ASSERT_EQ(requests.size(), 2) << c.qop; // one repeat on a new connection
        EXPECT_TRUE(requests[0]["authorization"].toString().startsWith("Basic ")) << c.qop;
        EXPECT_EQ(requests[1]["authorization"].toString().startsWith("Digest "), c.succeeds);
        if (c.succeeds) {
            // The nonce has to come back unchanged, with its inner and trailing equals signs.
            EXPECT_TRUE(requests[1]["authorization"].toString().contains("nonce=\"YWJj==ZGVm=\""));
        }
    }

    peer.control(digestControl("auth"));
    run("/snap.jpg", {}, "viewer", "wrong");
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.statusCode, HttpCallResult::BadStatus);
    // The wrong password also costs two requests, 12 in total: the second refusal ends the call
    // instead of starting another round.
    EXPECT_EQ(peer.requests().size(), sent + 2);
}

// A followed redirect repeats the form at the new path. A refused one reports Redirect, and the
// number of requests shows where the call stopped.
TEST_F(HttpCallTest, RedirectsAreFollowedWithinLimits)
{
    for (const char *mode : {"redirect-same", "redirect-relative"}) {
        // The peer keeps its list between cases, so each case looks just at what was added after
        // this point.
        const qsizetype before = peer.requests().size();
        peer.control({{"mode", mode}, {"body", "moved here"}});
        run("/a", "form=1");
        EXPECT_EQ(outcome.finished, 1) << mode; // once, for the final reply
        EXPECT_EQ(outcome.body, "moved here") << mode;
        const QList<QJsonObject> requests = peer.requests().mid(before);
        ASSERT_EQ(requests.size(), 2) << mode;
        EXPECT_EQ(requests[1]["path"].toString(), "/moved/a") << mode;
        EXPECT_EQ(requests[1]["body"].toString(), "form=1") << mode;
    }

    struct Case
    {
        const char *mode;
        const char *post;
        // Expected requests, the first one included: the loop is followed MaxHttpRedirects times
        // before the call gives up.
        int requests;
    } refused[] = {
        {"redirect-loop", "", 1 + MaxHttpRedirects},
        {"redirect-other-host", "form=1", 1}, // the form does not go to another host
    };
    for (const Case &c : refused) {
        const qsizetype before = peer.requests().size();
        peer.control({{"mode", c.mode}, {"body", "x"}});
        run("/a", c.post);
        EXPECT_EQ(outcome.finished, 0) << c.mode;
        EXPECT_EQ(outcome.statusCode, HttpCallResult::Redirect) << c.mode;
        EXPECT_EQ(peer.requests().size() - before, c.requests) << c.mode;
    }
}

TEST_F(HttpCallTest, CancelWakesABlockedReadAndReportsNothing)
{
    peer.control({{"mode", "stall"}});
    outcome = {};
    THTTPcall *call = makeCall();
    call->Connect(url("/slow"), false);
    // Once the peer has recorded the request, the call has connected and sent it, so Disconnect
    // must interrupt the wait for a reply and not an earlier step.
    ASSERT_TRUE(waitUntil([this] { return !peer.requests().isEmpty(); }));
    // The bounds are far below the peer's 20 s read time-out, which a fault would wait out.
    QElapsedTimer timer;
    timer.start();
    call->Disconnect();
    EXPECT_TRUE(waitUntil([call] { return !call->ThreadActive; }, 10000));
    // Delivers whatever is still queued; without it the zero below could merely mean that a report
    // had not arrived yet.
    orvixtest::runPendingEvents();
    EXPECT_EQ(outcome.finished + outcome.failed, 0);
    delete call;

    // Deleting a running call stops its thread too; shutdown joins at once.
    call = makeCall();
    call->Connect(url("/slow"), false);
    // The second request proves that the new call is running too when it is deleted.
    ASSERT_TRUE(waitUntil([this] { return peer.requests().size() == 2; }));
    delete call;
    timer.restart();
    // Has to return quickly even though the call was deleted in the middle of its read.
    WorkerThread::stopAll();
    EXPECT_LT(timer.elapsed(), 10000);
    orvixtest::runPendingEvents();
    EXPECT_EQ(outcome.finished + outcome.failed, 0);
}

TEST_F(ImpatientHttpCallTest, SilentPeerTimesOut)
{
    peer.control({{"mode", "stall"}});
    QElapsedTimer timer;
    timer.start();
    run("/slow");
    EXPECT_EQ(outcome.failed, 1);
    // The connection was made and no reply came, so the result is neither ConnectFailed nor
    // BodyFailed.
    EXPECT_EQ(outcome.statusCode, HttpCallResult::Failed);
    EXPECT_LT(timer.elapsed(), 10000) << "after its own 300 ms, not the usual 20 s";
}

TEST_F(HttpCallTest, ResultForAGoneReceiverIsDropped)
{
    peer.control({{"body", "late"}});
    bool called = false;
    auto *receiver = new QObject;
    auto *call = new THTTPcall(&owner);
    call->setOnFinished(receiver,
                        [&called](THTTPcall *, int, int, bool, const QString &) { called = true; });
    call->Connect(url("/x"), false);
    // The test does not wait between Connect and this delete, so the result comes up for delivery
    // when its receiver is already gone.
    delete receiver;
    EXPECT_TRUE(waitUntil([call] { return !call->ThreadActive; }));
    orvixtest::runPendingEvents();
    EXPECT_FALSE(called);
}

TEST_F(HttpCallTest, HandlerMayDeleteTheCall)
{
    peer.control({{"body", "x"}});
    // The QPointer turns null when the handler deletes the call. Waiting on ThreadActive instead
    // would read a destroyed object.
    QPointer<THTTPcall> call = new THTTPcall(&owner);
    call->setOnFinished(&owner,
                        [](THTTPcall *sender, int, int, bool, const QString &) { delete sender; });
    call->Connect(url("/x"), false);
    EXPECT_TRUE(waitUntil([&call] { return call.isNull(); }));
}

TEST_F(HttpCallTest, CredentialsAreNeverLogged)
{
    QStringList lines;
    QObject sinkContext;
    // The sink holds a reference to lines, so it is replaced before the test ends.
    SetLogSink(&sinkContext, [&lines](const QString &line) { lines << line; });
    peer.control(digestControl("auth"));
    run("/x", "a=1", "viewer", "s3cret pass");
    EXPECT_EQ(outcome.finished, 1);
    // The second run is refused, so the log lines of a failing login are searched as well as those
    // of a successful one.
    run("/x", {}, "viewer", "other secret");
    // Lets queued lines reach the sink before it is taken away.
    orvixtest::runPendingEvents();
    SetLogSink(&sinkContext, {});
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains("s3cret") || line.contains("other secret"))
            << line.toStdString();
    }
}

TEST_F(HttpsCallTest, VerifiedServiceAnswers)
{
    peer.control({{"body", "secure"}});
    run("/iphone/windowscheck.php?cv=1");
    EXPECT_EQ(outcome.finished, 1);
    EXPECT_EQ(outcome.body, "secure");

    // Never from https down to http.
    peer.control({{"mode", "redirect-http"}, {"body", "x"}});
    run("/a");
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ(outcome.statusCode, HttpCallResult::Redirect);
    // One request for each run: the redirect to http was refused without being followed.
    EXPECT_EQ(peer.requests().size(), 2);
}

// Each round has one thing wrong. With false the name is right but the CA is not trusted; with
// true the CA is trusted but the certificate is for another host.
TEST(HttpsCallRefusalTest, UntrustedOrMisnamedPeerIsRefused)
{
    for (const bool otherHost : {false, true}) {
        ServicePeer peer;
        ASSERT_TRUE(peer.start(otherHost, /*trustCa=*/otherHost)) << peer.errorText().toStdString();
        peer.control({{"body", "x"}});
        QObject owner;
        int failed = 0, status = 0;
        auto *call = new THTTPcall(&owner);
        // No finished handler is set: a call that wrongly succeeded would leave failed at 0 and
        // the wait would fail.
        call->setOnFailed(&owner, [&](THTTPcall *, int statusCode, int) {
            ++failed;
            status = statusCode;
        });
        call->Connect(QStringLiteral("https://127.0.0.1:%1/x").arg(peer.port()), false);
        EXPECT_TRUE(waitUntil([&failed] { return failed > 0; })) << otherHost;
        EXPECT_EQ(status, HttpCallResult::ConnectFailed) << otherHost;
        // The refusal comes during the handshake, before any path or header has been sent.
        EXPECT_TRUE(peer.requests().isEmpty()) << otherHost;
    }
}
