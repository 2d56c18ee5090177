/*
 * Checks how the gateway's schedule list becomes entries with their times and actions. The parser
 * also gets the sunrise and sunset times known so far, which hold until the reply brings its own.
 * Settings of the whole list travel on the entries, so an empty list still yields one placeholder
 * to carry them. The helpers build a complete entry to which each test adds only what it is about.
 */
#include "gateway/ScheduleReply.h"

#include "support/LanguageScope.h"

#include <gtest/gtest.h>

namespace {

// A schedule entry as the gateway sends it; extra children go in front.
QString schedule(const QString &extra = {}, const QString &fvalue = "0")
{
    return "<schedule>" + extra +
           "<nr>5</nr><name>Heating morning</name><year>2026</year><month>12</month>"
           "<day>16</day><wday>62</wday><hour>6</hour><minute>30</minute><sceneID>0</sceneID>"
           "<componentID>40</componentID><ivalue>1</ivalue><fvalue>" +
           fvalue +
           "</fvalue><rvalue>0</rvalue><gvalue>0</gvalue><bvalue>0</bvalue>"
           "<enabledComponent>-1</enabledComponent><enabledComponentOptions>0"
           "</enabledComponentOptions><command></command></schedule>";
}

QString schedules(const QString &inner)
{
    return "<?xml version=\"1.0\"?><schedules>" + inner + "</schedules>";
}

TEST(ScheduleReplyTest, EntryWithTimesAndActions)
{
    // The 600 and 1800 passed in must give way to the 742 and 1623 of the reply. The unknown label
    // element inside the entry is to be skipped.
    const SchedulesReply reply = parseschedulersXML(
        schedules("<sun/><sunrisetime>742</sunrisetime><sunsettime>1623</sunsettime>" +
                  schedule("<type>2</type><enabled>0</enabled><todd>20</todd><label>x</label>"
                           "<times><time><sdid>1</sdid><action>2</action><wday>2</wday>"
                           "<sunrise/><diffmin>-15</diffmin></time><time><sdid>2</sdid>"
                           "<action>1</action><wday>4</wday><hour>22</hour><min>5</min></time>"
                           "</times><actions><action><nr>1</nr><id>7</id><name>Warm</name>"
                           "<color>orange</color><sceneID>0</sceneID><componentID>40</componentID>"
                           "<ivalue>0</ivalue><fvalue>21.5</fvalue><rvalue>0</rvalue><gvalue>0"
                           "</gvalue><bvalue>0</bvalue><command>heat,on</command></action>"
                           "<action><nr>2</nr><id>8</id><name>Cool</name></action></actions>",
                           "19.5")),
        600, 1800);
    ASSERT_TRUE(reply.ok());
    EXPECT_TRUE(reply.sunabled);
    // No element of this name is in the reply, yet the flag is expected for the list and for its
    // entry.
    EXPECT_TRUE(reply.weeknday);
    EXPECT_EQ(reply.sunrisetime, 742);
    EXPECT_EQ(reply.sunsettime, 1623);
    ASSERT_EQ(reply.schedules.size(), 1u);
    const SchedulerListItem &s = *reply.schedules[0];
    EXPECT_EQ(s.nr, 5);
    EXPECT_EQ(s.name, "Heating morning");
    EXPECT_EQ(s.year, 2026);
    EXPECT_EQ(s.month, 12);
    EXPECT_EQ(s.day, 16);
    EXPECT_EQ(s.wday, 62);
    EXPECT_EQ(s.hour, 6);
    EXPECT_EQ(s.minute, 30);
    EXPECT_EQ(s.componentID, 40);
    EXPECT_EQ(s.ivalue, 1);
    EXPECT_DOUBLE_EQ(s.fvalue, 19.5);
    EXPECT_EQ(s.enabledComponent, -1);
    EXPECT_EQ(s.stype, 2);
    EXPECT_EQ(s.enabled, 0);
    // Only todd was sent. It neither fills fromdd nor changes enabled, which keeps the 0 sent; a
    // sent fromdd acts differently, as the next test shows.
    EXPECT_EQ(s.fromdd, 0);
    EXPECT_EQ(s.todd, 20);
    EXPECT_TRUE(s.sunenabled);
    EXPECT_TRUE(s.weeknday);
    // The list's sun settings are copied to the entry, though they stand outside its element.
    EXPECT_EQ(s.sunrisetime, 742);
    EXPECT_EQ(s.sunsettime, 1623);
    EXPECT_TRUE(s.candelete);
    EXPECT_FALSE(s.addnotallowed);

    ASSERT_EQ(s.times.size(), 2u);
    EXPECT_EQ(s.times[0]->sdid, 1);
    EXPECT_EQ(s.times[0]->action, 2);
    // The empty sunrise element sets the flag, and diffmin keeps its sign. The second time has a
    // fixed hour and minute instead, so its flag stays false.
    EXPECT_TRUE(s.times[0]->sunrise);
    EXPECT_FALSE(s.times[0]->sunset);
    EXPECT_EQ(s.times[0]->diffmin, -15);
    EXPECT_EQ(s.times[1]->hour, 22);
    EXPECT_EQ(s.times[1]->min, 5);
    EXPECT_FALSE(s.times[1]->sunrise);

    ASSERT_EQ(s.actions.size(), 2u);
    const SchedulerAction &warm = *s.actions[0];
    EXPECT_EQ(warm.nr, 1);
    EXPECT_EQ(warm.aid, 7);
    EXPECT_EQ(warm.name, "Warm");
    EXPECT_EQ(warm.color, "orange");
    EXPECT_EQ(warm.componentID, 40);
    // The action has an fvalue of its own: 21.5 here against 19.5 for the entry that holds it.
    EXPECT_DOUBLE_EQ(warm.fvalue, 21.5);
    EXPECT_EQ(warm.command, "heat,on");
    EXPECT_EQ(s.actions[1]->color, "red"); // a new action's colour
    EXPECT_TRUE(s.actions[1]->command.isEmpty());
}

TEST(ScheduleReplyTest, DateRangeGreysTheEntryAndScriptsGetTheirOwnComponent)
{
    // A fromdd of 3 gives enabled 3, whether 1 or nothing was sent for enabled. Component -5 is
    // split up by rvalue 1 to 3 as -5 minus rvalue, so rvalue 2 gives -7; any other rvalue shown
    // here leaves -5. In the last case the rvalue 0 comes from the fixed part of the entry.
    const struct
    {
        const char *what;
        QString extra;
        int enabled;
        int componentID;
    } cases[] = {
        {"date range, enabled 1", "<fromdd>3</fromdd><enabled>1</enabled>", 3, 40},
        {"date range, no enabled", "<fromdd>3</fromdd>", 3, 40},
        {"plain, enabled 0", "<enabled>0</enabled>", 0, 40},
        {"plain, no enabled", "", 1, 40},
        {"script 1", "<enabled>1</enabled><componentID>-5</componentID><rvalue>1</rvalue>", 1, -6},
        {"script 2", "<componentID>-5</componentID><rvalue>2</rvalue>", 1, -7},
        {"script 3", "<componentID>-5</componentID><rvalue>3</rvalue>", 1, -8},
        {"script 4 unknown", "<componentID>-5</componentID><rvalue>4</rvalue>", 1, -5},
        {"script 0 unknown", "<componentID>-5</componentID>", 1, -5},
    };
    for (const auto &c : cases) {
        const SchedulesReply reply = parseschedulersXML(schedules(schedule(c.extra)), 600, 1800);
        ASSERT_TRUE(reply.ok()) << c.what;
        ASSERT_EQ(reply.schedules.size(), 1u) << c.what;
        EXPECT_EQ(reply.schedules[0]->enabled, c.enabled) << c.what;
        EXPECT_EQ(reply.schedules[0]->componentID, c.componentID) << c.what;
    }
}

// The placeholder is told from a real entry by stype -1, and it can't be deleted. Code that reads
// the list settings from the first entry thus finds one even when no schedule exists.
TEST(ScheduleReplyTest, EmptyListDeliversAPlaceholderWithTheListSettings)
{
    const SchedulesReply reply = parseschedulersXML(
        schedules("<addnotallowed/><sun/><sunsettime>1710</sunsettime><other/>"), 715, 1800);
    ASSERT_TRUE(reply.ok());
    ASSERT_EQ(reply.schedules.size(), 1u);
    const SchedulerListItem &placeholder = *reply.schedules[0];
    EXPECT_EQ(placeholder.stype, -1);
    EXPECT_TRUE(placeholder.sunenabled);
    EXPECT_TRUE(placeholder.weeknday);
    EXPECT_TRUE(placeholder.addnotallowed);
    EXPECT_EQ(placeholder.sunrisetime, 715); // not sent: the last reply's
    EXPECT_EQ(placeholder.sunsettime, 1710);
    EXPECT_FALSE(placeholder.candelete);

    // Without the elements in the reply, the placeholder appears all the same but with its flags
    // off.
    const SchedulesReply plain = parseschedulersXML(schedules(""), 600, 1800);
    ASSERT_EQ(plain.schedules.size(), 1u);
    EXPECT_FALSE(plain.schedules[0]->sunenabled);
    EXPECT_FALSE(plain.schedules[0]->addnotallowed);
}

TEST(ScheduleReplyTest, OnlyTheFirstEntryCarriesAddNotAllowed)
{
    const SchedulesReply reply =
        parseschedulersXML(schedules(schedule() + "<addnotallowed/>" + schedule()), 600, 1800);
    ASSERT_EQ(reply.schedules.size(), 2u);
    EXPECT_TRUE(reply.schedules[0]->addnotallowed);
    EXPECT_FALSE(reply.schedules[1]->addnotallowed);
    EXPECT_FALSE(reply.schedules[0]->sunenabled);
}

TEST(ScheduleReplyTest, NumbersReadTheSameOnACommaDecimalDesktop)
{
    // On such a desktop 21.5 would be shown as 21,5, but the reply's numbers keep their point. The
    // second entry has the whole number 21 and a point only in its name, which must come through
    // unchanged.
    orvixtest::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // A whole fvalue must not let a later "." elsewhere in the reply turn into ",".
    const SchedulesReply reply = parseschedulersXML(
        schedules(schedule("<actions><action><nr>1</nr><fvalue>21.5</fvalue></action></actions>",
                           "21.5") +
                  "<schedule><nr>6</nr><fvalue>21</fvalue><name>Eco v1.2</name></schedule>"),
        600, 1800);
    ASSERT_TRUE(reply.ok());
    ASSERT_EQ(reply.schedules.size(), 2u);
    EXPECT_DOUBLE_EQ(reply.schedules[0]->fvalue, 21.5);
    ASSERT_EQ(reply.schedules[0]->actions.size(), 1u);
    EXPECT_DOUBLE_EQ(reply.schedules[0]->actions[0]->fvalue, 21.5);
    EXPECT_DOUBLE_EQ(reply.schedules[1]->fvalue, 21);
    EXPECT_EQ(reply.schedules[1]->name, "Eco v1.2");
}

// An unreadable number is treated as if it hadn't been sent: the sunrise time stays at the 615
// passed in, and the fields keep what a new entry starts with, such as hour -1. The entry and its
// time stay in the lists.
TEST(ScheduleReplyTest, GarbledNumbersKeepANewEntrysValues)
{
    const SchedulesReply reply = parseschedulersXML(
        schedules("<sunrisetime>early</sunrisetime><schedule><nr>n</nr><hour>six</hour>"
                  "<fvalue>warm</fvalue><times><time><sdid>?</sdid></time></times></schedule>"),
        615, 1800);
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply.sunrisetime, 615);
    const SchedulerListItem &s = *reply.schedules[0];
    EXPECT_EQ(s.nr, 0);
    EXPECT_EQ(s.hour, -1);
    EXPECT_EQ(s.fvalue, 0);
    ASSERT_EQ(s.times.size(), 1u);
    EXPECT_EQ(s.times[0]->sdid, 0);
}

} // namespace
