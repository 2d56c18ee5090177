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

QStringList ids(const SceneItems &items)
{
    QStringList out;
    for (const SceneItemPtr &item : items)
        out << QString::number(item->id);
    return out;
}

class KanzoListRepliesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto account = std::make_unique<TorvixSettings>();
        account->MD5 = QStringLiteral("cafe");
        kanzo.addAccount(std::move(account));
        kanzo.onScenesListLoaded = [this](SceneItems l, bool canadd) {
            events << QStringLiteral("scenes %1 %2").arg(ids(l).join(',')).arg(canadd);
        };
        kanzo.onSceneAdded = [this](int status, const QString &text) {
            events << QStringLiteral("added %1 %2").arg(status).arg(text);
        };
        kanzo.onSceneItemsLoaded = [this](int sceneid, SceneItems l, SceneItems l2) {
            events << QStringLiteral("scene %1 %2 %3").arg(sceneid).arg(l.size()).arg(l2.size());
        };
        kanzo.onCommandsLoaded = [this](SceneItems l) {
            events << QStringLiteral("commands %1").arg(l.size());
        };
        kanzo.onPartsItemsLoaded = [this](SceneItems l) {
            events << QStringLiteral("parts %1").arg(ids(l).join(','));
        };
        kanzo.onSchedulersLoaded = [this](TKanzo::Schedules l) {
            events << QStringLiteral("schedules %1 %2 %3")
                          .arg(l.size())
                          .arg(l.empty() ? -2 : l[0]->sunrisetime)
                          .arg(l.empty() ? -2 : l[0]->sunsettime);
        };
        kanzo.onAlertsLoaded = [this](std::vector<AlertLogItem> l) {
            events << QStringLiteral("alerts %1").arg(l.empty() ? QString() : l[0].Message);
        };
        kanzo.onSimuItemsLoaded = [this](bool a, SceneItems l, bool ro, int s) {
            events
                << QStringLiteral("simu %1 %2 %3 %4").arg(a).arg(ids(l).join(',')).arg(ro).arg(s);
        };
    }

    // Sends a request and answers it with text.
    void answer(const std::function<void()> &send, const QString &text)
    {
        send();
        TorvixRequest *request = kanzo.sent.last();
        request->statusCode = 200;
        request->requestResultString = text;
        kanzo.RequestSucces(request);
    }

    RecordingKanzo kanzo;
    QStringList events;
};

TEST_F(KanzoListRepliesTest, EachListReplyRaisesItsEvent)
{
    answer([&] { kanzo.getScenes(nullptr); },
           "<scenes><allownewscenes/><scene><id>3</id></scene><scene><id>12</id></scene></scenes>");
    answer([&] { kanzo.getScene(7, nullptr); },
           "<scenedetail><id>7</id><component><id>1</id><enabled>1</enabled></component>"
           "<component><id>2</id><enabled>0</enabled></component></scenedetail>");
    answer([&] { kanzo.addScene(nullptr); },
           "<scenedetail><newscene><id>31</id><name>Movie</name></newscene></scenedetail>");
    answer([&] { kanzo.getCommands(nullptr); },
           "<COMMANDS><COMMAND><CID>a</CID></COMMAND><COMMAND><CID>b</CID></COMMAND></COMMANDS>");
    answer([&] { kanzo.getScheduleParts(nullptr); },
           "<scheduleactions><action><id>40</id></action></scheduleactions>");
    answer([&] { kanzo.getAlertLog(nullptr, 0); },
           "<alertlog><alert><message>Smoke</message></alert></alertlog>");
    answer([&] { kanzo.getSimulation(nullptr); },
           "<simulation><readonly/><status>2</status><ids><id>4</id></ids></simulation>");
    answer([&] { kanzo.getSimulation(nullptr); }, "NO ACCESS");
    EXPECT_EQ(events, (QStringList{"scenes 3,12 1", "scene 7 1 1", "added 31 Movie", "commands 2",
                                   "parts 40", "alerts Smoke", "simu 1 4 1 2", "simu 0  0 0"}));
    EXPECT_TRUE(kanzo.listReplyState().allownewscenes);
    EXPECT_EQ(kanzo.pendingRequestCount(), 0);
}

TEST_F(KanzoListRepliesTest, SunTimesCarryOverToTheNextScheduleReply)
{
    answer([&] { kanzo.getSchedulers(nullptr); },
           "<schedules><sunrisetime>742</sunrisetime><sunsettime>1623</sunsettime>"
           "<schedule><nr>5</nr></schedule></schedules>");
    answer([&] { kanzo.getSchedulers(nullptr); }, "<schedules/>");
    EXPECT_EQ(events, (QStringList{"schedules 1 742 1623", "schedules 1 742 1623"}));
    EXPECT_EQ(kanzo.listReplyState().sunrisetime, 742);
    EXPECT_EQ(kanzo.listReplyState().sunsettime, 1623);
}

TEST_F(KanzoListRepliesTest, MalformedListRepliesRaiseNothing)
{
    const std::function<void()> requests[] = {
        [&] { kanzo.getScenes(nullptr); },      [&] { kanzo.getScene(1, nullptr); },
        [&] { kanzo.addScene(nullptr); },       [&] { kanzo.getCommands(nullptr); },
        [&] { kanzo.getSchedulers(nullptr); },  [&] { kanzo.getScheduleParts(nullptr); },
        [&] { kanzo.getAlertLog(nullptr, 0); }, [&] { kanzo.getSimulation(nullptr); },
    };
    for (const auto &send : requests)
        EXPECT_NO_THROW(answer(send, "<scenes><scene><id>3</scene>"));
    EXPECT_TRUE(events.isEmpty()) << events.join('|').toStdString();
    EXPECT_EQ(kanzo.pendingRequestCount(), 0);
}

} // namespace
