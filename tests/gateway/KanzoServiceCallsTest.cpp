/*
 * Runs the web service calls against a peer on this machine and checks both what was sent and what
 * the asker was told. A test sets the next reply with peer.control, starts a call and waits with
 * waitUntil, since answers come later through the event loop. Where silence is the right result,
 * it waits for runningCalls() to empty and then runs the pending events, so that a stray answer
 * would still show. The last tests go through TKanzo, which has service calls of its own and adds
 * the rules for demo mode and account switches.
 */
#include "gateway/KanzoServiceCalls.h"
#include "core/DialogHooks.h"
#include "core/OrvixBase.h"
#include "core/OrvixConfig.h"
#include "core/THTTPcall.h"
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "support/ServicePeer.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using orvixtest::ServicePeer;
using orvixtest::waitUntil;

namespace {

// A two-by-two picture that needs no binary body: black, white / white, black.
const char *const smallPicture = "P1\n2 2\n1 0\n0 1\n";

// Gives each test a fresh peer, set of calls and asker. They are destroyed in reverse order: the
// asker first, then the calls, and the peer last, so no call outlives the peer it talks to.
class ServiceCallsTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a peer
    // that did not start.
    void SetUp() override { ASSERT_TRUE(peer.start()) << peer.errorText().toStdString(); }
    // The hooks are global and may hold references to a test's local variables, so they must not
    // survive the test.
    void TearDown() override { dialogHooks() = DialogHooks(); }

    // The last request the peer received, once there are count.
    QJsonObject request(qsizetype count)
    {
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void.
        EXPECT_TRUE(waitUntil([&] { return peer.requests().size() >= count; }));
        const QList<QJsonObject> requests = peer.requests();
        // count starts at one, so request(1) is the first request even when more have come. If too
        // few arrived, the empty object makes the caller's comparisons fail instead of reading
        // past the end.
        return requests.size() >= count ? requests[count - 1] : QJsonObject();
    }

    ServicePeer peer;
    KanzoServiceCalls calls;
    QObject asker; // of the calls' answers
};

} // namespace

TEST_F(ServiceCallsTest, RelayCheckReadsTheRepliesWords)
{
    // "SU SD 1 512" sets the three flags and the number 512. With AB in place of SU only US turns
    // false, and the line break after 7 does no harm. Three words are too few, so "SU SD 0" leaves
    // the flags false and the number at 1. When the fourth word is not a number, the flags are
    // still taken, but the number stays 1 and the check does not succeed.
    struct Case
    {
        QJsonObject control;
        bool US, DS, DE;
        int DV;
        bool success;
    } cases[] = {
        {{{"body", "SU SD 1 512"}}, true, true, true, 512, true},
        {{{"body", "AB SD 1 7\r\n"}}, false, true, true, 7, true},
        {{{"body", "SU SD 0"}}, false, false, false, 1, false},
        {{{"body", "SU SD 1 new"}}, true, true, true, 1, false},
        // Failures end the check too, so the waiting dialog goes on.
        {{{"body", "SU SD 1 512"}, {"status", 500}}, false, false, false, 1, false},
        {{{"mode", "garbage"}}, false, false, false, 1, false},
    };
    TorvixSettings edited;
    // The colon here and the ampersand and space in the password need encoding in a form body: "p&
    // w" must go out as "p%26+w".
    edited.RemoteHost = QStringLiteral("gw.example:2199");
    edited.Username = QStringLiteral("ann");
    edited.Password = QStringLiteral("p& w");
    for (const Case &c : cases) {
        SCOPED_TRACE(QJsonDocument(c.control).toJson().toStdString());
        peer.control(c.control);
        QList<TOCSRect> answers;
        calls.getOCSinfoFromServer(42, edited,
                                   {&asker, [&answers](const TOCSRect &i) { answers << i; }});
        // Must stop the test on a timeout, since first() needs an entry.
        ASSERT_TRUE(waitUntil([&answers] { return !answers.isEmpty(); }));
        const TOCSRect info = answers.first();
        // Expected for the failed cases too: done says that the check has ended, and
        // ocsinfosuccess how.
        EXPECT_TRUE(info.ocsinfodone);
        EXPECT_EQ(info.ocsinfoUS, c.US);
        EXPECT_EQ(info.ocsinfoDS, c.DS);
        EXPECT_EQ(info.ocsinfoDE, c.DE);
        EXPECT_EQ(info.ocsinfoDV, c.DV);
        EXPECT_EQ(info.ocsinfosuccess, c.success);
        EXPECT_TRUE(calls.runningCalls().isEmpty());
    }
    // Each round sends the same account, so looking at the first request is enough.
    const QJsonObject sent = peer.requests().first();
    EXPECT_EQ(sent["method"].toString(), "POST");
    EXPECT_EQ(sent["path"].toString(), "/iphone/getOCSClientInfo.php");
    EXPECT_EQ(sent["body"].toString(),
              "clientID=42&host=gw.example%3A2199&username=ann&password=p%26+w");
}

TEST_F(ServiceCallsTest, RelayEnableSendsTheAccount)
{
    TorvixSettings account;
    account.cliID = 7;
    account.RemoteHost = QStringLiteral("gw");
    account.Username = QStringLiteral("u");
    account.Password = QStringLiteral("a=b");
    // The client id comes from the account's cliID here, whereas the relay check is passed it
    // separately.
    calls.tryEnableOCS(account);
    const QJsonObject sent = request(1);
    EXPECT_EQ(sent["path"].toString(), "/iphone/tryOCSClientEnable.php");
    EXPECT_EQ(sent["body"].toString(), "clientID=7&host=gw&username=u&password=a%3Db");
    // This call has no answer to wait for; apart from the request, its end is all that can be
    // seen.
    EXPECT_TRUE(waitUntil([this] { return calls.runningCalls().isEmpty(); }));
}

// An answer holds a code, the HTTP status and the text. A good reply gives 2, 200 and the body; a
// 404 gives -2 and 404, and its body "x" is not passed on.
TEST_F(ServiceCallsTest, FirmwareAvailability)
{
    QList<std::tuple<int, int, QString>> results;
    const KanzoServiceCalls::FirmwareAnswer result{
        &asker, [&results](int code, int status, const QString &text) {
            results.append({code, status, text});
        }};
    peer.control({{"body", "2.5.1 available"}});
    calls.getFirmwareUpdateAV(QStringLiteral("SN 1&2"), QStringLiteral("ann"), result);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
    EXPECT_EQ(results[0], std::make_tuple(2, 200, QStringLiteral("2.5.1 available")));
    // The space becomes a plus and the ampersand %26, so "SN 1&2" stays one field.
    EXPECT_EQ(request(1)["body"].toString(), "username=ann&SN=SN+1%262&lang=en");

    peer.control({{"body", "x"}, {"status", 404}});
    calls.getFirmwareUpdateAV(QStringLiteral("1"), QStringLiteral("ann"), result);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[1], std::make_tuple(-2, 404, QString()));
}

TEST_F(ServiceCallsTest, SnapshotWithAnAccessCode)
{
    // The bytes are handed on unexamined: "no picture" arrives although it is labelled a JPEG. The
    // status does count, so a valid picture sent with 403 is a failure.
    struct Case
    {
        QJsonObject control;
        std::optional<QByteArray> bytes; // none: the call failed
    } cases[] = {
        {{{"body", smallPicture}, {"contentType", "image/x-portable-bitmap"}}, smallPicture},
        {{{"body", "no picture"}, {"contentType", "image/jpeg"}}, "no picture"},
        {{{"body", smallPicture}, {"status", 403}}, std::nullopt},
        {{{"mode", "garbage"}}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QJsonDocument(c.control).toJson().toStdString());
        QList<std::optional<QByteArray>> loaded;
        peer.control(c.control);
        calls.getSnapShot(12, 3, QStringLiteral("ac&1"),
                          {&asker, [&loaded](std::optional<QByteArray> b) { loaded << b; }});
        ASSERT_TRUE(waitUntil([&] { return !loaded.isEmpty(); }));
        // Compares the whole list, so a second answer to one call would fail as well.
        EXPECT_EQ(loaded, QList{c.bytes});
    }
    const QJsonObject sent = peer.requests().first();
    EXPECT_EQ(sent["path"].toString(), "/iphone/getsnapshot.php");
    // The first argument, 12, goes out as the snapshot, and the ampersand in the access code is
    // encoded so that it does not start a new field.
    EXPECT_EQ(sent["body"].toString(), "snapac=ac%261&version=3&snapshot=12&device=3");
}

TEST_F(ServiceCallsTest, PictureFromItsOwnAddress)
{
    QStringList loaded;
    // Builds an answer that carries its picture's id, so the lines in loaded tell the calls apart.
    const auto picture = [&](int id) -> KanzoServiceCalls::BytesAnswer {
        return {&asker, [&loaded, id](std::optional<QByteArray> bytes) {
                    loaded << QStringLiteral("%1: %2").arg(id).arg(
                        bytes ? QString::fromLatin1(*bytes) : QStringLiteral("failed"));
                }};
    };
    // A full address with the peer's port: this call goes where it is told, not to a path of the
    // service.
    const QString url = QStringLiteral("https://127.0.0.1:%1/pictures/5.pbm").arg(peer.port());
    peer.control({{"body", smallPicture}});
    calls.getLocalImage(5, url, picture(5));
    ASSERT_TRUE(waitUntil([&] { return !loaded.isEmpty(); }));
    EXPECT_EQ(loaded, QStringList{QStringLiteral("5: ") + smallPicture});
    EXPECT_EQ(request(1)["method"].toString(), "GET");

    loaded.clear();
    peer.control({{"status", 404}, {"body", "gone"}});
    calls.getLocalImage(6, url, picture(6));
    calls.getLocalImage(7, QStringLiteral("file:///etc/passwd"), picture(7)); // never fetched
    // The two failures may come in either order, so both are waited for and then looked up by
    // content.
    ASSERT_TRUE(waitUntil([&] { return loaded.size() == 2; }));
    EXPECT_TRUE(loaded.contains("6: failed") && loaded.contains("7: failed"));
    // One request each for pictures 5 and 6; picture 7 fails without reaching the peer.
    EXPECT_EQ(peer.requests().size(), 2);
}

// Two askers of one call each get only their own answer; one gone before its answer gets
// nothing, and its call still ends.
TEST_F(ServiceCallsTest, EachCallAnswersOnlyItsAsker)
{
    QStringList answered;
    // Puts a name before the text, since both calls get the same reply and could not be told apart
    // otherwise.
    const auto answerTo = [&answered](QObject *asker, const QString &name) {
        return KanzoServiceCalls::FirmwareAnswer{asker,
                                                 [&answered, name](int, int, const QString &text) {
                                                     answered << name + QStringLiteral(": ") + text;
                                                 }};
    };
    QObject kept;
    auto gone = std::make_unique<QObject>();
    peer.control({{"body", "2.5.1"}});
    calls.getFirmwareUpdateAV(QStringLiteral("1"), QStringLiteral("ann"),
                              answerTo(gone.get(), "gone"));
    calls.getFirmwareUpdateAV(QStringLiteral("1"), QStringLiteral("ann"), answerTo(&kept, "kept"));
    // The event loop has not run since the calls began, so the asker is gone before an answer can
    // be delivered.
    gone.reset();
    // Waits for the calls rather than for answered, because the call of the vanished asker gives
    // no other sign that it has ended.
    ASSERT_TRUE(waitUntil([&] { return calls.runningCalls().isEmpty(); }));
    // Delivers what is still queued, so a wrong answer would be in the list before it is compared.
    orvixtest::runPendingEvents();
    EXPECT_EQ(answered, QStringList{"kept: 2.5.1"});
}

// A message with a button and a web link is shown as a choice, and its link opens only when the
// user picks it. Without a button, or with another kind of link, it is a plain message. Without a
// title, or when the reply is not JSON, nothing is shown.
TEST_F(ServiceCallsTest, StartupMessage)
{
    // A null pointer means that nothing of that sort may happen.
    struct Case
    {
        const char *body;
        const char *warning; // shown as a plain message
        const char *choice;  // shown with a button
        bool pick;
        const char *opened;
    } cases[] = {
        {R"({"title":"News","message":"Update ready, now","buttontitle":"Open",)"
         R"("buttonlink":"https://example.invalid/a?b=1"})",
         nullptr, "Update ready, now", true, "https://example.invalid/a?b=1"},
        {R"({"title":"News","message":"Update ready","buttontitle":"Open",)"
         R"("buttonlink":"https://example.invalid/"})",
         nullptr, "Update ready", false, nullptr},
        {R"({"title":"News","message":"Update ready"})", "Update ready", nullptr, false, nullptr},
        // Only web pages open: any other link leaves the plain message.
        {R"({"title":"News","message":"Look","buttontitle":"Run",)"
         R"("buttonlink":"file:///usr/bin/xterm"})",
         "Look", nullptr, false, nullptr},
        {R"({"message":"no title"})", nullptr, nullptr, false, nullptr},
        {"short text", nullptr, nullptr, false, nullptr},
    };
    QStringList warnings, choices, opened;
    bool pick = false;
    dialogHooks().messagePopup = [&](const QString &, const QString &text) { warnings << text; };
    dialogHooks().askChoice = [&](const QString &title, const QString &message,
                                  const QString &button1, const QString &button2,
                                  DialogHooks::Answered answered) {
        EXPECT_EQ(title, "News");
        EXPECT_EQ(button1, "Open");
        EXPECT_EQ(button2, "Cancel");
        choices << message;
        // Answers inside the hook, so a picked link has been opened by the time the hook returns.
        answered(pick);
    };
    calls.openLink = [&opened](const QString &url) { opened << url; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        warnings.clear();
        choices.clear();
        opened.clear();
        // The hook reads this variable by reference, so it must be set before the call starts.
        pick = c.pick;
        peer.control({{"body", c.body}});
        // The peer keeps the requests of earlier rounds, so each round counts from here.
        const qsizetype before = peer.requests().size();
        calls.getWindowsMessageFromServer();
        // The only sign that holds for all rows, as some of them show nothing at all.
        ASSERT_TRUE(waitUntil([&] { return calls.runningCalls().isEmpty(); }));
        orvixtest::runPendingEvents();
        EXPECT_EQ(warnings, c.warning ? QStringList{c.warning} : QStringList());
        EXPECT_EQ(choices, c.choice ? QStringList{c.choice} : QStringList());
        EXPECT_EQ(opened, c.opened ? QStringList{c.opened} : QStringList());
        EXPECT_EQ(peer.requests().size(), before + 1);
    }
    // The version is read from baseState(), so the test does not change with each new version
    // number.
    EXPECT_EQ(peer.requests().first()["path"].toString(),
              QStringLiteral("/iphone/windowscheck.php?cv=%1&os=mac&lang=en")
                  .arg(baseState().versionNumber));
}

TEST_F(ServiceCallsTest, CancelledCallsReportNothing)
{
    int done = 0;
    peer.control({{"mode", "stall"}});
    calls.getOCSinfoFromServer(1, TorvixSettings(),
                               {&asker, [&done](const TOCSRect &) { ++done; }});
    // Cancelling only after the peer has the request makes sure that a call under way is stopped,
    // not one that never left.
    ASSERT_TRUE(waitUntil([this] { return !peer.requests().isEmpty(); }));
    calls.cancelAllHTTPcalls();
    // Checked before the event loop runs again: cancelling must empty the list by itself.
    EXPECT_TRUE(calls.runningCalls().isEmpty());
    orvixtest::runPendingEvents(); // what the stopped calls may have posted
    EXPECT_EQ(done, 0);
}

// Stands outside the fixture because it needs a peer without TLS and settings of its own.
TEST(ServiceCallsDisabledTest, ServiceWithoutHttpsFailsAtOnce)
{
    ServicePeer plain;
    ASSERT_TRUE(plain.startPlain());
    orvixtest::ScratchFolder folder;
    QFile ini(folder.file(QStringLiteral("orvix.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[service]\nbaseUrl=http://127.0.0.1:" + QByteArray::number(plain.port()) + "\n");
    // Closing writes the buffered text out, so that load finds it in the file.
    ini.close();
    // The calls carry passwords: never over plain http, and not at all without a service.
    for (const QString &config : {ini.fileName(), folder.file(QStringLiteral("absent.ini"))}) {
        // The first round names a plain http address, the second a file that does not exist and so
        // gives no service.
        OrvixConfig::load(config);
        KanzoServiceCalls calls;
        QList<TOCSRect> done;
        // The calls object is its own asker here, as there is no fixture to provide one.
        calls.getOCSinfoFromServer(1, TorvixSettings(),
                                   {&calls, [&done](const TOCSRect &info) { done << info; }});
        ASSERT_TRUE(waitUntil([&done] { return done.size() == 1; }));
        EXPECT_FALSE(done.first().ocsinfosuccess);
        // The failure must come without the account's data having been sent, so the peer may not
        // have seen even one request.
        EXPECT_TRUE(plain.requests().isEmpty());
    }
}

TEST_F(ServiceCallsTest, ControllerAsksForTheStartupMessageAndRespectsDemoMode)
{
    TKanzo kanzo;
    // The test has made no call yet, so this request comes from constructing the controller.
    EXPECT_TRUE(request(1)["path"].toString().startsWith("/iphone/windowscheck.php?"));
    // The startup call must be over first, or it would be counted among the running calls below.
    ASSERT_TRUE(waitUntil([&] { return kanzo.serviceCalls().runningCalls().isEmpty(); }));
    kanzo.startDemo(1);
    kanzo.getSnapShot(1, 2, QStringLiteral("code"), {});
    kanzo.getFirmwareUpdateAV(QStringLiteral("1"), QStringLiteral("u"), {});
    // In demo mode neither call is even started; the same snapshot call runs again after endDemo.
    EXPECT_TRUE(kanzo.serviceCalls().runningCalls().isEmpty());
    kanzo.endDemo();
    kanzo.getSnapShot(1, 2, QStringLiteral("code"), {});
    EXPECT_EQ(kanzo.serviceCalls().runningCalls().size(), 1);
    // Cancelling on the controller reaches the calls it owns, and the list is empty as soon as it
    // returns.
    kanzo.cancelAllHTTPcalls();
    EXPECT_TRUE(kanzo.serviceCalls().runningCalls().isEmpty());
}

// An answer about the account the user left is not the next account's: only the call asked
// after the switch is answered.
TEST_F(ServiceCallsTest, ControllerDropsTheAnswersOfAnAccountLeft)
{
    TKanzo kanzo;
    kanzo.addAccount(std::make_unique<TorvixSettings>());
    kanzo.addAccount(std::make_unique<TorvixSettings>());
    // Lets the startup call finish, so the waits below concern only the calls made here.
    ASSERT_TRUE(waitUntil([&] { return kanzo.serviceCalls().runningCalls().isEmpty(); }));
    peer.control({{"body", "2.5.1"}});
    QStringList answered;
    const auto answerAs = [&](const QString &name) {
        return KanzoServiceCalls::FirmwareAnswer{&asker,
                                                 [&answered, name](int, int, const QString &text) {
                                                     answered << name + QStringLiteral(": ") + text;
                                                 }};
    };
    kanzo.getFirmwareUpdateAV(QStringLiteral("1"), QStringLiteral("u"), answerAs("left"));
    // A second kind of call for the account being left, so the rule is not tested on firmware
    // answers alone.
    kanzo.getOCSinfoFromServer(*kanzo.account(0),
                               {&asker, [&](const TOCSRect &) { answered << "relay"; }});
    // The switch comes before the event loop runs again, so both earlier calls are still
    // unanswered at this point.
    kanzo.switchAccount(1);
    kanzo.getFirmwareUpdateAV(QStringLiteral("2"), QStringLiteral("u"), answerAs("shown"));
    ASSERT_TRUE(waitUntil([&] { return kanzo.serviceCalls().runningCalls().isEmpty(); }));
    orvixtest::runPendingEvents();
    // The two firmware calls get the same text, so the name is what proves that the later one was
    // answered.
    EXPECT_EQ(answered, QStringList{"shown: 2.5.1"});
}
