/*
 * Exercises the panel that edits a schedule's day or week times, and the box that steps through
 * sun offsets. The tests fill a SchedulerListItem, hand it to the panel and then call the panel's
 * click handlers in the order a user would cause them: a cell or a time is clicked, a menu entry
 * chosen, the controls set and OK pressed. The panel works on the schedule itself, so results are
 * read from its times, from the calendar's items and from the count of timesChanged signals. The
 * popup menu is hidden by hand because the handlers are called directly.
 */
#include "shell/ScheduleDayWeekPanel.h"
#include "core/SchedulerListItem.h"
#include "shell/SunOffsetBox.h"
#include "views/TCalView.h"
#include "widgets/oDesign.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Clock times written as hours times 100 plus minutes: 700 is 7:00 and 1800 is 18:00.
constexpr int sunrise = 700;
constexpr int sunset = 1800;

// Filled by position in the tests, so the order of the members matters: {1, 23, 0, 1, -30, false,
// true} is weekday 1, 23:00, action 1, 30 minutes before sunset.
struct Time
{
    int wday;
    int hour;
    int min;
    int action;
    int diffmin = 0;
    bool rise = false;
    bool set = false;
    int sdid = 0;
};

// Takes a time by value as sdid, action, wday, sunrise, sunset, diffmin, hour and min, so one
// comparison covers the lot and a copy taken earlier shows whether anything changed.
auto fields(const SchedulerTime &time)
{
    return std::make_tuple(time.sdid, time.action, time.wday, time.sunrise, time.sunset,
                           time.diffmin, time.hour, time.min);
}

class ScheduleDayWeekPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setDesign(0);
        addAction("On", "green", true);
        addAction("Off", "red", true);
        addAction("Scene", "blue", false);
        changes = std::make_unique<QSignalSpy>(&panel, &ScheduleDayWeekPanel::timesChanged);
    }

    // Numbers follow the order of adding, from 1, and nr equals aid. SetUp thus gives "On" 1,
    // "Off" 2 and "Scene" 3, one more than their index in the action box.
    void addAction(const char *name, const char *color, bool continues)
    {
        auto action = std::make_unique<SchedulerAction>();
        action->nr = int(schedule.actions.size()) + 1;
        action->aid = action->nr;
        action->name = QString::fromLatin1(name);
        action->color = QString::fromLatin1(color);
        action->continues = continues;
        schedule.actions.push_back(std::move(action));
    }

    // The schedule owns the time. The returned pointer stays good when the times are sorted, since
    // only the owning pointers move, but not once the time is deleted.
    SchedulerTime *addTime(const Time &t)
    {
        auto time = std::make_unique<SchedulerTime>();
        time->wday = t.wday;
        time->hour = t.hour;
        time->min = t.min;
        time->action = t.action;
        time->diffmin = t.diffmin;
        time->sunrise = t.rise;
        time->sunset = t.set;
        time->sdid = t.sdid;
        schedule.times.push_back(std::move(time));
        return schedule.times.back().get();
    }

    // Kind 1 is the day and kind 2 the week. Opening also sorts the schedule's times and works out
    // the clock times of sun times anew, so tests that compare before and after take their first
    // copy after this call.
    void open(int kind)
    {
        schedule.stype = kind;
        panel.setSchedule(&schedule, sunrise, sunset);
        panel.setKind(kind);
    }

    TCalView &calendar() const
    {
        return panel.kind() == 1 ? *panel.DayCalView : *panel.WeekCalView;
    }

    std::vector<std::tuple<int, int, int>> order() const
    {
        std::vector<std::tuple<int, int, int>> result;
        for (const auto &time : schedule.times)
            result.emplace_back(time->wday, time->hour, time->min);
        return result;
    }

    // Declared before the panel, which keeps a pointer to it, so the schedule is destroyed after
    // the panel.
    SchedulerListItem schedule;
    ScheduleDayWeekPanel panel;
    std::unique_ptr<QSignalSpy> changes;
};

} // namespace

TEST_F(ScheduleDayWeekPanelTest, TheCalendarShowsEveryTimeInItsActionsColour)
{
    addTime({1, 8, 0, 1, 0, false, false, 1});
    addTime({1, 6, 0, 3, 0, false, false, 2});
    addTime({3, 18, 30, 2, 0, false, false, 3});
    addTime({5, 12, 0, 7, 0, false, false, 4});
    for (int kind : {2, 1}) {
        SCOPED_TRACE(kind);
        open(kind);
        EXPECT_EQ(panel.WeekCalView->isHidden(), kind == 1);
        EXPECT_EQ(panel.DayCalView->isHidden(), kind == 2);
        const auto &items = calendar().items();
        ASSERT_EQ(items.size(), 4u);
        struct Shown
        {
            int wday, hour, action;
            ArgbColor color, continues;
            const char *name;
        };
        // Listed by weekday and hour, although the 8:00 time was added before the 6:00 one. The
        // second colour is set only for actions that continue, so "Scene" has 0 there.
        const Shown expected[] = {
            {1, 6, 3, 0xFF36ADF5, 0, "Scene"},
            {1, 8, 1, 0xFF6CDA4B, 0xFF9DE488, "On"},
            {3, 18, 2, 0xFFFC0D1B, 0xFFF9616A, "Off"},
            {5, 12, 7, 0, 0, ""}, // its action is gone: no colour, no name
        };
        for (size_t index = 0; index < items.size(); ++index) {
            const TCalItem &item = *items[index];
            const Shown &shown = expected[index];
            // The day calendar has a single column, so each item gets weekday 1 there whatever its
            // time says.
            EXPECT_EQ(item.wday, kind == 1 ? 1 : shown.wday) << index;
            EXPECT_EQ(item.hour, shown.hour) << index;
            EXPECT_EQ(item.action, shown.action) << index;
            EXPECT_EQ(item.color, shown.color) << index;
            EXPECT_EQ(item.continues, shown.continues) << index;
            EXPECT_EQ(item.actionname, QString::fromLatin1(shown.name)) << index;
            // The schedule's own list is sorted along with the items, so both match index by
            // index.
            EXPECT_EQ(item.stime, schedule.times[index].get()) << index;
        }
    }
    EXPECT_EQ(changes->count(), 0); // showing the times changes nothing
}

TEST_F(ScheduleDayWeekPanelTest, TimesSortByWeekdayAndTheirSunMoment)
{
    addTime({2, 8, 0, 1});
    addTime({1, 22, 30, 2});
    addTime({1, 7, 15, 1});
    // At sunset minus 30 minutes, still holding the time of an older sunset.
    SchedulerTime *evening = addTime({1, 23, 0, 1, -30, false, true});
    SchedulerTime *morning = addTime({1, 0, 0, 2, 45, true, false});
    // Sorting goes by the recalculated moments. The evening time still says 23:00 but becomes
    // 18:00 minus 30 minutes, 17:30, and so comes before 22:30; the morning one becomes 7:00 plus
    // 45 minutes, 7:45.
    open(2);
    EXPECT_EQ(order(), (std::vector<std::tuple<int, int, int>>{
                           {1, 7, 15}, {1, 7, 45}, {1, 17, 30}, {1, 22, 30}, {2, 8, 0}}));
    EXPECT_EQ(std::make_pair(evening->hour, evening->min), std::make_pair(17, 30));
    EXPECT_EQ(std::make_pair(morning->hour, morning->min), std::make_pair(7, 45));
    EXPECT_EQ(calendar().items()[2]->stime, evening);
    EXPECT_EQ(calendar().items()[2]->hour, 17);
}

TEST_F(ScheduleDayWeekPanelTest, AnEmptyHourAddsATimeThere)
{
    struct Case
    {
        int kind;
        int code;
        int wday;
        int hour;
    };
    // A cell's code is the weekday times 100 plus the hour: 314 is weekday 3 at 14:00. Day times
    // have weekday 0, so there the code is just the hour.
    for (const Case &c : {Case{2, 314, 3, 14}, Case{1, 9, 0, 9}}) {
        SCOPED_TRACE(c.kind);
        schedule.times.clear();
        addTime({c.kind == 2 ? 1 : 0, 6, 0, 1, 0, false, false, 4});
        addTime({c.kind == 2 ? 1 : 0, 7, 0, 1, 0, false, false, 9});
        open(c.kind);
        changes->clear();

        panel.TimeClick(c.code);
        EXPECT_TRUE(panel.PopupAddItem->isEnabled());
        EXPECT_FALSE(panel.PopupChangeItem->isEnabled());
        EXPECT_FALSE(panel.PopupDeleteItem->isEnabled());
        panel.TimeItemPopup->hide();
        panel.PopupAddItemClick();

        ASSERT_TRUE(panel.timePopupShown());
        EXPECT_EQ(panel.ActionCB3->count(), 3);
        EXPECT_EQ(panel.ActionCB3->currentIndex(), 0);
        EXPECT_EQ(panel.WeekdayCB->isVisibleTo(&panel), c.kind == 2);
        EXPECT_EQ(panel.Label16->isVisibleTo(&panel), c.kind == 2);
        if (c.kind == 2) {
            // The box counts from 0 and weekdays from 1.
            EXPECT_EQ(panel.WeekdayCB->currentIndex(), c.wday - 1);
        }
        EXPECT_EQ(panel.When2CB->currentIndex(), 0);
        // Without the weekday row the rows below it move up.
        EXPECT_EQ(panel.When2CB->y(), c.kind == 2 ? 58 : 33);
        EXPECT_EQ(panel.HourSB2->value(), c.hour);
        EXPECT_EQ(panel.MinuteSB2->value(), 0);
        EXPECT_TRUE(panel.HourSB2->isVisibleTo(&panel));
        EXPECT_FALSE(panel.DiffSB2->isVisibleTo(&panel));
        EXPECT_EQ(schedule.times.size(), 2u); // not before its OK

        panel.ActionCB3->setCurrentIndex(2);
        panel.MinuteSB2->setValue(20);
        panel.OKTimeButtonClick();
        EXPECT_FALSE(panel.timePopupShown());
        ASSERT_EQ(schedule.times.size(), 3u);
        const SchedulerTime &added = *schedule.times.back();
        // The new sdid is one above the highest in use, 9 + 1 = 10, not the number of times plus
        // one. Action 3 comes from index 2 of the box. The new time is the last in the list
        // because its hour is later than the other two.
        EXPECT_EQ(fields(added), std::make_tuple(10, 3, c.wday, false, false, 0, c.hour, 20));
        EXPECT_EQ(calendar().items().size(), 3u);
        EXPECT_GT(changes->count(), 0);
        EXPECT_EQ(panel.editedTime(), nullptr);
    }
}

// The disabled menu entry is not the only guard: calling the handlers directly, right up to OK,
// must add nothing either.
TEST_F(ScheduleDayWeekPanelTest, NoTimeIsAddedWithoutAnAction)
{
    schedule.actions.clear();
    open(2);
    panel.TimeClick(108);
    EXPECT_FALSE(panel.PopupAddItem->isEnabled());
    panel.TimeItemPopup->hide();
    panel.PopupAddItemClick();
    panel.OKTimeButtonClick();
    EXPECT_TRUE(schedule.times.empty());
    EXPECT_TRUE(calendar().items().empty());
}

TEST_F(ScheduleDayWeekPanelTest, ChangingATimeEditsItInPlace)
{
    SchedulerTime *time = addTime({2, 9, 10, 1, 0, false, false, 5});
    open(2);
    panel.TimeItemClick(time);
    // Clicking a time also marks the cell it lies in, 2 * 100 + 9, without its minutes. That is
    // why adding is offered here beside changing and deleting.
    EXPECT_EQ(panel.clickedCell(), 209);
    EXPECT_TRUE(panel.PopupAddItem->isEnabled());
    EXPECT_TRUE(panel.PopupChangeItem->isEnabled());
    EXPECT_TRUE(panel.PopupDeleteItem->isEnabled());
    panel.TimeItemPopup->hide();
    panel.PopupChangeItemClick();
    ASSERT_TRUE(panel.timePopupShown());
    EXPECT_EQ(panel.HourSB2->value(), 9);
    EXPECT_EQ(panel.MinuteSB2->value(), 10);

    panel.WeekdayCB->setCurrentIndex(4);
    panel.ActionCB3->setCurrentIndex(1);
    // Index 0 is a fixed time, 1 sunrise and 2 sunset. With a sun moment chosen, the offset row
    // takes the place of the hour and minute row.
    panel.When2CB->setCurrentIndex(2);
    EXPECT_TRUE(panel.DiffSB2->isVisibleTo(&panel));
    EXPECT_TRUE(panel.DiffLabel->isVisibleTo(&panel));
    EXPECT_FALSE(panel.HourSB2->isVisibleTo(&panel));
    EXPECT_FALSE(panel.MinuteLabel->isVisibleTo(&panel));
    // From 0 the two steps go to -15 and then to -30.
    panel.DiffSB2->stepBy(-1);
    panel.DiffSB2->stepBy(-1);
    panel.OKTimeButtonClick();

    ASSERT_EQ(schedule.times.size(), 1u);
    EXPECT_EQ(schedule.times[0].get(), time);
    // Sunset 18:00 minus 30 minutes.
    EXPECT_EQ(fields(*time), std::make_tuple(5, 2, 5, false, true, -30, 17, 30));
    EXPECT_EQ(calendar().items()[0]->wday, 5);
    EXPECT_EQ(calendar().items()[0]->hour, 17);
    EXPECT_TRUE(calendar().items()[0]->sunset);
    EXPECT_GT(changes->count(), 0);
}

TEST_F(ScheduleDayWeekPanelTest, DeletingRemovesTheClickedTimeItself)
{
    // Two times alike in every field: the one clicked goes, the other stays.
    SchedulerTime *first = addTime({1, 8, 0, 1, 0, false, false, 3});
    SchedulerTime *second = addTime({1, 8, 0, 1, 0, false, false, 3});
    SchedulerTime *other = addTime({4, 20, 0, 2, 0, false, false, 1});
    open(2);
    // The second of the twins is clicked on purpose, since a search by field values would find the
    // first one.
    panel.TimeItemClick(second);
    panel.TimeItemPopup->hide();
    panel.PopupDeleteItemClick();
    ASSERT_EQ(schedule.times.size(), 2u);
    EXPECT_EQ(schedule.times[0].get(), first);
    EXPECT_EQ(schedule.times[1].get(), other);
    EXPECT_EQ(calendar().items().size(), 2u);
    // Exactly one signal for the deletion, and none from opening the schedule or clicking the
    // time.
    EXPECT_EQ(changes->count(), 1);

    // A click on a time that is no longer the schedule's opens nothing.
    panel.TimeItemClick(second);
    EXPECT_EQ(panel.editedTime(), nullptr);
    panel.PopupDeleteItemClick();
    EXPECT_EQ(schedule.times.size(), 2u);

    // Deleting the last times leaves an empty calendar.
    for (SchedulerTime *time : {first, other}) {
        panel.TimeItemClick(time);
        panel.TimeItemPopup->hide();
        panel.PopupDeleteItemClick();
    }
    EXPECT_TRUE(schedule.times.empty());
    EXPECT_TRUE(calendar().items().empty());
}

TEST_F(ScheduleDayWeekPanelTest, ATimeThatLostItsActionIsDroppedByOK)
{
    SchedulerTime *time = addTime({1, 8, 0, 1});
    addTime({1, 9, 0, 2});
    open(2);
    panel.TimeItemClick(time);
    panel.TimeItemPopup->hide();
    panel.PopupChangeItemClick();
    // Changed behind the open popup, so OK meets a time whose action is 0 and removes it from the
    // schedule instead of writing the controls back.
    time->action = 0; // its action was removed meanwhile
    panel.OKTimeButtonClick();
    ASSERT_EQ(schedule.times.size(), 1u);
    EXPECT_EQ(schedule.times[0]->hour, 9);
}

// Filling the controls from a time must not write back into it, even where a control cannot show
// the value: an unused offset of 30 appears as 0, and action 9 as no selection. OK without any
// edit must then keep those values as well.
TEST_F(ScheduleDayWeekPanelTest, ShowingATimeNeverChangesIt)
{
    struct Case
    {
        const char *what;
        int kind;
        Time time;
        int when;
        bool sunRows;
        int diff;
    };
    // The sun times already agree with the sunrise and sunset given, 7:00 + 45 minutes and 18:00 -
    // 30 minutes, so opening does not move them.
    const Case cases[] = {
        {"a fixed time keeps its offset", 2, {3, 6, 45, 2, 30, false, false, 7}, 0, false, 0},
        {"an offset between the steps", 2, {3, 7, 45, 1, 45, true, false, 7}, 1, true, 45},
        {"sunset wins over sunrise", 2, {2, 17, 30, 1, -30, true, true, 7}, 2, true, -30},
        {"an action out of the list", 2, {6, 10, 5, 9, 0, false, false, 7}, 0, false, 0},
        {"a weekday out of the week", 2, {0, 10, 5, 1, 0, false, false, 7}, 0, false, 0},
        {"a day time", 1, {0, 22, 59, 3, 0, false, false, 7}, 0, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        schedule.times.clear();
        SchedulerTime *time = addTime(c.time);
        open(c.kind);
        const auto before = fields(*time);
        changes->clear();

        panel.TimeItemClick(time);
        panel.TimeItemPopup->hide();
        panel.PopupChangeItemClick();
        EXPECT_EQ(fields(*time), before);
        EXPECT_EQ(changes->count(), 0);
        EXPECT_EQ(panel.When2CB->currentIndex(), c.when);
        EXPECT_EQ(panel.DiffSB2->isVisibleTo(&panel), c.sunRows);
        EXPECT_EQ(panel.HourSB2->isVisibleTo(&panel), !c.sunRows);
        EXPECT_EQ(panel.DiffSB2->value(), c.diff);
        // Actions 1 to 3 sit at index 0 to 2; any other leaves the box at -1.
        EXPECT_EQ(panel.ActionCB3->currentIndex(), c.time.action <= 3 ? c.time.action - 1 : -1);

        panel.OKTimeButtonClick();
        EXPECT_EQ(fields(*time), before);
    }
}

TEST_F(ScheduleDayWeekPanelTest, HostedControlsSitWhereTheKindWantsThem)
{
    QWidget enabling;
    QWidget actions;
    enabling.resize(248, 129);
    actions.resize(257, 129);
    // The panel becomes the parent of both widgets and places them, but it does not resize them
    // here. Their place depends on the kind: the action controls stand above the enabling ones for
    // a day and beside them, under the calendar, for a week.
    panel.hostControls(&enabling, &actions);
    EXPECT_EQ(enabling.parentWidget(), &panel);
    EXPECT_EQ(actions.parentWidget(), &panel);

    open(1);
    EXPECT_EQ(enabling.pos(), QPoint(8, 240));
    EXPECT_EQ(actions.pos(), QPoint(8, 8));
    EXPECT_EQ(panel.DayCalView->geometry(), QRect(264, 8, 257, 361));
    open(2);
    EXPECT_EQ(enabling.pos(), QPoint(8, 240));
    EXPECT_EQ(actions.pos(), QPoint(264, 240));
    EXPECT_EQ(panel.WeekCalView->geometry(), QRect(8, 8, 513, 225));
    // Both widgets live on the test's stack, so they leave the panel's children before they go out
    // of scope.
    enabling.setParent(nullptr);
    actions.setParent(nullptr);
}

TEST_F(ScheduleDayWeekPanelTest, ANewScheduleDropsTheTimeBeingAdded)
{
    addTime({1, 8, 0, 1});
    open(2);
    panel.TimeClick(110);
    panel.TimeItemPopup->hide();
    panel.PopupAddItemClick();
    ASSERT_TRUE(panel.timePopupShown());

    // Taking the schedule away while the popup is open must also forget the unsaved time, so the
    // OK that follows has nothing to add and the old schedule keeps its single time.
    panel.setSchedule(nullptr, sunrise, sunset);
    EXPECT_FALSE(panel.timePopupShown());
    EXPECT_EQ(panel.editedTime(), nullptr);
    EXPECT_TRUE(panel.WeekCalView->items().empty());
    panel.OKTimeButtonClick();
    EXPECT_EQ(schedule.times.size(), 1u);
}

TEST(SunOffsetBoxTest, StepsThroughTheOffsetsOfferedAndNoOthers)
{
    // The offsets offered are 0, 15, 30, 60 and 120 minutes to either side. A value between two of
    // them moves to the next one in the step's direction, 45 up to 60 or down to 30, and several
    // steps run one after another: 90 goes to 60, then 30. At the ends it stays put, and 500
    // counts as 120 before stepping down to 60.
    const struct
    {
        int from;
        int steps;
        int to;
    } cases[] = {
        {0, 1, 15},     {15, 1, 30},     {30, 1, 60},      {60, 1, 120},   {120, 1, 120},
        {120, -1, 60},  {60, -1, 30},    {30, -1, 15},     {0, -1, -15},   {-15, -1, -30},
        {-30, -1, -60}, {-60, -1, -120}, {-120, -1, -120}, {-120, 1, -60}, {-60, 1, -30},
        {45, 1, 60},    {45, -1, 30},    {-45, 1, -30},    {-45, -1, -60}, {0, 3, 60},
        {90, -2, 30},   {500, -1, 60},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nextSunOffset(c.from, c.steps), c.to) << c.from << " " << c.steps;

    SunOffsetBox box;
    box.setValue(30);
    box.stepBy(1);
    EXPECT_EQ(box.value(), 60);
    ASSERT_NE(box.findChild<QLineEdit *>(), nullptr);
    // The text field is read-only, so a user reaches other offsets by stepping and cannot type one
    // in between.
    EXPECT_TRUE(box.findChild<QLineEdit *>()->isReadOnly());
}
