/*
 * Checks the operations behind editing a schedule: choosing a target, linking a received schedule
 * to catalogue items, adding and removing actions, and conversions for colours, sun offsets, clock
 * taps, weekdays and period dates. Schedules and actions refer to scene items by pointer, while
 * times refer to actions by their place in the list, counted from 1. Removing an action therefore
 * has to rewrite the times too, and its nr and aid play no part in that. The conversions are
 * tested from tables of values.
 */
#include "core/ScheduleEditing.h"
#include "core/SceneListItem.h"
#include "core/SchedulerListItem.h"

#include <QtMath>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Scene items owned by the test.
struct Items
{
    SceneListItem *add(int id, int kind, const QString &name = {})
    {
        // The vector may grow and move its unique_ptrs, but the items stay where they are, so the
        // pointers handed out remain valid while this struct lives.
        owned.push_back(std::make_unique<SceneListItem>());
        SceneListItem *item = owned.back().get();
        item->id = id;
        item->rtype = kind;
        item->name = name;
        return item;
    }
    SceneListItem *command(const QString &cid, int kind)
    {
        SceneListItem *item = add(0, kind);
        item->iscommand = true;
        item->cid = cid;
        return item;
    }
    std::vector<std::unique_ptr<SceneListItem>> owned;
};

TEST(ScheduleEditingTest, ChoosingATargetSetsItsCodeAndDefaultValue)
{
    Items items;
    SceneListItem *volume = items.command("c2", 2);
    volume->setIval(20);
    SceneListItem *curve = items.command("c4", 3);
    curve->setFval(1.25);
    SceneListItem *source = items.command("c3", 5);
    source->setSval("radio");
    const struct
    {
        const char *what;
        SceneListItem *item;
        int componentID, sceneID, rvalue, ivalue;
        QString command, commandval;
    } cases[] = {
        {"whole-number command", volume, -10, 9, 7, 20, "c2", "20"},
        {"real command", curve, -10, 9, 7, 5, "c4", "1.25"},
        {"choice command", source, -10, 9, 7, 5, "c3", "radio"},
        {"group command", items.command("c1", 1), -10, 9, 7, 5, "c1", ""},
        {"switch", items.add(11, 0), 11, 0, 0, 0, "", ""},
        {"scene", items.add(3, -1), -1, 3, 0, 0, "", ""},
        {"send time and date", items.add(0, -2), -2, 0, 0, 0, "", ""},
        {"restart script", items.add(6, -7), -7, 6, 2, 0, "", ""},
        {"stop script", items.add(6, -8), -8, 6, 3, 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SchedulerAction action;
        // Starting values other than the expected defaults show what is overwritten: a command
        // keeps sceneID 9 and rvalue 7 and replaces ivalue 5 just for a whole number, while the
        // other items reset or replace all three.
        action.sceneID = 9;
        action.rvalue = 7;
        action.ivalue = 5;
        action.gvalue = 4;
        action.command = "old";
        ASSERT_TRUE(chooseTarget(targetOf(action), c.item));
        EXPECT_EQ(action.sceneItem, c.item);
        EXPECT_EQ(action.componentID, c.componentID);
        EXPECT_EQ(action.sceneID, c.sceneID);
        EXPECT_EQ(action.rvalue, c.rvalue);
        EXPECT_EQ(action.ivalue, c.ivalue);
        EXPECT_EQ(action.command, c.command);
        EXPECT_EQ(action.commandval, c.commandval);
    }
    SchedulerListItem entry;
    // Kind -1 alone does not make a target: the scene with id 3 is accepted above, while this
    // entry with id 0 is refused and the caller gets false.
    EXPECT_FALSE(chooseTarget(targetOf(entry), items.add(0, -1, "Back...")))
        << "the chooser's back entry is no target";
    EXPECT_FALSE(chooseTarget(targetOf(entry), nullptr));
}

TEST(ScheduleEditingTest, LinkingFindsTheCatalogueItemsOfARepliedSchedule)
{
    Items items;
    SceneListItem *audio = items.command("c1", 1);
    SceneListItem *volume = items.command("c2", 2);
    SceneListItem *curve = items.command("c4", 3);
    // Volume is not in the commands list itself, so linking has to find it through the subs of
    // audio.
    audio->subs << volume;
    volume->parent = audio;
    SceneListItem *firstLight = items.add(11, 0, "first");
    SceneListItem *lastLight = items.add(11, 1, "last");
    SceneListItem *scene = items.add(11, -1, "scene 11");
    SceneListItem *script = items.add(4, -7, "script");
    const QList<SceneListItem *> commands{audio, curve};
    // Id 11 belongs to a scene and two lights, so the component code decides the match: 11 takes a
    // light by its id, while -1 and -7 look for a scene or script by sceneID.
    const QList<SceneListItem *> parts{firstLight, scene, lastLight, script};

    SchedulerListItem entry;
    entry.componentID = -10;
    entry.command = QStringLiteral("c2,35");
    entry.enabledComponent = 11;
    auto add = [&](int componentID, int sceneID, const QString &command = {}) {
        entry.actions.push_back(std::make_unique<SchedulerAction>());
        entry.actions.back()->componentID = componentID;
        entry.actions.back()->sceneID = sceneID;
        entry.actions.back()->command = command;
        return entry.actions.back().get();
    };
    SchedulerAction *light = add(11, 0);
    SchedulerAction *scenePart = add(-1, 11);
    SchedulerAction *scriptPart = add(-7, 4);
    // c9 is in no list, so linking marks the action with -3 but still splits its text; saving such
    // a target writes -10 again.
    SchedulerAction *vanished = add(-10, 0, "c9,on");
    SchedulerAction *noValue = add(-10, 0, "c2");
    // The text "c2" carries no value, so linking has nothing to read and this 7 has to survive.
    noValue->ivalue = 7;
    SchedulerAction *real = add(-10, 0, "c4,1.5");
    linkSchedule(entry, commands, parts);

    EXPECT_EQ(entry.sceneItem, volume);
    EXPECT_EQ(entry.command, "c2");
    EXPECT_EQ(entry.commandval, "35");
    EXPECT_EQ(entry.ivalue, 35) << "a number command shows the value its text carries";
    EXPECT_EQ(real->fvalue, 1.5);
    EXPECT_EQ(entry.sceneItemEnable, lastLight) << "the last matching part wins";
    EXPECT_EQ(light->sceneItem, lastLight);
    EXPECT_EQ(scenePart->sceneItem, scene);
    EXPECT_EQ(scriptPart->sceneItem, script);
    EXPECT_EQ(vanished->componentID, -3);
    EXPECT_EQ(vanished->command, "c9") << "a vanished command keeps what it was";
    EXPECT_EQ(vanished->commandval, "on");
    EXPECT_EQ(noValue->sceneItem, volume);
    EXPECT_EQ(noValue->commandval, "");
    EXPECT_EQ(noValue->ivalue, 7);
}

struct ActionsFixture : ::testing::Test
{
    SchedulerAction *add(const QString &name, int componentID)
    {
        auto action = std::make_unique<SchedulerAction>();
        // Numbered before it is appended, since the new number depends on the actions already
        // listed.
        action->nr = newActionNumber(entry);
        action->name = name;
        action->componentID = componentID;
        SchedulerAction *raw = action.get();
        // EXPECT is used because a failing ASSERT returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(appendAction(entry, std::move(action)));
        return raw;
    }
    void addTime(int actionPos)
    {
        entry.times.push_back(std::make_unique<SchedulerTime>());
        entry.times.back()->action = actionPos;
    }
    std::vector<int> timeActions() const
    {
        std::vector<int> out;
        for (const auto &time : entry.times)
            out.push_back(time->action);
        return out;
    }
    SchedulerListItem entry;
};

TEST_F(ActionsFixture, RemovingAnActionTakesItsTimesAndMovesTheLaterOnesDown)
{
    SchedulerAction *first = add("first", 11);
    add("second", 12);
    SchedulerAction *third = add("third", 13);
    // Removing the first action drops both 1s, turns 2 into 1 and both 3s into 2, so the times
    // that stay still point at the action they had.
    for (int pos : {1, 2, 3, 1, 3})
        addTime(pos);
    ASSERT_NE(removeAction(entry, first), nullptr);
    EXPECT_EQ(timeActions(), (std::vector<int>{1, 2, 2}));
    // The third action was made third (nr 3, id 3) and stands second now: its times go, by
    // its place in the list, whatever its number and id say.
    ASSERT_NE(removeAction(entry, third), nullptr);
    EXPECT_EQ(timeActions(), (std::vector<int>{1}));
    ASSERT_EQ(entry.actions.size(), 1u);
    EXPECT_EQ(entry.actions[0]->name, "second");
}

TEST_F(ActionsFixture, CancellingANewActionLeavesTheTimesAlone)
{
    add("first", 11);
    addTime(1);
    // Lives outside the list yet shares number and id with the first action, so a removal that
    // matched by either would take the wrong one.
    SchedulerAction fresh;
    fresh.nr = 1; // a number an action in the list has too
    fresh.aid = 1;
    EXPECT_EQ(removeAction(entry, &fresh), nullptr);
    EXPECT_EQ(timeActions(), (std::vector<int>{1}));
    EXPECT_EQ(entry.actions.size(), 1u);
}

TEST_F(ActionsFixture, ANewActionIsAppendedOnceWithTheNextId)
{
    SchedulerAction *first = add("first", 11);
    add("second", 12);
    removeAction(entry, first);
    // Appending sets aid to one past the highest id left, 2. Numbering by count would give 2 again
    // and clash with the second action.
    SchedulerAction *third = add("third", 13);
    EXPECT_EQ(third->aid, 3);
    EXPECT_EQ(entry.actions.size(), 2u);
    auto vanished = std::make_unique<SchedulerAction>();
    vanished->componentID = -3;
    EXPECT_FALSE(appendAction(entry, std::move(vanished)));
    EXPECT_EQ(entry.actions.size(), 2u);
}

TEST_F(ActionsFixture, ANewActionTakesANumberNoListedActionHas)
{
    EXPECT_EQ(newActionNumber(entry), 1);
    SchedulerAction *first = add("first", 11);
    add("second", 12);
    add("third", 13);
    // Counting the two actions left would suggest 3, a number the third action still holds.
    removeAction(entry, first);
    // The second and third keep their numbers 2 and 3.
    EXPECT_EQ(newActionNumber(entry), 4);
    EXPECT_EQ(add("fourth", 14)->nr, 4);
}

// Targets 11 and 12 are both used twice; the pair on 11 comes first in the list, so the pair on 12
// stays unmarked.
TEST_F(ActionsFixture, OnlyTheFirstGroupSharingATargetContinues)
{
    SchedulerAction *on = add("on", 11);
    SchedulerAction *dim = add("dim", 12);
    SchedulerAction *off = add("off", 11);
    SchedulerAction *dimOff = add("dim off", 12);
    markContinuingActions(entry);
    EXPECT_TRUE(on->continues);
    EXPECT_TRUE(off->continues);
    EXPECT_FALSE(dim->continues);
    EXPECT_FALSE(dimOff->continues);
}

TEST(ScheduleEditingTest, ActionColours)
{
    // The second argument picks one of two shades of the named colour; the leading FF is the alpha
    // byte.
    EXPECT_EQ(actionColor("blue", 1), 0xFF36ADF5u);
    EXPECT_EQ(actionColor("blue", 2), 0xFF7BC7F5u);
    EXPECT_EQ(actionColor("purple", 2), 0xFFD6A6E4u);
    EXPECT_EQ(actionColor("FF336699", 1), 0xFFFC0D1Bu) << "an unknown name counts as red";
    const QStringList given{"red", "blue", "yellow", "green", "orange"};
    for (int n = 0; n < given.size(); ++n)
        EXPECT_EQ(newActionColor(n), given[n]);
}

// The results are 0, 15, 30, 60 and 120 in either direction. A value between two of them moves on
// the way it was going: 45 coming from 30 becomes 60, but coming from 60 it becomes 30, so the
// value alone is not enough.
TEST(ScheduleEditingTest, OffsetStepsReachOnlyTheOffered)
{
    const struct
    {
        int value, previous, expected;
    } cases[] = {{45, 30, 60},    {45, 60, 30},    {75, 60, 120},    {105, 120, 60},
                 {-45, -30, -60}, {-45, -60, -30}, {-75, -60, -120}, {-105, -120, -60},
                 {15, 0, 15},     {-15, 0, -15},   {30, 15, 30},     {0, 15, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(correctedOffset(c.value, c.previous), c.expected) << c.value << " " << c.previous;
}

// The face has its centre at 100, 100, with y growing downwards. A tap at distance 90 counts; one
// at distance 100, or about 134 for 5, 5, gives nothing. At 99.9, 10 the angle is just short of a
// full turn and must come out as 0:00, not 12:00.
TEST(ScheduleEditingTest, ClockTapPointsAtHourAndMinute)
{
    const struct
    {
        double x, y;
        std::optional<ClockTime> expected;
    } cases[] = {
        {190, 100, ClockTime{3, 0}}, {100, 10, ClockTime{0, 0}},  {100, 190, ClockTime{6, 0}},
        {10, 100, ClockTime{9, 0}},  {99.9, 10, ClockTime{0, 0}}, {5, 5, std::nullopt},
        {200, 100, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clockTapTime(c.x, c.y), c.expected) << c.x << "," << c.y;
    // An hour spans 30 degrees, so 3.5 hours lie 105 degrees clockwise from the top, which reads
    // as half past three.
    const std::optional<ClockTime> half =
        clockTapTime(100 + 50 * std::sin(3.5 * M_PI / 6), 100 - 50 * std::cos(3.5 * M_PI / 6));
    EXPECT_EQ(half, (ClockTime{3, 30}));
}

// Day n is the bit 1 << n, and 127 has all seven set. Toggling starts from the shown mask, so day
// 1 taken from 0 gives 127 - 2 = 125. A mask of 0 left by the last day off is shown as every day
// again.
TEST(ScheduleEditingTest, WeekdayMaskZeroStandsForEveryDay)
{
    EXPECT_EQ(shownWeekdays(0), 127);
    EXPECT_EQ(shownWeekdays(62), 62);
    EXPECT_EQ(toggledWeekday(0, 1), 125) << "Monday off from every day";
    EXPECT_EQ(toggledWeekday(62, 1), 60);
    EXPECT_EQ(toggledWeekday(60, 1), 62);
    EXPECT_EQ(toggledWeekday(1, 0), 0) << "the last day off leaves 0";
}

// A date is held as year * 10000 + month * 100 + day, with 0 for a star: 5-1-2026 gives 20260105
// and *-6-2027 gives 20270600. 29 February passes without a year but not with 2027, which is no
// leap year. Empty text counts as three stars, while an empty third part is refused.
TEST(ScheduleEditingTest, PeriodDatesReadAsTheyAreShownAndTyped)
{
    const struct
    {
        const char *text;
        std::optional<int> value;
        const char *shown; // the text of the value
    } cases[] = {
        {"5-1-2026", 20260105, "5-1-2026"},
        {"05.01.2026", 20260105, "5-1-2026"},
        {" 17 / 12 / 2027 ", 20271217, "17-12-2027"},
        {"24-12-*", 1224, "24-12-*"},
        {"*-6-2027", 20270600, "*-6-2027"},
        {"29-2-*", 229, "29-2-*"},
        {"*-*-*", 0, "*-*-*"},
        {"", 0, "*-*-*"},
        {"29-2-2027", std::nullopt, ""},
        {"31-4-2026", std::nullopt, ""},
        {"5-13-2026", std::nullopt, ""},
        {"5-1-26", std::nullopt, ""},
        {"5-1-", std::nullopt, ""},
        {"5-1", std::nullopt, ""},
        {"5-1-2026-1", std::nullopt, ""},
        {"a-b-c", std::nullopt, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parsePeriodDate(QString::fromLatin1(c.text)), c.value);
        // A refused text has no value to turn back. The way back writes hyphens and no leading
        // zeros, whichever separators were typed.
        if (c.value) {
            EXPECT_EQ(periodDateText(*c.value).toStdString(), c.shown);
        }
    }
}

} // namespace
