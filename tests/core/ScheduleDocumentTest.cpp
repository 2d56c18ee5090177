/*
 * Pins down the text that saves or deletes a schedule, and the number given to a new one. Most
 * save tests fill a SchedulerListItem, let prepareScheduleForSave convert its values, and then
 * pass it to scheduleSaveDocument; the sun offset enters in the first step and the current year in
 * the second. The type in stype decides the tail: a standard schedule ends with its own target,
 * while day and week schedules add blocks of actions and times. Some tests compare the whole text,
 * others look for whole lines in it.
 */
#include "core/ScheduleDocument.h"
#include "core/SceneListItem.h"
#include "core/SchedulerListItem.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Passed in as the current year, so the results do not depend on the day the tests run.
constexpr int thisYear = 2026;

// The lines of a save document from "<sceneID>" to "<command>", around the values of a
// standard schedule's target.
QString targetLines(int sceneID, int componentID, int ivalue, const QString &fvalue, int rvalue,
                    const QString &command)
{
    // Each arg call fills the lowest marker still left, so the calls must stay in marker order.
    // The command comes last, so a percent sign in it is not taken for a marker. fvalue is text
    // because its exact spelling, such as "21.5" or "0", is checked.
    return QStringLiteral("<sceneID>%1</sceneID>\n<componentID>%2</componentID>\n"
                          "<ivalue>%3</ivalue>\n<fvalue>%4</fvalue>\n<rvalue>%5</rvalue>\n"
                          "<gvalue>0</gvalue>\n<bvalue>0</bvalue>\n<command>%6</command>\n")
        .arg(sceneID)
        .arg(componentID)
        .arg(ivalue)
        .arg(fvalue)
        .arg(rvalue)
        .arg(command);
}

std::unique_ptr<SchedulerAction> action(int nr, const QString &name, const QString &colour,
                                        int componentID, int sceneID, int rvalue)
{
    auto a = std::make_unique<SchedulerAction>();
    a->nr = nr;
    a->aid = nr;
    a->name = name;
    a->color = colour;
    a->componentID = componentID;
    a->sceneID = sceneID;
    a->rvalue = rvalue;
    return a;
}

// actionPos counts from 1 in the schedule's list of actions, so 2 points at the second one.
std::unique_ptr<SchedulerTime> time(int sdid, int actionPos, int wday, int hour, int min)
{
    auto t = std::make_unique<SchedulerTime>();
    t->sdid = sdid;
    t->action = actionPos;
    t->wday = wday;
    t->hour = hour;
    t->min = min;
    return t;
}

// Comparing the whole text fixes the order of elements and the absence of a line feed at the end.
// The weekday mask 62 is 2 + 4 + 8 + 16 + 32, the bits of days 1 to 5.
TEST(ScheduleDocumentTest, StandardScheduleDocumentIsExact)
{
    SchedulerListItem entry;
    entry.nr = 4;
    entry.name = QStringLiteral("Wake up");
    entry.enabled = 1;
    entry.wday = 62;
    entry.hour = 6;
    entry.minute = 45;
    entry.componentID = 11;
    entry.ivalue = 80;
    entry.fvalue = 21.5;
    entry.actions.push_back(action(1, "kept out", "red", 11, 0, 0)); // a standard writes none
    prepareScheduleForSave(entry, 0);
    EXPECT_EQ(scheduleSaveDocument(entry, thisYear),
              "<schedule>\n<nr>4</nr>\n<type>0</type>\n<name>Wake up</name>\n<enabled>1</enabled>\n"
              "<enabledComponent>-1</enabledComponent>\n"
              "<enabledComponentOptions>0</enabledComponentOptions>\n"
              "<enabledFrom>0</enabledFrom>\n<enabledTo>0</enabledTo>\n<year>0</year>\n"
              "<month>0</month>\n<day>0</day>\n<wday>62</wday>\n<hour>6</hour>\n"
              "<minute>45</minute>\n" +
                  targetLines(0, 11, 80, "21.5", 0, QString()) + "</schedule>");
}

// The moments and targets of a day schedule stand in its two blocks, so its own hour and minute
// read 255 and its own target is zero. enabled is 3, the mode in which the two period dates are
// written.
TEST(ScheduleDocumentTest, DayScheduleWritesItsActionsAndTimes)
{
    SchedulerListItem entry;
    entry.nr = -2;
    entry.stype = 1;
    entry.name = QStringLiteral("Heating");
    entry.enabled = 3;
    entry.enabledComponent = -2;
    entry.fromdd = 20270105;
    entry.todd = 20270301;
    entry.actions.push_back(action(1, "Comfort", "red", 14, 0, 0));
    entry.actions.push_back(action(2, "Stop pump", "blue", -8, 3, 3)); // actions keep -8
    entry.times.push_back(time(1, 1, 0, 6, 30));
    // Held in a variable so the sun fields can be set before ownership moves into entry.times;
    // after the move sunset is empty.
    auto sunset = time(2, 2, 0, 17, 30);
    sunset->sunset = true;
    sunset->diffmin = -30;
    entry.times.push_back(std::move(sunset));
    prepareScheduleForSave(entry, 0);
    const QString actionLines =
        "<actions>\n"
        "<action>\n<nr>1</nr>\n<id>1</id>\n<name>Comfort</name>\n<color>red</color>\n"
        "<sceneID>0</sceneID>\n<componentID>14</componentID>\n<ivalue>0</ivalue>\n"
        "<fvalue>0</fvalue>\n<rvalue>0</rvalue>\n<gvalue>0</gvalue>\n<bvalue>0</bvalue>\n"
        "<command></command>\n</action>\n"
        "<action>\n<nr>2</nr>\n<id>2</id>\n<name>Stop pump</name>\n<color>blue</color>\n"
        "<sceneID>3</sceneID>\n<componentID>-8</componentID>\n<ivalue>0</ivalue>\n"
        "<fvalue>0</fvalue>\n<rvalue>3</rvalue>\n<gvalue>0</gvalue>\n<bvalue>0</bvalue>\n"
        "<command></command>\n</action>\n"
        "</actions>\n";
    // A sun time keeps its clock time, 17:30, and adds an empty sunset element and the offset
    // after it; a plain time has neither.
    const QString timeLines = "<times>\n"
                              "<time>\n<sdid>1</sdid>\n<action>1</action>\n<wday>0</wday>\n"
                              "<hour>6</hour>\n<min>30</min>\n</time>\n"
                              "<time>\n<sdid>2</sdid>\n<action>2</action>\n<wday>0</wday>\n"
                              "<hour>17</hour>\n<min>30</min>\n<sunset></sunset>\n"
                              "<diffmin>-30</diffmin>\n</time>\n"
                              "</times>\n";
    EXPECT_EQ(scheduleSaveDocument(entry, thisYear),
              "<schedule>\n<nr>-2</nr>\n<type>1</type>\n<name>Heating</name>\n<enabled>3</enabled>\n"
              "<enabledComponent>-2</enabledComponent>\n"
              "<enabledComponentOptions>0</enabledComponentOptions>\n"
              "<enabledFrom>20270105</enabledFrom>\n<enabledTo>20270301</enabledTo>\n"
              "<year>0</year>\n<month>0</month>\n<day>0</day>\n<wday>0</wday>\n"
              "<hour>255</hour>\n<minute>255</minute>\n" +
                  targetLines(0, 0, 0, "0", 0, QString()) + actionLines + timeLines +
                  "</schedule>");
}

// Looks at the start and the end, which hold what differs from a day schedule: type 2, and the
// weekdays 1 and 7 where the day schedule's times have 0.
TEST(ScheduleDocumentTest, WeekScheduleWritesWeekdaysAndSunTimes)
{
    SchedulerListItem entry;
    entry.nr = 7;
    entry.stype = 2;
    entry.name = QStringLiteral("Blinds");
    entry.enabled = 0;
    entry.actions.push_back(action(1, "Up", "green", 36, 0, 0));
    auto sunrise = time(3, 1, 1, 8, 12);
    sunrise->sunrise = true;
    sunrise->diffmin = 60;
    entry.times.push_back(std::move(sunrise));
    entry.times.push_back(time(4, 1, 7, 9, 0));
    prepareScheduleForSave(entry, 0);
    const QString document = scheduleSaveDocument(entry, thisYear);
    EXPECT_TRUE(document.startsWith("<schedule>\n<nr>7</nr>\n<type>2</type>\n<name>Blinds</name>\n"
                                    "<enabled>0</enabled>\n"));
    EXPECT_TRUE(document.endsWith(
        "<times>\n"
        "<time>\n<sdid>3</sdid>\n<action>1</action>\n<wday>1</wday>\n<hour>8</hour>\n"
        "<min>12</min>\n<sunrise></sunrise>\n<diffmin>60</diffmin>\n</time>\n"
        "<time>\n<sdid>4</sdid>\n<action>1</action>\n<wday>7</wday>\n<hour>9</hour>\n"
        "<min>0</min>\n</time>\n"
        "</times>\n</schedule>"))
        << qPrintable(document);
}

// One line of the document of a standard schedule prepared after change.
struct LineCase
{
    const char *what;
    // Applied to a fresh entry before it is prepared, so it sets values in their unprepared form,
    // such as minute -1 for the written 255.
    std::function<void(SchedulerListItem &)> change;
    // Minutes before or after the sun event. With hour 254 or 253 the written minute is 128 plus
    // this offset: 128 - 15 = 113 and 128 + 120 = 248.
    int sunOffset;
    QStringList lines; // each must stand in the document as a whole line
};

TEST(ScheduleDocumentTest, PreparedValuesAsWritten)
{
    // Declared outside the loop because entries point to it through sceneItem. Its cid begins the
    // written command, followed by a comma and commandval, even when that is empty.
    SceneListItem volume;
    volume.iscommand = true;
    volume.cid = QStringLiteral("c2");
    // The vanished command has component -3 and no sceneItem, so its text comes from the stored
    // command and commandval, and -10 is written. A line break in a name becomes a space, which
    // keeps the element on one line. Period dates are dropped with enabled 1, while mode 3 keeps
    // them.
    const LineCase cases[] = {
        {"sunset with offset -15", [](auto &e) { e.hour = 254; }, -15,
         {"<hour>254</hour>", "<minute>113</minute>"}},
        {"sunrise with offset +120", [](auto &e) { e.hour = 253; }, 120,
         {"<hour>253</hour>", "<minute>248</minute>"}},
        {"every hour and minute", [](auto &e) { e.hour = -1, e.minute = -1; }, 0,
         {"<hour>255</hour>", "<minute>255</minute>"}},
        {"stop script travels as -5 with 3",
         [](auto &e) { e.componentID = -8, e.sceneID = 5, e.rvalue = 0; }, 0,
         {"<componentID>-5</componentID>", "<rvalue>3</rvalue>", "<sceneID>5</sceneID>"}},
        {"start script travels as -5 with 1", [](auto &e) { e.componentID = -6; }, 0,
         {"<componentID>-5</componentID>", "<rvalue>1</rvalue>"}},
        {"command with its value",
         [&](auto &e) { e.componentID = -10, e.sceneItem = &volume, e.commandval = "35"; }, 0,
         {"<componentID>-10</componentID>", "<command>c2,35</command>"}},
        {"command with an empty value keeps the comma",
         [&](auto &e) { e.componentID = -10, e.sceneItem = &volume; }, 0,
         {"<command>c2,</command>"}},
        {"vanished command is written back as it was",
         [](auto &e) { e.componentID = -3, e.command = "c9", e.commandval = "1"; }, 0,
         {"<componentID>-10</componentID>", "<command>c9,1</command>"}},
        {"user text is escaped",
         [](auto &e) { e.name = "Tom & Jerry <b>\nnext"; }, 0,
         {"<name>Tom &amp; Jerry &lt;b&gt; next</name>"}},
        {"a year gone by is every year", [](auto &e) { e.year = thisYear - 1; }, 0,
         {"<year>0</year>"}},
        {"this year stays", [](auto &e) { e.year = thisYear, e.month = 5, e.day = 9; }, 0,
         {"<year>2026</year>", "<month>5</month>", "<day>9</day>"}},
        {"enabling component 0 means none and disabled",
         [](auto &e) { e.enabledComponent = 0, e.enabled = 1; }, 0,
         {"<enabled>0</enabled>", "<enabledComponent>-1</enabledComponent>"}},
        {"no period outside the period mode",
         [](auto &e) { e.enabled = 1, e.fromdd = 20260101, e.todd = 20260202; }, 0,
         {"<enabledFrom>0</enabledFrom>", "<enabledTo>0</enabledTo>"}},
        {"object dependent and inverted",
         [](auto &e) { e.enabled = 2, e.enabledComponent = 12, e.enabledOptions = 1; }, 0,
         {"<enabled>2</enabled>", "<enabledComponent>12</enabledComponent>",
          "<enabledComponentOptions>1</enabledComponentOptions>"}},
        {"real value with a dot", [](auto &e) { e.componentID = 14, e.fvalue = 19.25; }, 0,
         {"<fvalue>19.25</fvalue>"}},
    };
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A new entry per case keeps one change from showing up in the next; hour 7 and minute 0
        // are the base that a change starts from.
        SchedulerListItem entry;
        entry.nr = 3;
        entry.hour = 7;
        entry.minute = 0;
        c.change(entry);
        prepareScheduleForSave(entry, c.sunOffset);
        const QStringList written = scheduleSaveDocument(entry, thisYear).split('\n');
        for (const QString &line : c.lines)
            EXPECT_TRUE(written.contains(line)) << qPrintable(line);
        EXPECT_FALSE(written.contains("<actions>")) << "a standard schedule has no actions block";
    }
}

// prepareScheduleForSave is not called here, so the escaping and the change from -3 to -10 in
// actions are the work of scheduleSaveDocument itself.
TEST(ScheduleDocumentTest, ActionTextsAreEscapedAndVanishedCommandsKept)
{
    SchedulerListItem entry;
    entry.stype = 1;
    auto a = action(1, "Bath <hot>", "red & blue", -3, 0, 0);
    a->command = QStringLiteral("c9");
    a->commandval = QStringLiteral("on");
    entry.actions.push_back(std::move(a));
    const QStringList written = scheduleSaveDocument(entry, thisYear).split('\n');
    for (const char *line : {"<name>Bath &lt;hot&gt;</name>", "<color>red &amp; blue</color>",
                             "<componentID>-10</componentID>", "<command>c9,on</command>"})
        EXPECT_TRUE(written.contains(line)) << line;
}

// The line feed after the closing element is part of the expected text; the save document ends
// without one.
TEST(ScheduleDocumentTest, DeleteDocumentEndsWithALineFeed)
{
    EXPECT_EQ(scheduleDeleteDocument(-6), "<schedule>\n<nr>-6</nr>\n<delete></delete>\n</schedule>\n");
}

// The result is one below the negated largest absolute value listed, and an empty list counts as
// 1. For -2, 9 and 4 that is -(9 + 1) = -10; for 3 and -5 it is -6, as the sign is ignored.
TEST(ScheduleDocumentTest, NewScheduleNumberLiesBeyondEveryNumberListed)
{
    const struct
    {
        std::vector<int> listed;
        int expected;
    } cases[] = {{{}, -2}, {{3, -5}, -6}, {{0, 1}, -2}, {{2}, -3}, {{-2, 9, 4}, -10}};
    for (const auto &c : cases) {
        std::vector<std::unique_ptr<SchedulerListItem>> schedules;
        for (int nr : c.listed) {
            schedules.push_back(std::make_unique<SchedulerListItem>());
            schedules.back()->nr = nr;
        }
        EXPECT_EQ(newScheduleNumber(schedules), c.expected);
    }
}

} // namespace
