/*
 * Feeds canned replies to a controller that sends nothing and checks what the askers hear. A test
 * calls a method of features(), takes the recorded request from kanzo.sent and ends it with
 * RequestSucces or RequestFailed. The answer builders turn each callback into one line of text in
 * events, so a single list comparison shows what arrived, how often and in which order. The
 * pending count at the end of a test shows that no request was left open.
 */
#include "core/AlertLogItem.h"
#include "core/SceneListItem.h"
#include "core/SchedulerListItem.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "support/RecordingKanzo.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Commands are known by their component key, the other items by their id.
QStringList ids(const SceneItems &items)
{
    QStringList out;
    // A key wins over an id: a command with cid "a" gives "a", while a scene without a cid and
    // with id 12 gives "12".
    for (const SceneItemPtr &item : items)
        out << (item->cid.isEmpty() ? QString::number(item->id) : item->cid);
    return out;
}

class KanzoListRepliesTest : public ::testing::Test
{
protected:
    // The account must be there before a test asks for anything: without one the list calls fail
    // at once and record no request to answer.
    void SetUp() override
    {
        auto account = std::make_unique<TorvixSettings>();
        account->MD5 = QStringLiteral("cafe");
        kanzo.addAccount(std::move(account));
    }

    // Each answer as a line in events, for the asker it is bound to.
    FeatureRequests::ScenesAnswer scenes(QObject *asker = nullptr)
    {
        // A null asker falls back to self, so only the tests about separate or vanished askers
        // pass their own. The flag prints as 1 or 0.
        return {asker ? asker : &self, [this](SceneItems l, bool canadd) {
                    events << QStringLiteral("scenes %1 %2").arg(ids(l).join(',')).arg(canadd);
                }};
    }
    FeatureRequests::SceneAnswer scene()
    {
        // Keeps only the sizes of the two lists, so a test sees how the components were divided
        // but not which one went where.
        return {
            &self, [this](int sceneid, SceneItems l, SceneItems l2) {
                events
                    << QStringLiteral("scene %1 %2 %3").arg(sceneid).arg(l.size()).arg(l2.size());
            }};
    }
    FeatureRequests::SceneAddedAnswer added()
    {
        return {&self, [this](int status, const QString &text) {
                    events << QStringLiteral("added %1 %2").arg(status).arg(text);
                }};
    }
    FeatureRequests::ItemsAnswer items(const QString &what, QObject *asker = nullptr)
    {
        return {asker ? asker : &self, [this, what](SceneItems l) {
                    events << what + QLatin1Char(' ') + ids(l).join(',');
                }};
    }
    FeatureRequests::SchedulesAnswer schedules()
    {
        // An empty list has no l[0] to read, so -2 is printed for both times instead.
        return {&self, [this](FeatureRequests::Schedules l) {
                    events << QStringLiteral("schedules %1 %2 %3")
                                  .arg(l.size())
                                  .arg(l.empty() ? -2 : l[0]->sunrisetime)
                                  .arg(l.empty() ? -2 : l[0]->sunsettime);
                }};
    }
    FeatureRequests::AlertLogAnswer alerts()
    {
        // Shows the first message only; an empty list leaves "alerts " with nothing after the
        // space.
        return {&self, [this](std::vector<AlertLogItem> l) {
                    events << QStringLiteral("alerts %1").arg(l.empty() ? QString() : l[0].Message);
                }};
    }
    FeatureRequests::SimulationAnswer simulation()
    {
        // Both flags print as 1 or 0. An empty list leaves two spaces in a row, as in "simu 0  0
        // 0".
        return {&self, [this](bool a, SceneItems l, bool ro, int s) {
                    events << QStringLiteral("simu %1 %2 %3 %4")
                                  .arg(a)
                                  .arg(ids(l).join(','))
                                  .arg(ro)
                                  .arg(s);
                }};
    }

    // Told as "failed <what>".
    FeatureRequests::Failure failure(const QString &what)
    {
        // what is captured by value because the failure may be told long after the caller's string
        // is gone.
        return {&self, [this, what] { events << QStringLiteral("failed ") + what; }};
    }

    void reply(TorvixRequest *request, const QString &text)
    {
        // The status must be set before the request is handed over: RequestSucces also takes
        // replies with an error status, and those count as failures.
        request->statusCode = 200;
        request->requestResultString = text;
        kanzo.RequestSucces(request);
    }
    // Sends a request and answers it with text.
    void answer(const std::function<void()> &send, const QString &text)
    {
        // send must record a request of its own, or last() would pick up an earlier one and answer
        // that again.
        send();
        reply(kanzo.sent.last(), text);
    }

    // Members are destroyed in reverse order, so events and the asker are gone before the
    // controller is.
    RecordingKanzo kanzo;
    QObject self; // the asker of the answers above
    QStringList events;
};

// Holds keys and no ids, so ids() turns it into "a,b".
const QString commandsXml = QStringLiteral(
    "<COMMANDS><COMMAND><CID>a</CID></COMMAND><COMMAND><CID>b</CID></COMMAND></COMMANDS>");

TEST_F(KanzoListRepliesTest, EachListReplyReachesItsAsker)
{
    // The empty allownewscenes element arrives as the flag 1 behind the ids, and is also kept in
    // listReplyState(), which is checked at the end.
    answer([&] { kanzo.features().getScenes(scenes()); },
           "<scenes><allownewscenes/><scene><id>3</id></scene><scene><id>12</id></scene></scenes>");
    // One component is enabled and one is not, and each list gets one of them: "scene 7 1 1".
    answer([&] { kanzo.features().getScene(7, scene()); },
           "<scenedetail><id>7</id><component><id>1</id><enabled>1</enabled></component>"
           "<component><id>2</id><enabled>0</enabled></component></scenedetail>");
    // The new scene's id, 31, comes back as the status and its name as the text.
    answer([&] { kanzo.features().addScene(added()); },
           "<scenedetail><newscene><id>31</id><name>Movie</name></newscene></scenedetail>");
    answer([&] { kanzo.features().getCommands(items("commands")); }, commandsXml);
    answer([&] { kanzo.features().getScheduleParts(items("parts")); },
           "<scheduleactions><action><id>40</id></action></scheduleactions>");
    answer([&] { kanzo.features().getAlertLog(alerts(), 0); },
           "<alertlog><alert><message>Smoke</message></alert></alertlog>");
    // Read as active 1, scene 4, read-only 1 and status 2.
    answer([&] { kanzo.features().getSimulation(simulation()); },
           "<simulation><readonly/><status>2</status><ids><id>4</id></ids></simulation>");
    // This text is not XML, yet it is answered: with false flags, no scenes and status 0. A broken
    // document, in contrast, gives no answer.
    answer([&] { kanzo.features().getSimulation(simulation()); }, "NO ACCESS");
    EXPECT_EQ(events, (QStringList{"scenes 3,12 1", "scene 7 1 1", "added 31 Movie", "commands a,b",
                                   "parts 40", "alerts Smoke", "simu 1 4 1 2", "simu 0  0 0"}));
    EXPECT_TRUE(kanzo.features().listReplyState().allownewscenes);
    EXPECT_EQ(kanzo.pendingRequestCount(), 0);
}

// Both requests are of one kind and open together, so an answer kept per kind rather than per
// request would reach the wrong asker.
TEST_F(KanzoListRepliesTest, TwoAskersOfOneKindEachGetOnlyTheirOwnAnswer)
{
    QObject first, second;
    kanzo.features().getCommands(items("first", &first));
    kanzo.features().getCommands(items("second", &second));
    // Taken by position, since last() would only reach the second request.
    TorvixRequest *firstRequest = kanzo.sent.at(0);
    TorvixRequest *secondRequest = kanzo.sent.at(1);
    // Answered in the other order: each answer still finds the one who asked for it.
    reply(secondRequest, "<COMMANDS><COMMAND><CID>c</CID></COMMAND></COMMANDS>");
    reply(firstRequest, commandsXml);
    EXPECT_EQ(events, (QStringList{"second c", "first a,b"}));
}

TEST_F(KanzoListRepliesTest, AnAskerGoneBeforeTheAnswerGetsNothing)
{
    auto gone = std::make_unique<QObject>();
    kanzo.features().getScenes(scenes(gone.get()));
    kanzo.features().getCommands(items("commands", gone.get()));
    // The asker goes after both requests were made and before either is answered. The callbacks
    // write to the fixture's events, which still exists, so a line would appear there if one were
    // called.
    gone.reset();
    reply(kanzo.sent.at(0), "<scenes><allownewscenes/><scene><id>3</id></scene></scenes>");
    reply(kanzo.sent.at(1), commandsXml);
    EXPECT_TRUE(events.isEmpty()) << events.join('|').toStdString();
    // What the reply says of the gateway is still taken.
    EXPECT_TRUE(kanzo.features().listReplyState().allownewscenes);
    // A dropped answer must still close its request.
    EXPECT_EQ(kanzo.pendingRequestCount(), 0);
}

TEST_F(KanzoListRepliesTest, SunTimesCarryOverToTheNextScheduleReply)
{
    answer([&] { kanzo.features().getSchedulers(schedules()); },
           "<schedules><sunrisetime>742</sunrisetime><sunsettime>1623</sunsettime>"
           "<schedule><nr>5</nr></schedule></schedules>");
    // This reply has neither times nor a schedule, yet its answer holds one item, carrying the 742
    // and 1623 of the reply before.
    answer([&] { kanzo.features().getSchedulers(schedules()); }, "<schedules/>");
    EXPECT_EQ(events, (QStringList{"schedules 1 742 1623", "schedules 1 742 1623"}));
    EXPECT_EQ(kanzo.features().listReplyState().sunrisetime, 742);
    EXPECT_EQ(kanzo.features().listReplyState().sunsettime, 1623);
}

TEST_F(KanzoListRepliesTest, MalformedListRepliesAnswerNothing)
{
    // No failure callback is passed here, so the right outcome is silence; the next test passes
    // them.
    const std::function<void()> requests[] = {
        [&] { kanzo.features().getScenes(scenes()); },
        [&] { kanzo.features().getScene(1, scene()); },
        [&] { kanzo.features().addScene(added()); },
        [&] { kanzo.features().getCommands(items("commands")); },
        [&] { kanzo.features().getSchedulers(schedules()); },
        [&] { kanzo.features().getScheduleParts(items("parts")); },
        [&] { kanzo.features().getAlertLog(alerts(), 0); },
        [&] { kanzo.features().getSimulation(simulation()); },
    };
    // The id element is closed by the wrong tag, so the text does not parse. That must neither
    // throw out of RequestSucces nor leave the request pending.
    for (const auto &send : requests)
        EXPECT_NO_THROW(answer(send, "<scenes><scene><id>3</scene>"));
    EXPECT_TRUE(events.isEmpty()) << events.join('|').toStdString();
    EXPECT_EQ(kanzo.pendingRequestCount(), 0);
}

// Each list whose asker waits for it is told when it will not come: a reply that does not
// parse, an error status, a failed request (no connection, no answer in time), or no account
// to ask with.
TEST_F(KanzoListRepliesTest, ListsThatWillNotComeAreToldToTheirAsker)
{
    // The name is both the trace label and the word expected after "failed ", so it must match the
    // one given to failure().
    const std::pair<const char *, std::function<void()>> requests[] = {
        {"scenes", [&] { kanzo.features().getScenes(scenes(), failure("scenes")); }},
        {"scene", [&] { kanzo.features().getScene(1, scene(), failure("scene")); }},
        {"commands", [&] { kanzo.features().getCommands(items("commands"), failure("commands")); }},
        {"schedules", [&] { kanzo.features().getSchedulers(schedules(), failure("schedules")); }},
        {"parts", [&] { kanzo.features().getScheduleParts(items("parts"), failure("parts")); }},
        {"alerts", [&] { kanzo.features().getAlertLog(alerts(), 0, failure("alerts")); }},
    };
    // Each ending finishes the request it is given, the one send() has just recorded.
    const std::pair<const char *, std::function<void(TorvixRequest *)>> endings[] = {
        {"a garbled reply", [&](TorvixRequest *r) { reply(r, "<scenes><scene><id>3</scene>"); }},
        {"an error status",
         [&](TorvixRequest *r) {
             // An error status still comes in through RequestSucces; only the status tells it from
             // a good reply.
             r->statusCode = 500;
             kanzo.RequestSucces(r);
         }},
        {"no answer in time",
         [&](TorvixRequest *r) {
             r->ErrorNr = 102;
             kanzo.RequestFailed(r);
         }},
    };
    // Six requests with three endings each make 18 rounds.
    for (const auto &[what, send] : requests) {
        for (const auto &[ending, end] : endings) {
            SCOPED_TRACE(std::string(what) + ", " + ending);
            // Cleared in each round, so the comparison also fails when an asker is told twice or
            // gets an answer besides the failure.
            events.clear();
            send();
            end(kanzo.sent.last());
            EXPECT_EQ(events, QStringList{QStringLiteral("failed ") + QLatin1String(what)});
        }
    }
    EXPECT_EQ(kanzo.pendingRequestCount(), 0);

    // A scene the gateway does not know is no scene.
    events.clear();
    // The reply is well formed and has status 200; the id 0 in place of 7 is what makes it a
    // failure.
    answer([&] { kanzo.features().getScene(7, scene(), failure("scene")); },
           "<scenedetail><id>0</id></scenedetail>");
    EXPECT_EQ(events, QStringList{"failed scene"});

    // Without an account nothing is asked: told at once.
    RecordingKanzo accountless;
    events.clear();
    accountless.features().getSchedulers(schedules(), failure("schedules"));
    accountless.features().getAlertLog(alerts(), 0, failure("alerts"));
    // Nothing was recorded that could be answered later, so both failures must have been told
    // within the calls themselves.
    EXPECT_TRUE(accountless.sent.isEmpty());
    EXPECT_EQ(events, (QStringList{"failed schedules", "failed alerts"}));
}

} // namespace
