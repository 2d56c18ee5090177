/*
 * Checks how a scheduler entry is put into words, coloured and copied, and how sun-bound times and
 * action colours are worked out. The description tests walk tables: a row becomes a fresh
 * SchedulerListItem, and getDescString(1), which tells when, or getDescString(2), which tells
 * what, is compared with the expected text. Those texts are English, so the tests that compare
 * them hold a LanguageScope until they end. The copy test builds an entry with its own times and
 * actions and looks at which parts are duplicated, shared or reset by CopyFrom.
 */
#include "core/SceneListItem.h"
#include "core/SchedulerListItem.h"
#include "support/LanguageScope.h"

#include <QDate>
#include <gtest/gtest.h>
#include <QObject>

using orvixtest::LanguageScope;

namespace {

// Taken from the clock because the wording depends on the current year; a fixed number here would
// turn into a past year as time goes by and change the expected text.
const int thisYear = QDate::currentDate().year();

// One row for the first description line. An stype of 1 or 2 replaces the whole time part by the
// scheduler's kind, whatever date, weekday and time the row holds.
struct WhenCase
{
    const char *what;
    // Zero in year, month or day and -1 in hour or minute leave that part open. wday is a bit mask
    // with bit 0 for Sunday and bit 1 for Monday: 62 is 2+4+8+16+32, Monday to Friday, and 127 is
    // the whole week, which is not spelled out.
    int year, month, day, wday, hour, minute;
    // With this set, hour 253 means sunrise and 254 sunset, and minute holds the offset plus 128:
    // 158 gives +30 minutes, 8 gives -120 minutes, shown as -2 hours. Without it the same numbers
    // are printed as a plain time, 253:128.
    bool sunenabled;
    int stype;
    QString expected;
};

// Sets just the fields the first line is tested on; the others keep the defaults of
// SchedulerListItem.
SchedulerListItem entryFor(const WhenCase &c)
{
    SchedulerListItem entry;
    entry.name = "Lights";
    entry.year = c.year;
    entry.month = c.month;
    entry.day = c.day;
    entry.wday = c.wday;
    entry.hour = c.hour;
    entry.minute = c.minute;
    entry.sunenabled = c.sunenabled;
    entry.stype = c.stype;
    return entry;
}

} // namespace

TEST(SchedulerListItemTest, FirstLineTellsWhenTheEntryRuns)
{
    LanguageScope english(QStringLiteral("en"));
    const QString y = QString::number(thisYear);
    const QString next = QString::number(thisYear + 1);
    // A past year is left out and an open day then leaves no trace, as in Mar-7:05. This year or a
    // later one is printed, and open parts beside it become stars, as in -May-* 12:00. With no
    // date at all, only the time or the weekdays remain.
    const WhenCase cases[] = {
        {"past year", 2019, 3, 0, 0, 7, 5, false, 0, "Lights - Mar-7:05"},
        {"past year with day", 2019, 3, 4, 0, 7, 5, false, 0, "Lights - Mar-4 7:05"},
        {"this year", thisYear, 12, 24, 0, 18, 30, false, 0, "Lights - " + y + "-Dec-24 18:30"},
        {"any day", thisYear, 5, 0, 0, 12, 0, false, 0, "Lights - " + y + "-May-* 12:00"},
        {"any month", thisYear + 1, 0, 0, 0, -1, -1, false, 0, "Lights - " + next + "-*-*:*"},
        {"any date", 0, 0, 0, 0, -1, -1, false, 0, "Lights - *:*"},
        {"every day", 0, 0, 0, 127, 7, 5, false, 0, "Lights - 7:05"},
        {"Monday and Sunday", 0, 0, 0, 3, 7, 5, false, 0, "Lights - (Mon Sun ) 7:05"},
        {"working week", 0, 0, 0, 62, 6, 45, false, 0, "Lights - (Mon Tue Wed Thu Fri ) 6:45"},
        {"any minute", 0, 0, 0, 0, 9, -1, false, 0, "Lights - 9:*"},
        {"sunrise", 0, 0, 0, 0, 253, 158, true, 0, "Lights - Sunrise +30 mins"},
        {"sunset", 0, 0, 0, 0, 254, 8, true, 0, "Lights - Sunset -2 hours"},
        {"sun times off", 0, 0, 0, 0, 253, 128, false, 0, "Lights - 253:128"},
        {"day scheduler", thisYear, 3, 4, 3, 7, 5, false, 1, "Lights - Day scheduler"},
        {"week scheduler", 0, 0, 0, 0, 7, 5, false, 2, "Lights - Week scheduler"},
    };
    for (const WhenCase &c : cases)
        EXPECT_EQ(entryFor(c).getDescString(1), c.expected) << c.what;
}

// The first line leaves out a past year such as 2019. That must happen for the text alone:
// clearing the year in the entry, or marking it changed, would alter stored data just by showing
// it.
TEST(SchedulerListItemTest, DescribingAPastYearLeavesTheEntryAlone)
{
    SchedulerListItem entry;
    entry.year = 2019;
    entry.getDescString(1);
    EXPECT_EQ(entry.year, 2019);
    EXPECT_FALSE(entry.changed);
}

TEST(SchedulerListItemTest, ActionChangeIsDescribedByItsKindOnly)
{
    LanguageScope english(QStringLiteral("en"));
    SchedulerListItem entry;
    entry.name = "Lights";
    // Component -3 marks a change of action. It takes over the first line, so even the name is
    // left out, and the second line stays empty.
    entry.componentID = -3;
    EXPECT_EQ(entry.getDescString(1), "Change action");
    EXPECT_EQ(entry.getDescString(2), "");
}

namespace {

struct ActionCase
{
    const char *what;
    // A componentID of -1 is a scenario and -5 to -8 are script commands; these need a sceneID
    // other than 0, or the text is empty. A positive componentID is a component whose item's rtype
    // picks the wording.
    int sceneID, componentID, stype;
    // Not owned: it points at a local item of the test, which has to outlive the row and the entry
    // made from it.
    SceneListItem *item;
    // Switch, dimmer and HVAC rows read ivalue, while the temperature row reads fvalue.
    int ivalue;
    double fvalue;
    // Put in brackets behind the name of a scene command, and left out with its brackets when
    // empty.
    const char *commandval;
    const char *expected;
};

// The parent is kept as a bare pointer, so the parent item must be a variable that lives at least
// as long as the item returned here.
SceneListItem itemOf(const char *name, int rtype, SceneListItem *parent = nullptr)
{
    SceneListItem item;
    item.name = name;
    item.rtype = rtype;
    item.parent = parent;
    return item;
}

} // namespace

TEST(SchedulerListItemTest, SecondLineTellsWhatTheEntryDoes)
{
    LanguageScope english(QStringLiteral("en"));
    // The words stay English while the number format is German, which is why 21.5 is expected as
    // 21,5.
    orvixtest::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    SceneListItem evening = itemOf("Evening", -1);
    SceneListItem lamp = itemOf("Lamp", 0), dimmer = itemOf("Hall", 1);
    SceneListItem hvac = itemOf("Living", 31), temperature = itemOf("Living", 32);
    SceneListItem value = itemOf("Level", 2);
    // The command has a parent, so its text begins with the scene's name, "Evening - Blinds down";
    // the other has none and shows its own name alone.
    SceneListItem command = itemOf("Blinds down", -1, &evening), lone = itemOf("Bell", -1);
    // Rows without an item expect an empty text instead of a crash on the null pointer, except for
    // time and date, which needs no item. An HVAC mode outside the known range, here 9, is worded
    // as Auto.
    const ActionCase cases[] = {
        {"scene", 4, -1, 0, &evening, 0, 0, "", "Scenario 'Evening'"},
        {"scene without item", 4, -1, 0, nullptr, 0, 0, "", ""},
        {"script", 4, -5, 0, &evening, 0, 0, "", "Script 'Evening'"},
        {"start script", 4, -6, 0, &evening, 0, 0, "", "Start script 'Evening'"},
        {"restart script", 4, -7, 0, &evening, 0, 0, "", "Restart script 'Evening'"},
        {"stop script", 4, -8, 0, &evening, 0, 0, "", "Stop script 'Evening'"},
        {"scene id missing", 0, -1, 0, &evening, 0, 0, "", ""},
        {"switch on", 0, 7, 0, &lamp, 1, 0, "", "Set switch 'Lamp' on"},
        {"switch off", 0, 7, 0, &lamp, 0, 0, "", "Set switch 'Lamp' off"},
        {"dimmer", 0, 7, 0, &dimmer, 50, 0, "", "Set dimmer to 50%"},
        {"hvac", 0, 7, 0, &hvac, 2, 0, "", "Set HVAC mode 'Living' to Standby"},
        {"hvac out of range", 0, 7, 0, &hvac, 9, 0, "", "Set HVAC mode 'Living' to Auto"},
        {"temperature", 0, 7, 0, &temperature, 0, 21.5, "", "Set temperature 'Living' to 21,5 ºC"},
        {"other value", 0, 7, 0, &value, 3, 0, "", "'Level'"},
        {"component without item", 0, 7, 0, nullptr, 1, 0, "", ""},
        {"time and date", 0, -2, 0, nullptr, 0, 0, "", "Send time/date"},
        {"scene command", 0, -10, 0, &command, 0, 0, "x=1", "Evening - Blinds down (x=1)"},
        {"lone command", 0, -10, 0, &lone, 0, 0, "", "Bell"},
        {"command without item", 0, -10, 0, nullptr, 0, 0, "x=1", ""},
        {"day scheduler", 0, 7, 1, &lamp, 1, 0, "", ""},
        {"week scheduler", 4, -1, 2, &evening, 0, 0, "", ""},
        {"script outside a scene", 0, -5, 0, &evening, 0, 0, "", ""},
    };
    for (const ActionCase &c : cases) {
        SchedulerListItem entry;
        entry.sceneID = c.sceneID;
        entry.componentID = c.componentID;
        entry.stype = c.stype;
        entry.sceneItem = c.item;
        entry.ivalue = c.ivalue;
        entry.fvalue = c.fvalue;
        entry.commandval = c.commandval;
        // The expected text is decoded as UTF-8 because the temperature row holds the sign º,
        // which is more than one byte.
        EXPECT_EQ(entry.getDescString(2), QString::fromUtf8(c.expected)) << c.what;
    }
}

namespace {

struct ColorCase
{
    int componentID, enabledComponent, enabled;
    quint32 expected;
};

} // namespace

TEST(SchedulerListItemTest, DescriptionColour)
{
    // Colours are ARGB with full opacity. Component -3 is black whatever else is set. Otherwise an
    // enabled of 3 gives grey first; then an enabledComponent other than -1 gives dark blue for 0
    // and 1 alike; with -1, enabled 0 is dark red, 1 dark green and 2 black.
    const ColorCase cases[] = {
        {-3, -1, 1, 0xFF000000}, {-3, 5, 3, 0xFF000000}, {7, -1, 0, 0xFF8B0000},
        {7, -1, 1, 0xFF004400},  {7, -1, 3, 0xFFA9A9A9}, {7, -1, 2, 0xFF000000},
        {7, 5, 3, 0xFFA9A9A9},   {7, 5, 0, 0xFF00008B},  {7, 5, 1, 0xFF00008B},
    };
    for (const ColorCase &c : cases) {
        SchedulerListItem entry;
        entry.componentID = c.componentID;
        entry.enabledComponent = c.enabledComponent;
        entry.enabled = c.enabled;
        EXPECT_EQ(entry.getDescColor(), c.expected)
            << c.componentID << " " << c.enabledComponent << " " << c.enabled;
    }
}

TEST(SchedulerListItemTest, CopyFromMakesItsOwnTimesAndActions)
{
    SceneListItem scene;
    QObject editor;
    SchedulerListItem source;
    source.name = "Morning";
    source.sceneItem = &scene;
    source.hour = 253;
    source.minute = 158;
    source.sunrisetime = 612;
    source.changed = true;
    source.addnotallowed = true;
    source.parent = &editor;
    // The two times get different ids, 1 and 2, so that a copy in the wrong order would show.
    for (int i = 0; i < 2; ++i) {
        auto time = std::make_unique<SchedulerTime>();
        time->sdid = i + 1;
        time->sunrise = true;
        time->diffmin = 30;
        source.times.push_back(std::move(time));
    }
    auto action = std::make_unique<SchedulerAction>();
    action->name = "Blinds";
    action->color = "green";
    action->sceneItem = &scene;
    source.actions.push_back(std::move(action));

    SchedulerListItem copy;
    // The target starts with a time of its own. CopyFrom has to replace it: were the lists joined,
    // the copy would hold three times instead of two.
    copy.times.push_back(std::make_unique<SchedulerTime>());
    copy.CopyFrom(source);

    EXPECT_EQ(copy.name, "Morning");
    EXPECT_EQ(copy.sceneItem, &scene);
    EXPECT_EQ(copy.hour, 253);
    EXPECT_EQ(copy.minute, 158);
    EXPECT_EQ(copy.sunrisetime, 612);
    // The changed mark, the addnotallowed mark and the parent belong to the entry's place in an
    // editor, not to its content, so the copy has none of them although the source has all three
    // set.
    EXPECT_FALSE(copy.changed);
    EXPECT_FALSE(copy.addnotallowed);
    EXPECT_EQ(copy.parent, nullptr);
    ASSERT_EQ(copy.times.size(), 2u);
    // Other pointers with equal content show a deep copy. The sceneItem pointers, by contrast,
    // stay shared with the source, since the entry only refers to that item.
    EXPECT_NE(copy.times[0].get(), source.times[0].get());
    EXPECT_EQ(copy.times[1]->sdid, 2);
    EXPECT_EQ(copy.times[1]->diffmin, 30);
    ASSERT_EQ(copy.actions.size(), 1u);
    EXPECT_NE(copy.actions[0].get(), source.actions[0].get());
    EXPECT_EQ(copy.actions[0]->color, "green");
    EXPECT_EQ(copy.actions[0]->sceneItem, &scene);

    // A later change in the source must not reach the copy.
    source.times[0]->sdid = 99;
    EXPECT_EQ(copy.times[0]->sdid, 1);

    // Copying an entry onto itself must keep its lists; emptying the target before reading the
    // source would lose both times.
    copy.CopyFrom(copy);
    EXPECT_EQ(copy.times.size(), 2u);
}

namespace {

struct SunCase
{
    bool sunrise, sunset;
    int diffmin;
    // Sun times are clock readings written as one number, hours times 100 plus minutes: 612 is
    // 6:12 and 2350 is 23:50. They cannot be added to diffmin directly.
    int sunriseTime, sunsetTime;
    int hour, min;
};

} // namespace

TEST(SchedulerTimeTest, UpdateTimeFollowsTheSunWithinTheDay)
{
    // 630 plus 45 minutes is 7:15, not 675. Results wrap at midnight: 23:50 plus 20 gives 0:10,
    // and 0:15 less 30 gives 23:45. With both flags set, sunset wins: 18:00 plus 10 is 18:10.
    const SunCase cases[] = {
        {true, false, 0, 612, 1830, 6, 12},    {true, false, 45, 630, 1830, 7, 15},
        {false, true, -30, 630, 1800, 17, 30}, {true, true, 10, 630, 1800, 18, 10},
        {true, false, 20, 2350, 1800, 0, 10},  {true, false, -30, 15, 1800, 23, 45},
        {false, false, 30, 630, 1800, 1, 2},
    };
    for (const SunCase &c : cases) {
        SchedulerTime time;
        time.sunrise = c.sunrise;
        time.sunset = c.sunset;
        time.diffmin = c.diffmin;
        // 1:02 is the result of none of the sun rows, so the last row, which has neither flag,
        // shows that a plain time is left untouched.
        time.hour = 1;
        time.min = 2;
        time.updateTime(c.sunriseTime, c.sunsetTime);
        EXPECT_EQ(time.hour, c.hour) << c.sunriseTime << " " << c.diffmin;
        EXPECT_EQ(time.min, c.min) << c.sunriseTime << " " << c.diffmin;
    }
}

// The second argument picks the shade: 1 the fill, 2 the lighter tint. Names are matched with
// their letter case, so "Blue" is unknown and, like the empty name, falls back to red.
TEST(SchedulerActionTest, ActionColoursHaveAFillAndALighterTint)
{
    const struct
    {
        const char *name;
        quint32 fill;
        quint32 tint;
    } cases[] = {
        {"red", 0xFFFC0D1B, 0xFFF9616A},    {"blue", 0xFF36ADF5, 0xFF7BC7F5},
        {"yellow", 0xFFFCCA43, 0xFFF9DA83}, {"green", 0xFF6CDA4B, 0xFF9DE488},
        {"orange", 0xFFFA9339, 0xFFF8B67D}, {"purple", 0xFFC676DC, 0xFFD6A6E4},
        {"", 0xFFFC0D1B, 0xFFF9616A},       {"Blue", 0xFFFC0D1B, 0xFFF9616A},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(getActionColor(QString::fromLatin1(c.name), 1), c.fill) << c.name;
        EXPECT_EQ(getActionColor(QString::fromLatin1(c.name), 2), c.tint) << c.name;
    }
}
