/*
 * Drives the simulated gateway of a running demo through the ordinary controller calls and
 * compares what comes back with fixed texts. A write changes the stored value at once and queues
 * status lines; when the clock reaches their delay, they pass through the controller to the
 * recording layout. List, schedule and statistics requests are answered later through callbacks.
 * Tests that wait build a TestClock before the rig and advance it by hand, so delays are exact and
 * the clock outlives the rig. Reads need no clock, since their answer arrives inside the call.
 */
#include "gateway/TDemoController.h"
#include "core/SceneListItem.h"
#include "core/ScheduleDocument.h"
#include "core/SchedulerListItem.h"
#include "core/TorvixSettings.h"
#include "gateway/DemoData.h"
#include "gateway/TKanzo.h"
#include "support/LanguageScope.h"
#include "support/TestClock.h"
#include "support/gateway/LayoutProbe.h"
#include "support/gateway/RecordingKanzo.h"
#include "support/model/RecordingTargets.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

// A series asking for its samples: the texts it was answered.
class Series : public QObject
{
public:
    IKanzo::TextReply samples()
    {
        // The reply names this series as its receiver, and the lambda writes through this, so it
        // must not run once the series is destroyed. An empty answer is stored as failed, so a
        // failure still counts as one entry.
        return {this, [this](std::optional<QString> text) { texts << text.value_or("failed"); }};
    }
    QStringList texts;
};

// A controller in demo mode with a layout that records the status lines.
struct DemoRig
{
    explicit DemoRig(int demo)
    {
        auto account = std::make_unique<TorvixSettings>();
        account->MD5 = QStringLiteral("cafe");
        kanzo.addAccount(std::move(account));
        showLayout(kanzo, layout);
        kanzo.startDemo(demo);
    }
    QString read(const QString &id)
    {
        // The target lives for this call alone, so an answer has to arrive before getValueForGroup
        // returns. No answer gives an empty text, one gives for example "1=40 #7" with the tag 7
        // at its end, and two would show up joined by a bar.
        RecordingValueTarget target;
        kanzo.getValueForGroup(id, target.reply(), 7);
        return target.received.join(QLatin1Char('|'));
    }
    // Members are destroyed in reverse order: kanzo goes first, so the layout it was shown
    // outlives it.
    RecordingLayout layout;
    RecordingKanzo kanzo;
};

TEST(TDemoControllerTest, AWriteIsReadAtOnceAndComesBackAsOneLineAfterItsDelay)
{
    TestClock clock;
    DemoRig rig(1);
    rig.kanzo.setValueForGroup(QStringLiteral("0/0/8"), QStringLiteral("5.001"),
                               QStringLiteral("40"), nullptr);

    EXPECT_EQ(rig.read(QStringLiteral("1")), QStringLiteral("1=40 #7"));
    clock.advance(99);
    EXPECT_TRUE(rig.layout.statusTexts.isEmpty()); // not before its timer
    clock.advance(1);
    EXPECT_EQ(rig.layout.statusTexts.size(), 1);
    clock.advance(150);
    EXPECT_EQ(rig.layout.statusTexts, QStringList{QStringLiteral("S 1 F 40\n")});
    EXPECT_TRUE(rig.kanzo.sent.isEmpty()); // nothing goes to a gateway
}

TEST(TDemoControllerTest, ReadsAnswerTheFirstValuesAndIgnoreWhatIsNoId)
{
    DemoRig rig(2);
    // An answer with an empty value ("24= #7") differs from no answer at all, which read() returns
    // as an empty text for 101, -1, a bare rtc and an unknown cid. The long fractions are
    // single-precision numbers written with 15 digits: 17.14 becomes 17.1399993896484 and 21.3
    // becomes 21.2999992370605.
    const std::pair<const char *, const char *> cases[] = {
        {"1", "1=0 #7"},
        {"24", "24= #7"},
        {"85", "85=140 #7"},
        {"86", "86=0 #7"},
        {"87", "87=255 #7"},
        {"59", "59=17.1399993896484 #7"},
        {"67", "67=19 #7"},
        {"88", "88=101122 #7"},
        {"65", "65=21.2999992370605 #7"},
        {"101", ""},
        {"-1", ""},
        {"rtc", ""},
        {"cid844424930131999", ""},
    };
    for (const auto &[id, expected] : cases)
        EXPECT_EQ(rig.read(QLatin1String(id)), QLatin1String(expected)) << id;
    // The energy values and a charger answer under their own keys.
    for (const char *key : {"cid844424930131972", "cid1125899906842823"}) {
        const QString value = rig.read(QLatin1String(key));
        EXPECT_TRUE(value.startsWith(QLatin1String(key) + QLatin1String("=ey"))) << key;
    }
    // A thermostat answers its status under its own key.
    const QString thermostat = rig.read(QStringLiteral("rtc5"));
    EXPECT_TRUE(thermostat.startsWith(QLatin1String("rtc5=")) && thermostat.endsWith(" #7"))
        << thermostat.toStdString();
}

TEST(TDemoControllerTest, TheClockIdAnswersTheLocalTime)
{
    DemoRig rig(2);
    const QDateTime now = QDateTime::currentDateTime();
    // The expected number is the UTC seconds plus the zone's offset: with an offset of one hour it
    // lies 3600 above the plain epoch time.
    const qint64 local = now.toSecsSinceEpoch() + now.offsetFromUtc();
    const QString answer = rig.read(QString::number(DemoData::clockStatusId));
    const QString prefix = QString::number(DemoData::clockStatusId) + QLatin1Char('=');
    ASSERT_TRUE(answer.startsWith(prefix)) << answer.toStdString();
    // The answer looks like "id=seconds #7": mid drops the id and the equals sign, section cuts at
    // the blank before the tag.
    const qint64 secs = answer.mid(prefix.size()).section(QLatin1Char(' '), 0, 0).toLongLong();
    EXPECT_NEAR(double(secs), double(local), 5);
}

// One write and the status lines it must push, compared as a whole list so that order, number and
// format count. An empty list means the write is refused or unknown and pushes nothing.
struct WriteCase
{
    int demo;
    const char *group;
    const char *value;
    QStringList lines;
};

TEST(TDemoControllerTest, WritesPushOneLinePerChangedValueInOrder)
{
    // A group can set more than its own value: 4/0/3 with 3 sets id 78 and also moves id 67 to
    // 17.0, while 7 sets id 78 alone. A scene number on 3/1/0 pushes id 23 first and then the
    // parts of that scene. In demo 3 the written number is translated, 20 to scene 23 and, on
    // 0/0/0, 3 to scene 47.
    const WriteCase cases[] = {
        {1, "4/0/3", "3", {"S 78 I 3\n", "S 67 F 17.0\n"}},
        {1, "4/0/3", "7", {"S 78 I 7\n"}},
        {1, "4/0/2", "22.5", {"S 67 F 22.5\n"}},
        {1, "4/0/6", "1", {"S 14 F 0\n", "S 15 F 0\n", "S 16 F 0\n", "S 38 I 0\n"}},
        {1, "4/0/8", "1", {"S 4 F 50\n", "S 2 F 30\n", "S 1 F 30\n", "S 3 F 30\n", "S 78 I 1\n"}},
        {1, "1/3/27", "55", {"S 7 F 55\n"}}, // an id no profile shows
        {1, "5/0/2", "128", {"S 86 I 128\n"}},
        {1, "3/1/0", "24", {"S 23 I 24\n", "S 3 F 50\n", "S 1 F 60\n", "S 9 F 80\n", "S 75 I 1\n"}},
        {3,
         "3/1/0",
         "20",
         {"S 23 I 23\n", "S 4 F 40\n", "S 2 F 50\n", "S 68 F 30\n", "S 22 I 0\n"}},
        {3, "0/0/0", "3", {"S 23 I 47\n", "S 3 F 40\n", "S 1 F 40\n", "S 9 F 0\n", "S 75 I 0\n"}},
        {1, "3/1/0", "20", {"S 23 I 20\n"}}, // no scene 20 outside demo 3
        {1, "0/0/1", "1.5", {}},             // not a whole number for a switch
        {1, "3/1/0", "x", {}},
        {1, "9/9/9", "1", {}},
    };
    // All at once: each rig has its own simulated gateway.
    TestClock clock;
    // The controller is a QObject and can't be moved, and it works with the layout beside it, so
    // the vector holds pointers and the rigs stay where they are when it grows.
    std::vector<std::unique_ptr<DemoRig>> rigs;
    for (const WriteCase &c : cases) {
        rigs.push_back(std::make_unique<DemoRig>(c.demo));
        rigs.back()->kanzo.setValueForGroup(QLatin1String(c.group), QStringLiteral("1.001"),
                                            QLatin1String(c.value), nullptr);
    }
    clock.advance(250);
    for (size_t n = 0; n < rigs.size(); ++n)
        EXPECT_EQ(rigs[n]->layout.statusTexts, cases[n].lines)
            << cases[n].group << " " << cases[n].value;
}

TEST(TDemoControllerTest, AllOffPushesEveryLineOnItsOwnAndAFailedWriteChangesNothing)
{
    TestClock clock;
    DemoRig rig(1);
    rig.kanzo.setValueForGroup(QStringLiteral("0/0/1"), QStringLiteral("1.001"),
                               QStringLiteral("1"), nullptr);
    // The second write is refused because 1.5 is no whole number. The value stays 1 and no line is
    // queued, so 100 ms later there is one line, from the first write.
    rig.kanzo.setValueForGroup(QStringLiteral("0/0/1"), QStringLiteral("1.001"),
                               QStringLiteral("1.5"), nullptr);
    EXPECT_EQ(rig.read(QStringLiteral("32")), QStringLiteral("32=1 #7"));
    clock.advance(100);
    ASSERT_EQ(rig.layout.statusTexts.size(), 1);

    rig.layout.statusTexts.clear();
    rig.kanzo.setValueForGroup(QStringLiteral("4/0/7"), QStringLiteral("1.001"), QString(),
                               nullptr);
    clock.advance(150);
    ASSERT_EQ(rig.layout.statusTexts.size(), 33);
    EXPECT_EQ(rig.layout.statusTexts.first(), QStringLiteral("S 2 F 0\n"));
    EXPECT_EQ(rig.layout.statusTexts.at(18), QStringLiteral("S 32 I 0\n"));
    // The last line is no zero: id 78 ends at 3, the value that 4/0/3 sets in the table above.
    EXPECT_EQ(rig.layout.statusTexts.last(), QStringLiteral("S 78 I 3\n"));
}

TEST(TDemoControllerTest, RealStatusIsIgnoredDuringADemoAndQueuedLinesDieWithIt)
{
    TestClock clock;
    DemoRig rig(1);
    rig.kanzo.ProcessStatusData(QStringLiteral("S 1 F 3\n"));
    EXPECT_TRUE(rig.layout.statusTexts.isEmpty());

    rig.kanzo.setValueForGroup(QStringLiteral("1/3/2"), QStringLiteral("5.001"),
                               QStringLiteral("60"), nullptr);
    // The write is queued but its 100 ms have not passed. Ending the demo must cancel the queued
    // line, or it would reach the layout as if it came from the real gateway.
    rig.kanzo.endDemo(); // the demo ends before its line is due
    clock.advance(200);
    EXPECT_TRUE(rig.layout.statusTexts.isEmpty());

    rig.kanzo.ProcessStatusData(QStringLiteral("S 1 F 3\n"));
    EXPECT_EQ(rig.layout.statusTexts, QStringList{QStringLiteral("S 1 F 3\n")});
    // The demo's values live on for the next demo.
    rig.kanzo.startDemo(2);
    // Group 1/3/2 is id 4. Its 60 was written in demo 1, whose line was dropped, yet demo 2 reads
    // it: stored values and queued lines are kept apart.
    EXPECT_EQ(rig.read(QStringLiteral("4")), QStringLiteral("4=60 #7"));
}

// Turns the answers to list requests into short texts in events, with the arrival time at the same
// index in times. Member order matters: the clock comes first, then the language, then the rig
// that uses both, and the asker self is destroyed before the rig.
class DemoListsTest : public ::testing::Test
{
protected:
    FeatureRequests::ScenesAnswer scenes()
    {
        return {&self, [this](SceneItems l, bool) {
                    QStringList ids;
                    for (const SceneItemPtr &item : l)
                        ids << QString::number(item->id) + QLatin1Char(':') + item->name;
                    record(QStringLiteral("scenes ") + ids.join(QLatin1Char(',')));
                }};
    }
    FeatureRequests::SceneAnswer scene()
    {
        return {&self, [this](int id, SceneItems on, SceneItems off) {
                    QStringList values;
                    for (const SceneItemPtr &item : on)
                        values << QStringLiteral("%1=%2").arg(item->id).arg(item->ival());
                    record(QStringLiteral("scene %1 %2 off %3")
                               .arg(id)
                               .arg(values.join(QLatin1Char(',')))
                               .arg(off.size()));
                }};
    }
    FeatureRequests::ItemsAnswer commands()
    {
        return {&self,
                [this](SceneItems l) { record(QStringLiteral("commands %1").arg(l.size())); }};
    }
    FeatureRequests::ItemsAnswer parts()
    {
        return {&self, [this](SceneItems l) {
                    record(QStringLiteral("parts %1 first %2").arg(l.size()).arg(l.front()->name));
                }};
    }
    FeatureRequests::SchedulesAnswer schedules()
    {
        return {&self, [this](FeatureRequests::Schedules l) {
                    QStringList entries;
                    for (const auto &s : l)
                        entries << QStringLiteral("%1:%2").arg(s->nr).arg(s->name);
                    record(QStringLiteral("schedules ") + entries.join(QLatin1Char(',')));
                }};
    }
    RecordingKanzo &kanzo() { return rig.kanzo; }
    void record(const QString &event)
    {
        events << event;
        times << clock.steadyMs() - startMs;
    }
    // Whether one more event came within the longest reply delay.
    bool nextEvent()
    {
        const qsizetype before = events.size();
        clock.advance(500);
        return events.size() > before;
    }

    TestClock clock;
    const qint64 startMs = clock.steadyMs();
    // A demo takes its names in the language it starts in, so English is set before the rig is
    // built.
    LanguageScope english{QStringLiteral("en")};
    DemoRig rig{1};
    QObject self; // the asker of the answers above
    QStringList events;
    QList<qint64> times;
};

TEST_F(DemoListsTest, ListsArriveAfterTheirDelaysThroughTheGatewayParsers)
{
    kanzo().features().getScenes(scenes());
    kanzo().features().getScene(23, scene());
    kanzo().features().getCommands(commands());
    kanzo().features().getScheduleParts(parts());
    kanzo().features().getSchedulers(schedules());
    clock.advance(250);
    kanzo().features().getScenes(scenes()); // served by the reply already due, not 500 ms later
    clock.advance(550);

    // The scene has 4 set parts and 8 others, together the 12 of the parts list. The table is
    // looked up by text, so the order among the answers due at 300 ms is left open.
    const std::pair<QString, int> expected[] = {
        {QStringLiteral("scene 23 4=40,2=50,68=30,22=0 off 8"), 300},
        {QStringLiteral("commands 0"), 300},
        {QStringLiteral("parts 12 first Living - Spots bookcase"), 300},
        {QStringLiteral("schedules 0:Alarm clock"), 300},
        {QStringLiteral("scenes 23:Scenario Living room romantic,77:Scenario Living room "
                        "television,47:Scenario Kitchen dining,24:Scenario Kitchen "
                        "cooking,54:Scenario Bedroom wake up,51:Scenario Bedroom romantic"),
         500},
    };
    ASSERT_EQ(events.size(), 6); // one scene list for each request, from the one reply
    EXPECT_EQ(events.count(expected[4].first), 2);
    for (const auto &[event, delayMs] : expected) {
        const qsizetype at = events.indexOf(event);
        ASSERT_GE(at, 0) << event.toStdString() << "\n" << events.join('\n').toStdString();
        EXPECT_EQ(times[at], delayMs) << event.toStdString();
    }
    EXPECT_TRUE(kanzo().sent.isEmpty());
}

// The lists a demo still owes when it ends are no one's: nothing arrives, nothing waits.
TEST_F(DemoListsTest, AListOwedWhenTheDemoEndsReachesNoOne)
{
    kanzo().features().getScenes(scenes());
    kanzo().features().getSchedulers(schedules());
    kanzo().endDemo();
    EXPECT_EQ(kanzo().pendingRequestCount(), 0);
    clock.advance(1000);
    EXPECT_TRUE(events.isEmpty()) << events.join('\n').toStdString();
}

TEST_F(DemoListsTest, AMissingSceneGetsNoReply)
{
    kanzo().features().getScene(99, scene());
    clock.advance(1000);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(DemoListsTest, SavedScenesAndSchedulesChangeTheLists)
{
    // Component 1 has the value -1 and thereby leaves the scene: of 12 parts 3 and 14 remain and
    // 10 are off.
    kanzo().features().saveScene(
        QStringLiteral("<scene><id>24</id><components>"
                       "<component><id>3</id><ivalue>10</ivalue></component>"
                       "<component><id>1</id><ivalue>-1</ivalue></component>"
                       "<component><id>14</id><ivalue>33</ivalue></component>"
                       "</components></scene>"));
    // A broken document changes nothing.
    kanzo().features().saveScene(
        QStringLiteral("<scene><id>24</id><component><id>9</id><ivalue>x</ivalue>"));
    kanzo().features().getScene(24, scene());
    ASSERT_TRUE(nextEvent());
    EXPECT_EQ(events.last(), QStringLiteral("scene 24 3=10,14=33 off 10"));

    // Number 5 below is saved with these fields and is stored; number 7 comes with a name alone
    // and is dropped.
    const QString fields = QStringLiteral(
        "<enabled>1</enabled><enabledComponent>0</enabledComponent>"
        "<enabledComponentOptions>0</enabledComponentOptions><year>0</year><month>0</month>"
        "<day>0</day><wday>127</wday><hour>22</hour><minute>15</minute><sceneID>51</sceneID>"
        "<componentID>-1</componentID><ivalue>0</ivalue><fvalue>0,5</fvalue><rvalue>0</rvalue>"
        "<gvalue>0</gvalue><bvalue>0</bvalue>");
    kanzo().features().saveScheduler(
        QStringLiteral("<schedule><nr>5</nr><name>Night &amp; day</name>") + fields +
        QStringLiteral("</schedule>"));
    kanzo().features().saveScheduler(
        QStringLiteral("<schedule><nr>7</nr><name>Broken</name></schedule>"));
    kanzo().features().getSchedulers(schedules());
    ASSERT_TRUE(nextEvent());
    // Number 5 matched no entry, so it was appended and is answered with its position, 1. The
    // escaped ampersand is a plain one again.
    EXPECT_EQ(events.last(), QStringLiteral("schedules 0:Alarm clock,1:Night & day"));

    // Deleting entry 0 moves the other one up, so the next list starts at 0 again; a number is
    // valid just until the list changes.
    kanzo().features().saveScheduler(
        QStringLiteral("<schedule><nr>0</nr><delete>1</delete></schedule>"));
    kanzo().features().getSchedulers(schedules());
    ASSERT_TRUE(nextEvent());
    EXPECT_EQ(events.last(), QStringLiteral("schedules 0:Night & day"));
}

TEST_F(DemoListsTest, DayScheduleKeepsItsActionsTimesAndPeriod)
{
    SchedulerListItem day;
    day.nr = -2;
    day.stype = 1;
    day.name = QStringLiteral("Lights <day>");
    day.enabled = 3;
    day.fromdd = 20270105;
    day.todd = 20270301;
    day.actions.push_back(std::make_unique<SchedulerAction>());
    day.actions[0]->aid = 1;
    day.actions[0]->name = QStringLiteral("On");
    day.actions[0]->componentID = 14;
    day.times.push_back(std::make_unique<SchedulerTime>());
    day.times[0]->action = 1;
    day.times[0]->hour = 17;
    day.times[0]->min = 15;
    day.times[0]->sunset = true;
    day.times[0]->diffmin = -30;
    prepareScheduleForSave(day, 0);
    kanzo().features().saveScheduler(scheduleSaveDocument(day, 2026));
    kanzo().features().getSchedulers(
        {&self, [this](FeatureRequests::Schedules l) {
             // A new schedule is added at the end, behind the demo's own alarm clock, so back() is
             // the one just saved.
             const SchedulerListItem &saved = *l.back();
             // Each arg fills the lowest marker left, so the chain has to keep the order of the
             // markers. The last one prints the offset if the sunset flag is set, otherwise 0, so
             // -30 proves both.
             record(QStringLiteral("%1 type %2 enabled %3 %4-%5 actions %6 %7 times %8 %9:%10 %11")
                        .arg(saved.name)
                        .arg(saved.stype)
                        .arg(saved.enabled)
                        .arg(saved.fromdd)
                        .arg(saved.todd)
                        .arg(saved.actions.size())
                        .arg(saved.actions[0]->name)
                        .arg(saved.times.size())
                        .arg(saved.times[0]->hour)
                        .arg(saved.times[0]->min)
                        .arg(saved.times[0]->sunset ? saved.times[0]->diffmin : 0));
         }});
    ASSERT_TRUE(nextEvent());
    EXPECT_EQ(events.last(),
              "Lights <day> type 1 enabled 3 20270105-20270301 actions 1 On times 1 17:15 -30");
}

TEST(TDemoControllerTest, StatisticsReachTheSeriesWithItsSampleSet)
{
    TestClock clock;
    DemoRig rig(1);
    Series temperature, use, unknown;
    rig.kanzo.getStatistics(93, use.samples());
    rig.kanzo.getStatistics(88, temperature.samples());
    {
        Series gone;
        rig.kanzo.getStatistics(89, gone.samples()); // a series that went away gets nothing
    }
    rig.kanzo.getStatistics(4711, unknown.samples());
    EXPECT_TRUE(use.texts.isEmpty());
    clock.advance(100);
    ASSERT_EQ(unknown.texts.size(), 1);
    ASSERT_EQ(use.texts.size(), 1);
    EXPECT_TRUE(use.texts[0].startsWith(QStringLiteral(
        "<statgroup>\n<id>93</id>\n<vid>566</vid>\n<vtype>2</vtype>\n<type>10</type>\n")));
    EXPECT_TRUE(use.texts[0].contains(QStringLiteral("<time>1368509400</time>")));
    EXPECT_TRUE(use.texts[0].endsWith(QStringLiteral("</data>\n</statgroup>\n")));
    EXPECT_TRUE(temperature.texts[0].contains(QStringLiteral("<time>1368513900</time>")));
    // The unknown id 4711 does not fail: it gets samples with the same time stamp as id 88.
    EXPECT_TRUE(unknown.texts[0].contains(QStringLiteral("<time>1368513900</time>")));
}

TEST(TDemoControllerTest, SceneAndScheduleNamesAreTranslatedTexts)
{
    const LanguageScope german(QStringLiteral("de"));
    DemoRig rig(1);
    const TDemoController *demo = rig.kanzo.findChild<TDemoController *>();
    ASSERT_NE(demo, nullptr);
    for (const TSceneinfo &scene : demo->sceneList()) {
        // A name without a translation would still start with "Scenario " or, for parts and
        // schedules, with "DM ".
        EXPECT_FALSE(scene.name.startsWith(QLatin1String("Scenario "))) << scene.sid;
        for (const TSceneInfoPart &part : scene.parts)
            EXPECT_FALSE(part.name.startsWith(QLatin1String("DM "))) << part.sid;
    }
    EXPECT_FALSE(demo->scheduleList().front().name.startsWith(QLatin1String("DM ")));
}

} // namespace

namespace {

TEST(TDemoControllerNamesTest, ADemoNamesItsScenesInTheLanguageItStartsIn)
{
    RecordingKanzo kanzo; // made before the user's language is loaded, as at start-up
    TDemoController *demo = DemoController();
    ASSERT_NE(demo, nullptr);
    ASSERT_EQ(demo->sceneList().front().name, "Scenario Living room romantic");
    LanguageScope german(QStringLiteral("de"));
    // The names were made in English when the controller was built; starting a demo must make them
    // again in the language now set.
    kanzo.startDemo(1);
    const TSceneinfo &scene = demo->sceneList().front();
    EXPECT_EQ(scene.name, Translate("Scenario Living room romantic"));
    // Needed beside the comparison above: if the German text were missing, Translate could return
    // the English one and both sides would be equal.
    EXPECT_NE(scene.name, "Scenario Living room romantic");
    EXPECT_EQ(scene.parts.front().name,
              Translate(QLatin1String(DemoData::sceneParts()[0].nameKey)));
    EXPECT_EQ(demo->scheduleList().front().name, Translate("DM Alarmclock"));
}

} // namespace
