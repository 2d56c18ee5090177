/*
 * Checks without a network how the controller builds requests, matches answers to askers and turns
 * failures into warnings. RecordingKanzo keeps the requests in sent; a test fills in a status and
 * a text, hands the request back through RequestSucces or RequestFailed, and looks at the targets,
 * at the warnings shown and at the counts of pending and released requests. Warnings come back to
 * the fixture through process-wide dialog hooks, which are put back after each test. The
 * ConnectionState tests near the end call plain functions and need no controller.
 */
#include "gateway/TKanzo.h"
#include "core/DialogHooks.h"
#include "core/SourceWarnings.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "gateway/ConnectionState.h"
#include "gateway/IStatusIconHeader.h"
#include "support/WaitUntil.h"
#include "support/gateway/LayoutProbe.h"
#include "support/gateway/RecordingKanzo.h"
#include "support/model/RecordingTargets.h"

#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

using ValueTarget = RecordingValueTarget;
using FakeLayout = RecordingLayout;

class FakeHeader : public IStatusIconHeader
{
public:
    bool hasStatusIcon() const override { return !icons.isEmpty(); }
    void showStatusIcon(int iconNumber) override { icons << iconNumber; }
    QList<int> icons;
};

class TKanzoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The MD5 text becomes the md5=cafe line that opens the request bodies. The password has
        // to be set as well, since Reconnect goes nowhere without one.
        auto account = std::make_unique<TorvixSettings>();
        account->MD5 = QStringLiteral("cafe");
        account->Password = QStringLiteral("secret1");
        kanzo.addAccount(std::move(account));
        dialogHooks().messagePopup = [this](const QString &, const QString &text) {
            shown << text;
        };
    }
    void TearDown() override
    {
        // The popup hook captures this fixture and would outlive it, so it has to go before the
        // fixture does; otherwise the next warning would write to a destroyed list.
        dialogHooks() = DialogHooks();
        SourceWarnings::reset();
    }

    QString body(int index) const { return kanzo.sent.at(index)->postbody.join(QString()); }
    TorvixRequest *answer(int index, int status, const QString &text)
    {
        // Fills the recorded request in place. The controller frees a request once its answer is
        // handled, so an index is good for one answer.
        TorvixRequest *request = kanzo.sent.at(index);
        request->statusCode = status;
        request->requestResultString = text;
        return request;
    }

    RecordingKanzo kanzo;
    QStringList shown;
};

TEST_F(TKanzoTest, WritesAndReadsBuildTheirBodies)
{
    kanzo.setValueForGroup("1/3/7", "5.001", "50", nullptr);
    kanzo.setValueForCID("21.5", 4711, 2, nullptr);
    kanzo.getValueForGroup("12", {}, 0);
    kanzo.getValueForGroup("", {}, 0);
    ASSERT_EQ(kanzo.sent.size(), 3);
    EXPECT_EQ(kanzo.sent[0]->postcom, "/iphone/send");
    EXPECT_EQ(body(0), "md5=cafe\r\ngroup=1/3/7\r\neis=5.001\r\nvalue=50\r\n");
    EXPECT_EQ(kanzo.sent[0]->toDo, 4);
    EXPECT_EQ(body(1), "md5=cafe\r\ncid=4711,type=f,value=21.5\r\n");
    EXPECT_EQ(kanzo.sent[2]->postcom, "/iphone/status");
    EXPECT_EQ(body(2), "md5=cafe\r\nid=12\r\n");
    EXPECT_EQ(kanzo.pendingRequestCount(), 3);
}

TEST_F(TKanzoTest, LineBreaksInValuesAreNeverSent)
{
    // The body is made of lines, so a break inside a value would add a line of its own, here
    // group=0/0/1. Such a call is dropped as a whole, not cut short; inside a batch the bad entry
    // alone is left out and 1/1/1 still goes.
    kanzo.setValueForGroup("1/3/7", "1.001", "1\r\ngroup=0/0/1", nullptr);
    kanzo.getValueForGroup("1/1/1\nid=2", {}, 0);
    kanzo.initMultiSend();
    kanzo.setValueForGroup("1/1/1", "1.001", "1", nullptr);
    kanzo.setValueForGroup("1/1/2\r\n", "1.001", "1", nullptr);
    kanzo.doMultiSend();
    ASSERT_EQ(kanzo.sent.size(), 1);
    EXPECT_EQ(body(0), "md5=cafe\r\ngroup=1/1/1\r\neis=1.001\r\nvalue=1\r\nEND\r\n");
}

TEST_F(TKanzoTest, BatchesCollectIntoOneRequest)
{
    kanzo.initMultiSend();
    for (const char *group : {"1/1/1", "1/1/2", "1/1/3"})
        kanzo.setValueForGroup(group, "1.001", "1", nullptr);
    kanzo.doMultiSend();
    ASSERT_EQ(kanzo.sent.size(), 1);
    EXPECT_EQ(kanzo.sent[0]->postcom, "/iphone/msend");
    EXPECT_EQ(body(0).count("group="), 3);
    EXPECT_TRUE(body(0).endsWith("value=1\r\nEND\r\n"));

    kanzo.initMultiRequest();
    kanzo.doMultiRequest(); // nothing collected: nothing sent
    EXPECT_EQ(kanzo.sent.size(), 1);

    ValueTarget a, b;
    kanzo.initMultiRequest();
    kanzo.getValueForGroup("a", a.reply(), 1);
    kanzo.getValueForGroup("b", b.reply(), 2);
    kanzo.doMultiRequest();
    ASSERT_EQ(kanzo.sent.size(), 2);
    EXPECT_EQ(kanzo.sent[1]->postcom, "/iphone/mstatus");
    EXPECT_EQ(body(1), "md5=cafe\r\nid=a\r\nid=b\r\nid=0\r\n");
    EXPECT_EQ(kanzo.sent[1]->members.size(), 2u);

    // The answer lists b before a, so values have to be matched by id and not by position.
    kanzo.RequestSucces(answer(1, 200, "id: b\nvalue: 0\nid: a\nvalue: 21.5\n"));
    EXPECT_EQ(a.received, QStringList{"a=21.5 #1"});
    EXPECT_EQ(b.received, QStringList{"b=0 #2"});
    // The answered batch is freed once its answer is handled.
    EXPECT_EQ(kanzo.pendingRequestCount(), 1);
    EXPECT_EQ(kanzo.releasedRequestCount(), 0);
}

// A row's node and its cell ask for the same id: the batch asks once, and every asker gets the
// answer, in the order they asked; an id nobody asked for and a gone asker are passed over.
TEST_F(TKanzoTest, BatchAsksEachIdOnceAndAnswersEveryAsker)
{
    ValueTarget node, cell, other;
    auto gone = std::make_unique<ValueTarget>();
    kanzo.initMultiRequest();
    kanzo.getValueForGroup("a", node.reply(), 1);
    kanzo.getValueForGroup("b", other.reply(), 3);
    kanzo.getValueForGroup("a", gone->reply(), 4);
    kanzo.getValueForGroup("a", cell.reply(), 2);
    kanzo.doMultiRequest();
    ASSERT_EQ(kanzo.sent.size(), 1);
    EXPECT_EQ(body(0), "md5=cafe\r\nid=a\r\nid=b\r\nid=0\r\n");
    EXPECT_EQ(kanzo.sent[0]->members.size(), 4u);
    gone.reset();

    // z comes first, so an unknown id must not stop the entries behind it from being handed out.
    kanzo.RequestSucces(answer(0, 200, "id: z\nvalue: 9\nid: a\nvalue: 5\nid: b\nvalue: 6\n"));
    EXPECT_EQ(node.received, QStringList{"a=5 #1"});
    EXPECT_EQ(cell.received, QStringList{"a=5 #2"});
    EXPECT_EQ(other.received, QStringList{"b=6 #3"});

    // The next batch asks for the id again.
    kanzo.initMultiRequest();
    // The record of ids already asked starts empty with each batch; otherwise this one would leave
    // a out and its body would hold no id.
    kanzo.getValueForGroup("a", node.reply(), 1);
    kanzo.doMultiRequest();
    ASSERT_EQ(kanzo.sent.size(), 2);
    EXPECT_EQ(body(1), "md5=cafe\r\nid=a\r\nid=0\r\n");
}

// Whoever paces its batches by the gateway's answers hears once that a batch is done with:
// answered, answered with an error, failed, or never sent; not before.
TEST_F(TKanzoTest, ABatchTellsOnceWhenItIsDoneWith)
{
    enum class End { Answered, ErrorStatus, Failed };
    for (const End end : {End::Answered, End::ErrorStatus, End::Failed}) {
        SCOPED_TRACE(int(end));
        kanzo.sent.clear();
        ValueTarget cell;
        QObject pacer;
        int told = 0;
        kanzo.initMultiRequest();
        kanzo.getValueForGroup("a", cell.reply(), 1);
        // Registered while the batch is open, between initMultiRequest and doMultiRequest. Outside
        // a batch it is answered at once, as the checks below show.
        kanzo.whenBatchSettles({&pacer, [&told] { ++told; }});
        kanzo.doMultiRequest();
        ASSERT_EQ(kanzo.sent.size(), 1);
        EXPECT_EQ(told, 0) << "the batch is on its way";
        TorvixRequest *batch = kanzo.sent[0];
        if (end == End::Failed) {
            batch->ErrorNr = 102;
            kanzo.RequestFailed(batch);
        } else {
            // The 500 carries the same readable value as the 200, so it is the status that keeps
            // it from the cell; the pacer is told in both cases.
            kanzo.RequestSucces(answer(0, end == End::Answered ? 200 : 500, "id: a\nvalue: 5\n"));
        }
        EXPECT_EQ(told, 1);
        EXPECT_EQ(cell.received, end == End::Answered ? QStringList{"a=5 #1"} : QStringList{});
    }

    int told = 0;
    QObject pacer;
    kanzo.initMultiRequest();
    kanzo.whenBatchSettles({&pacer, [&told] { ++told; }});
    kanzo.doMultiRequest();
    EXPECT_EQ(told, 1) << "an empty batch sends nothing and is done with at once";
    kanzo.whenBatchSettles({&pacer, [&told] { ++told; }});
    EXPECT_EQ(told, 2) << "no batch open";

    // One that goes before its batch is answered hears nothing.
    kanzo.sent.clear();
    auto gone = std::make_unique<QObject>();
    kanzo.initMultiRequest();
    ValueTarget cell;
    kanzo.getValueForGroup("a", cell.reply(), 1);
    // gone is the receiver here and is destroyed before the answer, so told stays at 2 although
    // the batch is answered normally.
    kanzo.whenBatchSettles({gone.get(), [&told] { ++told; }});
    kanzo.doMultiRequest();
    gone.reset();
    kanzo.RequestSucces(answer(0, 200, "id: a\nvalue: 5\n"));
    EXPECT_EQ(told, 2);
}

TEST_F(TKanzoTest, SingleReadDeliversToItsTargetOnlyOnSuccess)
{
    ValueTarget target;
    kanzo.getValueForGroup("1/2/3", target.reply(), 7);
    kanzo.getValueForGroup("1/2/3", target.reply(), 8);
    kanzo.RequestSucces(answer(0, 200, "statusgroup:1/2/3\nvalue: 22\n"));
    EXPECT_EQ(target.received, QStringList{"1/2/3=22 #7"});
    // A status outside 200 to 299 is a failure: no value, a warning instead.
    kanzo.RequestSucces(answer(1, 500, "statusgroup:1/2/3\nvalue: 99\n"));
    EXPECT_EQ(target.received.size(), 1);
    EXPECT_EQ(kanzo.pendingRequestCount(), 0);
    EXPECT_EQ(kanzo.releasedRequestCount(), 0);
    // An event for a request never known is ignored.
    TorvixRequest stranger;
    // stranger lives on the stack: were it taken for one of the controller's own requests and
    // freed, that would delete a stack object.
    kanzo.RequestSucces(&stranger);
    kanzo.RequestFailed(&stranger);
}

// Every kind of value read answers its own asker alone, once: two askers answered in reverse
// order each get their own value, and one gone before its answer gets nothing and leaves
// nothing pending.
TEST_F(TKanzoTest, EachValueReadAnswersOnlyItsOwnAsker)
{
    // One way to ask for a value, with the answer text and the result the asker must see. The
    // energy calls take no tag, so their results end in #0.
    struct Case
    {
        const char *kind;
        std::function<void(TKanzo &, IKanzo::ValueReply, int tag)> ask;
        QString answer;   // %1: the value
        QString received; // what the asker gets; %1 the value, %2 its tag
    } cases[] = {
        {"single read",
         [](TKanzo &k, IKanzo::ValueReply r, int tag) { k.getValueForGroup("1/2/3", r, tag); },
         "statusgroup:1/2/3\nvalue: %1\n", "1/2/3=%1 #%2"},
        {"batched read",
         [](TKanzo &k, IKanzo::ValueReply r, int tag) {
             k.initMultiRequest();
             k.getValueForGroup("a", r, tag);
             k.doMultiRequest();
         },
         "id: a\nvalue: %1\n", "a=%1 #%2"},
        {"energy element", [](TKanzo &k, IKanzo::ValueReply r, int) { k.getSEMjson(r, 77); },
         "{\"v\":%1}", "77={\"v\":%1} #0"},
        {"energy command",
         [](TKanzo &k, IKanzo::ValueReply r, int) { k.execOnSEM(r, 77, "set=on"); }, "{\"v\":%1}",
         "77={\"v\":%1} #0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        kanzo.sent.clear();
        ValueTarget first, second;
        auto gone = std::make_unique<ValueTarget>();
        c.ask(kanzo, first.reply(), 1);
        c.ask(kanzo, gone->reply(), 3);
        c.ask(kanzo, second.reply(), 2);
        ASSERT_EQ(kanzo.sent.size(), 3);
        gone.reset();
        // Answered as 2, 1, 0 with values equal to the tags, so a value handed to the wrong asker
        // shows as, say, "1/2/3=2 #1". The 9 belongs to the destroyed asker and may turn up
        // nowhere.
        kanzo.RequestSucces(answer(2, 200, c.answer.arg(2)));
        kanzo.RequestSucces(answer(1, 200, c.answer.arg(9)));
        kanzo.RequestSucces(answer(0, 200, c.answer.arg(1)));
        EXPECT_EQ(first.received,
                  QStringList{c.received.arg(QStringLiteral("1"), QStringLiteral("1"))});
        EXPECT_EQ(second.received,
                  QStringList{c.received.arg(QStringLiteral("2"), QStringLiteral("2"))});
        EXPECT_EQ(kanzo.pendingRequestCount(), 0);
        EXPECT_EQ(kanzo.releasedRequestCount(), 0);
    }
}

TEST_F(TKanzoTest, SnapshotPicturesAndFailuresReachTheirAsker)
{
    QObject asker;
    QStringList received;
    const auto picture = [&](int snapid) -> IKanzo::PictureReply {
        return {&asker, [&received, snapid](std::optional<QByteArray> data) {
                    received << (data ? QStringLiteral("%1: %2").arg(snapid).arg(
                                            QString::fromLatin1(*data))
                                      : QStringLiteral("%1 failed").arg(snapid));
                }};
    };
    kanzo.getSnapShot(12, 3, picture(12));
    kanzo.getSnapShot(13, 0, picture(13));
    kanzo.getSnapShot(14, 0, picture(14));
    // Picture bytes are taken from requestData, not from the text that answer() fills in, so the
    // request is completed by hand.
    kanzo.sent[0]->statusCode = 200;
    kanzo.sent[0]->requestData = "png";
    kanzo.RequestSucces(kanzo.sent[0]);
    // A 404 arrives as a finished request and error 103 as a failed one; both must reach the asker
    // as an empty answer.
    kanzo.RequestSucces(answer(1, 404, QString()));
    kanzo.sent[2]->ErrorNr = 103;
    kanzo.RequestFailed(kanzo.sent[2]);
    EXPECT_EQ(received, QStringList({"12: png", "13 failed", "14 failed"}));
    EXPECT_TRUE(shown.isEmpty()) << "a snapshot raises no warning";
}

TEST_F(TKanzoTest, DetachedTargetsGetNothing)
{
    ValueTarget target;
    kanzo.getValueForGroup("1/2/3", target.reply(), 0);
    kanzo.initMultiRequest();
    kanzo.getValueForGroup("1/2/3", target.reply(), 1);
    // Called between collecting and sending: the single read is already out, the batched one still
    // waits. The batch is sent all the same, as request 1, and its answer finds no one.
    kanzo.RemoveAllSenders(&target);
    kanzo.doMultiRequest();
    EXPECT_FALSE(kanzo.sent[0]->doReturn);
    kanzo.RequestSucces(answer(0, 200, "statusgroup:1/2/3\nvalue: 22\n"));
    kanzo.RequestSucces(answer(1, 200, "id: 1/2/3\nvalue: 22\n"));
    EXPECT_TRUE(target.received.isEmpty());
}

TEST_F(TKanzoTest, FailuresBecomeWarningsOnceAndAgainAfterReset)
{
    for (int i = 0; i < 3; ++i)
        kanzo.getValueForGroup("x", {}, 0);
    const auto fail = [&](int index, int errorNr, int status) {
        TorvixRequest *request = kanzo.sent.at(index);
        request->ErrorNr = errorNr;
        request->statusCode = status;
        kanzo.RequestFailed(request);
    };
    // The same error twice gives one warning. After ResetWarnings, status 401 under error 110
    // picks the credentials text, not the connection one.
    fail(0, 101, 0);
    fail(1, 101, 0);
    EXPECT_EQ(shown, QStringList{"Could not succesfully connect to the device."});
    kanzo.ResetWarnings();
    fail(2, 110, 401);
    EXPECT_EQ(shown.last(), "Username, password or shared key are not valid.");
}

// The warning that the gateway is out of reach closes by itself once it answers again (a
// connection or a reply); the next outage warns again.
TEST_F(TKanzoTest, TheUnreachableWarningClosesOnceTheGatewayAnswers)
{
    QList<int> closed;
    int nextId = 7;
    dialogHooks().lapsingMessagePopup = [&](const QString &, const QString &text) {
        shown << text;
        // The returned number is how the controller names the message when it closes it: the first
        // outage gets 7, the second 8.
        return nextId++;
    };
    dialogHooks().closeMessage = [&](int id) { closed << id; };
    kanzo.ConnectionFailed(0, 0, {});
    kanzo.ConnectionFailed(101, 0, {});
    EXPECT_EQ(shown, QStringList{"Could not succesfully connect to the device."});
    kanzo.ConnectionSucces(200, {});
    EXPECT_EQ(closed, QList<int>{7});
    kanzo.ConnectionSucces(200, {});
    EXPECT_EQ(closed, QList<int>{7}) << "nothing more to close";

    kanzo.ConnectionFailed(0, 0, {});
    ASSERT_EQ(shown.size(), 2);
    kanzo.getValueForGroup("1/2/3", {}, 0);
    kanzo.RequestSucces(answer(0, 200, "statusgroup:1/2/3\nvalue: 22\n"));
    EXPECT_EQ(closed, (QList<int>{7, 8}));
}

// While a demo runs the configured account's failures reach nobody; after it they do.
TEST_F(TKanzoTest, TheAccountsWarningsStaySilentWhileADemoRuns)
{
    kanzo.startDemo(1);
    kanzo.ConnectionFailed(0, 0, {});
    kanzo.WarningNR(10, false);
    EXPECT_TRUE(shown.isEmpty());
    // The flag stays down because a warning marked as shown while it was suppressed would be
    // missing after the demo.
    EXPECT_FALSE(kanzo.warningFlags().OtherWarning) << "nothing was shown";
    kanzo.endDemo();
    kanzo.ConnectionFailed(0, 0, {});
    EXPECT_EQ(shown, QStringList{"Could not succesfully connect to the device."});
}

// A chart series the gateway lacks says so once per series and connection, however often its
// page asks, and not over an alert; it takes no numbered warning's turn.
TEST_F(TKanzoTest, AMissingChartSeriesWarnsOncePerConnection)
{
    QObject chart;
    const auto lacking = [&](int sid) {
        kanzo.getStatistics(sid, {&chart, [](std::optional<QString>) {}});
        kanzo.RequestSucces(answer(int(kanzo.sent.size()) - 1, 404, QString()));
    };
    // An alert that opened the chart's page is not covered by it.
    FakeLayout layout;
    layout.alertUp = true;
    showLayout(kanzo, layout);
    // Held back under the alert, the warning must not count as given: series 7 still warns below,
    // once for two calls.
    lacking(7);
    EXPECT_TRUE(shown.isEmpty());
    layout.alertUp = false;
    lacking(7);
    lacking(7);
    EXPECT_EQ(shown, QStringList{"Your orvix has no data for this chart."});
    // The memory is kept by series, so 8 warns on its own; the new connection then clears it and 7
    // warns a second time.
    lacking(8);
    EXPECT_EQ(shown.size(), 2);
    kanzo.ConnectionSucces(200, {});
    lacking(7);
    EXPECT_EQ(shown.size(), 3);
    kanzo.ConnectionFailed(0, 0, {});
    EXPECT_EQ(shown.last(), "Could not succesfully connect to the device.");
}

TEST_F(TKanzoTest, WarningsAreMutedRightAfterActivation)
{
    kanzo.setActive(true);
    kanzo.WarningNR(2, true);
    EXPECT_TRUE(shown.isEmpty());
    // The muting ends by itself after a while, so the test waits for it in real time. Number 2 was
    // swallowed before and still shows now.
    EXPECT_TRUE(waitUntil([&] { return !kanzo.warningsMutedAfterActivation(); }));
    kanzo.WarningNR(2, false);
    EXPECT_EQ(shown.size(), 1);
    kanzo.setActive(false);
}

TEST_F(TKanzoTest, TwinFailuresReportOnceWithTheAnsweredStatus)
{
    kanzo.getValueForGroup("x", {}, 0);
    kanzo.getValueForGroup("y", {}, 0);
    TorvixRequest *local = kanzo.sent[0];
    TorvixRequest *remote = kanzo.sent[1];
    local->toDo = remote->toDo = 3;
    // The two requests are linked as a pair and point at each other. The first failure stays
    // silent because its twin may still succeed; the second settles it.
    local->relatedRequest = remote;
    remote->relatedRequest = local;

    local->ErrorNr = 110;
    local->statusCode = 401;
    kanzo.RequestFailed(local);
    EXPECT_TRUE(shown.isEmpty());
    // 101 alone would give the connection warning, but the twin's 401 is an answer from the
    // gateway and decides the text.
    remote->ErrorNr = 101;
    kanzo.RequestFailed(remote);
    EXPECT_EQ(shown, QStringList{"Username, password or shared key are not valid."});
}

TEST_F(TKanzoTest, StatusIconFollowsTheStateAndTheHeader)
{
    FakeHeader header;
    kanzo.setStatusIconHeader(&header); // state -1: no icon yet
    EXPECT_TRUE(header.icons.isEmpty());
    kanzo.setConnectionStatus(ConnectionState::Connecting);
    kanzo.setConnectionStatus(ConnectionState::Failed);
    kanzo.setConnectionStatus(ConnectionState::Connected);
    EXPECT_EQ(header.icons, (QList<int>{415, 411, 419}));

    FakeHeader second;
    kanzo.setStatusIconHeader(&second); // connected: shows at once
    EXPECT_EQ(second.icons, QList<int>{419});
    kanzo.startDemo(1);
    kanzo.setConnectionStatus(ConnectionState::Failed);
    EXPECT_EQ(second.icons.last(), 419);
    // The headers are locals and the controller is a member of the fixture, so it would otherwise
    // keep a pointer to a destroyed header.
    kanzo.setStatusIconHeader(nullptr);
}

TEST_F(TKanzoTest, AccountWithoutPasswordNeverConnects)
{
    FakeHeader header;
    kanzo.setStatusIconHeader(&header);
    // The host is filled in, so it is not a missing address that keeps Reconnect from connecting.
    kanzo.account(0)->LocalHost = QStringLiteral("127.0.0.1");
    kanzo.account(0)->Password.clear();
    kanzo.Reconnect();
    EXPECT_EQ(kanzo.connectionStatus(), ConnectionState::NotConnected);
    EXPECT_FALSE(kanzo.isConnecting());
    EXPECT_EQ(header.icons, QList<int>{415});
    kanzo.setStatusIconHeader(nullptr);
}

TEST_F(TKanzoTest, StatusTextReachesTheLayoutOnlyOutsideDemo)
{
    FakeLayout layout;
    showLayout(kanzo, layout);
    // Two entrances, one open at a time: texts 1 and 4 pass, 2 comes in as demo data with no demo
    // running and 3 as real data during one.
    kanzo.ProcessStatusData("S 1 I 1\n");
    kanzo.ProcessStatusDataDemo("S 2 I 1\n");
    kanzo.startDemo(2);
    kanzo.ProcessStatusData("S 3 I 1\n");
    kanzo.ProcessStatusDataDemo("S 4 I 1\n");
    EXPECT_EQ(layout.statusTexts, (QStringList{"S 1 I 1\n", "S 4 I 1\n"}));
}

TEST(ConnectionStateTest, FailureWarningTable)
{
    struct Case
    {
        int errorNr, status, warning;
    };
    // Both numbers count: 111 gives 11 for status 101 and 12 for 104 as well as 98, while 429
    // gives 22 under 101, 110 and 111 alike. 0 means no warning, as for error 111 with status 108
    // or error 110 with status 500.
    const Case cases[] = {
        {111, 101, 11}, {111, 104, 12}, {111, 98, 12},  {111, 105, 15}, {111, 106, 14},
        {111, 107, 21}, {111, 429, 22}, {111, 108, 0},  {110, 429, 22}, {110, 500, 0},
        {0, 0, 2},      {101, 0, 2},    {101, 429, 22},
    };
    for (const Case &c : cases)
        EXPECT_EQ(connectionFailureWarning(c.errorNr, c.status), c.warning)
            << c.errorNr << " " << c.status;
    EXPECT_EQ(connectionStatusWarning(202), 3);
    EXPECT_EQ(connectionStatusWarning(200), 0);
}

TEST(ConnectionStateTest, CertificateFailureActions)
{
    // The age of the fingerprint decides: 5000 after the fetch nothing happens, at 300000 the
    // validation code is asked for, at 1200000 a new fetch is due. A first argument of -1 turns
    // the question at 300000 off, and a fetch time of 0 leads to a fetch.
    const qint64 fetched = 1000000;
    EXPECT_EQ(certificateFailureAction(5, fetched, fetched + 5000),
              CertificateFailureAction::Nothing);
    EXPECT_EQ(certificateFailureAction(5, fetched, fetched + 300000),
              CertificateFailureAction::AskValidationCode);
    EXPECT_EQ(certificateFailureAction(-1, fetched, fetched + 300000),
              CertificateFailureAction::Nothing);
    EXPECT_EQ(certificateFailureAction(5, fetched, fetched + 1200000),
              CertificateFailureAction::FetchFingerprint);
    EXPECT_EQ(certificateFailureAction(5, 0, fetched), CertificateFailureAction::FetchFingerprint);
}

} // namespace

TEST_F(TKanzoTest, ARequestReportedFailedOnceMoreIsHandledAgainThenFreed)
{
    QList<int> results;
    // scope is declared after results, so it is destroyed first and the connection ends before the
    // list it writes to is gone.
    const QObject scope;
    QObject::connect(&kanzo.accounts(), &AccountRequests::accountChecked, &scope,
                     [&](int status, int, const QString &) { results << status; });
    ASSERT_TRUE(
        kanzo.accounts().checkAccountSettings("u", "p", "k", "127.0.0.1:1", false, nullptr, 5));
    TorvixRequest *request = kanzo.sent[0];
    request->statusCode = 88;
    // With reportFollows set the failure is reported, but the request is kept as released instead
    // of freed, since the same object comes back with the second report.
    request->reportFollows = true; // a rejected gateway certificate
    kanzo.RequestFailed(request);
    EXPECT_EQ(kanzo.releasedRequestCount(), 1);
    // Cleared before the second report, so that this one is the last: the request is then freed
    // and the released count returns to 0.
    request->reportFollows = false;
    request->ErrorNr = 101;
    request->statusCode = 0;
    kanzo.RequestFailed(request);
    EXPECT_EQ(results, (QList<int>{88, 0}));
    EXPECT_EQ(kanzo.releasedRequestCount(), 0);
}
