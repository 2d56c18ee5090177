/*
 * Checks the requests the controller builds, which are recorded in kanzo.sent instead of going
 * out. One table compares path, versions, kind, body and flags for a long row of calls; the other
 * tests cover calls that must stay silent, such as those with spliced line breaks, for an older
 * gateway or in demo mode, and the requests that follow an answered warning. The tests change the
 * global GatewayVersion and dialogHooks(), which the fixture puts back after each test.
 */
#include "core/DeviceIdentity.h"
#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/TorvixConThread.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "gateway/KanzoRequestsFixture.h"
#include "gateway/TKanzo.h"
#include "model/ThemeChoice.h"
#include "support/TestFolders.h"
#include "support/gateway/RecordingKanzo.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class KanzoRequestsTest : public KanzoRequestsFixture
{
};

// One call and the request expected from it. The cases are filled in by position, so swapping two
// fields of the same type, such as version and subVersion, would still compile and quietly compare
// the wrong values.
struct BuilderCase
{
    const char *name;
    // Takes the controller as a parameter, so the table can be written without capturing the
    // fixture.
    std::function<void(TKanzo &)> call;
    QString path;
    int version;
    int subVersion;
    int kind;
    QString body;
    bool doReturn;
    // Compared with what the controller recorded beside the request, not with a field of the
    // request. In the table it is true for the preview and for a single energy element.
    bool persistent;
};

TEST_F(KanzoRequestsTest, BuildersWriteTheirRequests)
{
    // The line made from the fixture's account. It opens most bodies; the Sonos and alert log
    // requests go without it, and the latter name the profile instead.
    const QString hash = QStringLiteral("md5=cafe\r\n");
    // The alert log position is cut to its low 32 bits and read as signed: 4294967297 (2^32 + 1)
    // goes out as 1, and 0xFFFFFFFF as -1. Saved scenes pass through with their own line breaks,
    // while a preview gets END added. The flag of getFirmwareUpdate chooses between starting the
    // update (38) and asking for its status (39). getSEMelements is the same request as getSEMjson
    // with sid 0, but not persistent. The chart's language comes from Translate, so the row holds
    // in whichever language is loaded.
    const BuilderCase cases[] = {
        {"sonos", [](TKanzo &k) { k.getSonosImage("a.jpg|b.jpg", {}); }, "/iphone/proxysonosimage",
         3, 3, 55, "\r\n\r\na.jpg|b.jpg\r\n", true, false},
        {"learnScene", [](TKanzo &k) { k.learnScene(7); }, "/iphone/lscene", 3, 2, 33,
         hash + "sid=7\r\n", false, false},
        {"getScenes", [](TKanzo &k) { k.features().getScenes({}); }, "/iphone/scenes", 2, -1, 6,
         hash, true, false},
        {"getScene", [](TKanzo &k) { k.features().getScene(7, {}); }, "/iphone/gscene", 3, 3, 7,
         hash + "sid=7\r\n", true, false},
        {"deleteScene", [](TKanzo &k) { k.features().deleteScene(7); }, "/iphone/deletescene", 3, 2,
         25, hash + "sid=7\r\n", true, false},
        {"renameScene", [](TKanzo &k) { k.features().renameScene(7, "Eten"); },
         "/iphone/renamescene", 3, 2, 26, hash + "sid=7\r\nname=Eten\r\n", true, false},
        {"addScene", [](TKanzo &k) { k.features().addScene({}); }, "/iphone/addscene", 3, 2, 24,
         hash + "\r\n", true, false},
        {"saveScene", [](TKanzo &k) { k.features().saveScene("<scene>\r\n<a/>\r\n</scene>"); },
         "/iphone/sscene", 2, -1, 8, hash + "<scene>\r\n<a/>\r\n</scene>", true, false},
        {"preview", [](TKanzo &k) { k.features().previewComponents("c=1\r\n"); },
         "/iphone/previewscenario", 2, -1, 8, hash + "c=1\r\nEND\n", true, true},
        {"getCommands", [](TKanzo &k) { k.features().getCommands({}); }, "/iphone/gcommands", 2, -1,
         17, hash, true, false},
        {"getSchedulers", [](TKanzo &k) { k.features().getSchedulers({}); }, "/iphone/gschedule", 3,
         3, 9, hash, true, false},
        {"getScheduleParts", [](TKanzo &k) { k.features().getScheduleParts({}); },
         "/iphone/gschactions", 2, -1, 10, hash, true, false},
        {"saveScheduler", [](TKanzo &k) { k.features().saveScheduler("<s/>"); },
         "/iphone/sschedule", 2, -1, 11, hash + "<s/>", true, false},
        {"alertLog low bits",
         [](TKanzo &k) { k.features().getAlertLog({}, (qint64(1) << 32) + 1); },
         "/iphone/proxygeturlP", 3, -1, 15,
         "\r\n/iphone/getalertlog.php\r\nProfile=3&Fromwhere=1\r\n\r\n", true, false},
        {"alertLog negative", [](TKanzo &k) { k.features().getAlertLog({}, 0xFFFFFFFFLL); },
         "/iphone/proxygeturlP", 3, -1, 15,
         "\r\n/iphone/getalertlog.php\r\nProfile=3&Fromwhere=-1\r\n\r\n", true, false},
        {"getSimulation", [](TKanzo &k) { k.features().getSimulation({}); }, "/iphone/gsimulation",
         3, -1, 30, hash, true, false},
        {"saveSimulation", [](TKanzo &k) { k.features().saveSimulation("<sim/>"); },
         "/iphone/ssimulation", 3, -1, 0, hash + "\r\n<sim/>", true, false},
        {"simulationStatus", [](TKanzo &k) { k.features().setSimulationStatus(-2); },
         "/iphone/setsimulationstatus", 3, -1, 0, hash + "\r\nstatus=-2\r\n", true, false},
        {"statistics", [](TKanzo &k) { k.getStatistics(12, {}); }, "/iphone/gstatistic", 3, -1, 18,
         hash + "sid=12\r\n\r\n", true, false},
        {"snapshot", [](TKanzo &k) { k.getSnapShot(4, 9, {}); }, "/iphone/getsnapshot", 3, -1, 52,
         hash + "snapshot=4\r\ndevice=9\r\n\r\n", true, false},
        {"enableRemote", [](TKanzo &k) { k.enableRemoteAccess(); }, "/iphone/enableremoteaccess", 3,
         -1, 19, hash + "\r\n", true, false},
        {"disableRemote", [](TKanzo &k) { k.disableRemoteAccess(); }, "/iphone/disableremoteaccess",
         3, -1, 20, hash + "\r\n", true, false},
        {"firmwareInfo", [](TKanzo &k) { k.features().getFirmwareInfo({}); },
         "/iphone/firmwareversion", 2, -1, 40, hash, true, false},
        {"firmwareUpdate", [](TKanzo &k) { k.features().getFirmwareUpdate({}, false); },
         "/iphone/dofirmwareupdate", 2, -1, 38, hash, true, false},
        {"firmwareStatus", [](TKanzo &k) { k.features().getFirmwareUpdate({}, true); },
         "/iphone/firmwareupdatestatus", 2, -1, 39, hash, true, false},
        {"semHtml", [](TKanzo &k) { k.getSEMhtml({}, true, 2, 5); }, "/semcharts", 2, -1, 42,
         hash + "sum=1,lang=" + Translate("langcode") + ",phase=2,chart=5\r\n", true, false},
        {"execOnSEM", [](TKanzo &k) { k.execOnSEM({}, 77, "set=on"); }, "/semset", 2, -1, 44,
         hash + "set=on\r\n", true, false},
        {"semElement", [](TKanzo &k) { k.getSEMjson({}, 77); }, "/semjson", 2, -1, 43,
         hash + "sid=77\r\n", true, true},
        {"semElements", [](TKanzo &k) { k.getSEMelements({}); }, "/semjson", 2, -1, 43,
         hash + "sid=0\r\n", true, false},
    };
    for (const BuilderCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so that index 0 below belongs to the call just made.
        kanzo.sent.clear();
        kanzo.persistent.clear();
        c.call(kanzo);
        // Ends the whole test when a call records no request, before sent[0] is read; a second
        // request would be an error too.
        ASSERT_EQ(kanzo.sent.size(), 1);
        const TorvixRequest *r = kanzo.sent[0];
        EXPECT_EQ(r->postcom, c.path);
        EXPECT_EQ(r->postver, c.version);
        EXPECT_EQ(r->postsubver, c.subVersion);
        EXPECT_EQ(r->toDo, c.kind);
        EXPECT_EQ(body(0), c.body);
        EXPECT_EQ(r->doReturn, c.doReturn);
        EXPECT_EQ(kanzo.persistent[0], c.persistent);
        EXPECT_EQ(kanzo.routes[0], 0);
    }
}

// The ids also travel on the request object, outside the body: the snapshot's as a number in nid,
// the energy element's as text in snid.
TEST_F(KanzoRequestsTest, SnapshotAndEnergyCommandsCarryTheirIds)
{
    kanzo.getSnapShot(4, 9, {});
    kanzo.execOnSEM({}, 77, "set=on");
    ASSERT_EQ(kanzo.sent.size(), 2);
    EXPECT_EQ(kanzo.sent[0]->nid, 4);
    EXPECT_EQ(kanzo.sent[1]->snid, "77");
}

// Body fields end at a line break, so a name holding "\r\nmd5=other" would add a second md5 line.
// The three calls try both characters together, a line feed alone and a carriage return alone;
// each is dropped whole, with nothing left pending.
TEST_F(KanzoRequestsTest, SplicedLineBreaksAreNeverSent)
{
    kanzo.features().renameScene(7, "Eten\r\nmd5=other");
    kanzo.execOnSEM({}, 1, "a\nb");
    kanzo.getSonosImage("x\ry", {});
    EXPECT_TRUE(kanzo.sent.isEmpty());
    EXPECT_EQ(kanzo.pendingRequestCount(), 0);
}

TEST_F(KanzoRequestsTest, PageOpenNeedsANewerGateway)
{
    // The last version that is not told about opened pages; 2005002, one higher, is the first that
    // is.
    GatewayVersion = 2005001;
    kanzo.PageOpened(5);
    EXPECT_TRUE(kanzo.sent.isEmpty());
    GatewayVersion = 2005002;
    kanzo.PageOpened(5);
    ASSERT_EQ(kanzo.sent.size(), 1);
    EXPECT_EQ(kanzo.sent[0]->postcom, "/iphone/pageopen");
    EXPECT_EQ(kanzo.sent[0]->toDo, 27);
    // The profile, 3 from the fixture's account, comes before the page, 5.
    EXPECT_EQ(body(0), "md5=cafe\r\npageopened=3,5\r\n");
    EXPECT_FALSE(kanzo.sent[0]->doReturn);
}

TEST_F(KanzoRequestsTest, DemoModeSendsNothingAndAsksTheDemoGateway)
{
    kanzo.startDemo(1);
    // The hooks only note what they are asked and never answer, so requests that wait for a demo
    // answer stay open and can be counted.
    QStringList asked;
    kanzo.onDemoList = [&](const QString &what, int id) {
        asked << QStringLiteral("%1 %2").arg(what).arg(id);
    };
    kanzo.onDemoStatistics = [&](int sid, IKanzo::TextReply) {
        asked << QStringLiteral("getStats %1").arg(sid);
    };
    kanzo.onDemoSave = [&](const QString &what, const QString &data) {
        asked << what + " " + data;
    };
    // These seven calls have no demo counterpart: they leave nothing pending, and nothing of them
    // shows up in asked.
    kanzo.features().deleteScene(1);
    kanzo.features().renameScene(1, "x");
    kanzo.features().addScene({});
    kanzo.features().getSimulation({});
    kanzo.enableRemoteAccess();
    kanzo.profiles().reloadConfigProxy(nullptr);
    kanzo.features().getAlertLog({}, 0);
    EXPECT_EQ(kanzo.pendingRequestCount(), 0);
    kanzo.features().getScenes({});
    kanzo.features().getScene(4, {});
    kanzo.features().getCommands({});
    kanzo.features().getSchedulers({});
    kanzo.features().getScheduleParts({});
    kanzo.features().saveScene("<s/>");
    kanzo.features().saveScheduler("<t/>");
    kanzo.getStatistics(8, {});
    EXPECT_TRUE(kanzo.sent.isEmpty());
    // Matches the five list calls that reached onDemoList; the two saves and the statistics add
    // nothing to the count.
    EXPECT_EQ(kanzo.pendingRequestCount(), 5);
    // The demo gateway has its own names for the lists, and a list asked for without an id is
    // passed 0.
    EXPECT_EQ(asked, (QStringList{"getScenarios 0", "getScenario 4", "getCommands 0",
                                  "getSchedules 0", "getScheduleActions 0", "SaveScenario <s/>",
                                  "saveSchedule <t/>", "getStats 8"}));
    // These three go out even in demo mode.
    kanzo.getSEMhtml({}, false, 0, 0);
    kanzo.getSonosImage("u", {});
    kanzo.accounts().checkAccountSettings("me", "pw", "key", "gw", false, nullptr, 1);
    EXPECT_EQ(kanzo.sent.size(), 3);
}

TEST_F(KanzoRequestsTest, WarningAnswersStartTheirRequests)
{
    // Both hooks say yes before they return, so the requests are already recorded when WarningNR
    // comes back and the test need not wait.
    dialogHooks().askYesNo = [](const QString &, const QString &, DialogHooks::Answered answered) {
        answered(true);
    };
    dialogHooks().askChoice = [](const QString &, const QString &, const QString &, const QString &,
                                 DialogHooks::Answered answered) { answered(true); };
    kanzo.WarningNR(3, true);
    kanzo.WarningNR(24, true);
    // Two warnings lead to three requests. The check must stop the test here, because index 2 is
    // read below.
    ASSERT_EQ(kanzo.sent.size(), 3);
    EXPECT_EQ(kanzo.sent[0]->toDo, 2);
    EXPECT_EQ(kanzo.sent[2]->postcom, "/iphone/setsimulationstatus");
    // The same body that setSimulationStatus(-2) gives in the table above.
    EXPECT_EQ(body(2), "md5=cafe\r\n\r\nstatus=-2\r\n");
}

} // namespace
