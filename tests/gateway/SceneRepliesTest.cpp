/*
 * Feeds XML replies about scenes, commands, schedule actions and the simulation to their parsers
 * and compares the items that come out. Most tests run a table of replies or pack several odd
 * entries into one reply, and reduce the items to short texts so that order and content are
 * compared at once. Unknown elements are to be skipped, and missing or unreadable numbers leave a
 * new item's value in place. Such replies still count as ok().
 */
#include "gateway/SceneReplies.h"

#include "support/LanguageScope.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// "id:name" of every item, in order, for compact comparisons.
QStringList summary(const SceneItems &items)
{
    QStringList result;
    for (const SceneItemPtr &item : items)
        result << QString::number(item->id) + ":" + item->name;
    return result;
}

// The right to add comes from an element of the list and the right to delete from an element
// inside each scene; the presence of the empty element is enough. A scene with a missing or
// garbled id stays in the list with id 0.
TEST(SceneRepliesTest, SceneList)
{
    const struct
    {
        const char *what;
        QString xml;
        bool canadd;
        QStringList scenes;
        QList<bool> candelete;
    } cases[] = {
        {"gateway list",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><scenes><allownewscenes/>"
         "<scene><id>3</id><name>Evening</name><candelete/></scene>"
         "<scene><id>12</id><name>Away &amp; locked</name></scene></scenes>",
         true,
         {"3:Evening", "12:Away & locked"},
         {true, false}},
        {"no add right, unknown elements",
         "<scenes><version>2</version><scene><id>4</id>"
         "<icon>7</icon><name>Night</name></scene></scenes>",
         false,
         {"4:Night"},
         {false}},
        {"missing and garbled children",
         "<scenes><scene><name>No id</name></scene>"
         "<scene><id>x7</id></scene></scenes>",
         false,
         {"0:No id", "0:"},
         {false, false}},
        {"empty", "<scenes/>", false, {}, {}},
    };
    for (const auto &c : cases) {
        const ScenesReply reply = parseScenesXML(c.xml);
        ASSERT_TRUE(reply.ok()) << c.what;
        EXPECT_EQ(reply.allownewscenes, c.canadd) << c.what;
        EXPECT_EQ(summary(reply.scenes), c.scenes) << c.what;
        // value(i) gives false past the end of the list, so a surplus scene can't read out of
        // bounds here.
        for (size_t i = 0; i < reply.scenes.size(); ++i)
            EXPECT_EQ(reply.scenes[i]->candelete, c.candelete.value(i)) << c.what;
    }
}

TEST(SceneRepliesTest, SceneDetailSortsComponentsByTheirEnabledFlag)
{
    // Only the value 1 puts a component among the enabled items; 0 and 2 both go to the disabled
    // ones, and component 23, which has no flag, appears in neither list. The command joins the
    // enabled items without an id, hence "0:". The id 99 inside the unknown element must not
    // replace the scene's 7.
    const SceneReply reply = parseSceneXML(
        "<scenedetail><id>7</id><components>"
        "<component><id>21</id><name>Dimmer hall</name><type>1</type><options>2</options>"
        "<ivalue>60</ivalue><fvalue>21,5</fvalue><rvalue>255</rvalue><gvalue>128</gvalue>"
        "<bvalue>1</bvalue><enabled>1</enabled></component>"
        "<component><id>22</id><name>Blind</name><enabled>0</enabled></component>"
        "<component><id>23</id><name>Neither</name></component>"
        "<component><id>24</id><name>Other flag</name><enabled>2</enabled></component>"
        "<command>scene1,on</command><unknown><id>99</id></unknown>"
        "</components></scenedetail>");
    ASSERT_TRUE(reply.ok());
    EXPECT_FALSE(reply.newscene);
    EXPECT_EQ(reply.sceneId, 7);
    EXPECT_EQ(summary(reply.enabledItems), QStringList({"21:Dimmer hall", "0:"}));
    EXPECT_EQ(summary(reply.disabledItems), QStringList({"22:Blind", "24:Other flag"}));

    const SceneListItem &dimmer = *reply.enabledItems[0];
    EXPECT_EQ(dimmer.rtype, 1);
    EXPECT_EQ(dimmer.options, 2);
    EXPECT_EQ(dimmer.ival(), 60);
    // Sent as "21,5": a comma is read as the decimal separator too.
    EXPECT_DOUBLE_EQ(dimmer.fval(), 21.5);
    EXPECT_EQ(dimmer.rval(), 255);
    EXPECT_EQ(dimmer.gval(), 128);
    EXPECT_EQ(dimmer.bval(), 1);
    EXPECT_TRUE(dimmer.changed); // its values differ from a new item's
    EXPECT_FALSE(reply.disabledItems[0]->changed);
    // No type was sent for the blind, so it keeps the -1 of a new item.
    EXPECT_EQ(reply.disabledItems[0]->rtype, -1);

    const SceneListItem &command = *reply.enabledItems[1];
    EXPECT_TRUE(command.iscommand);
    EXPECT_EQ(command.command(), "scene1,on");
}

// The newscene element alone marks a new scene, even when it has no children. Its id and the id of
// the scene detail are read into separate fields, and the component's id 1 in the first case must
// reach neither. An id that is missing, 0 or not a number gives sceneId 0 without failing the
// reply.
TEST(SceneRepliesTest, SceneDetailAnnouncesANewSceneOrNothing)
{
    const struct
    {
        const char *what;
        QString xml;
        bool newscene;
        int newsceneid;
        QString newscenename;
        int sceneId;
    } cases[] = {
        {"new scene with components",
         "<scenedetail><newscene><id>31</id><name>Movie</name></newscene><id>31</id>"
         "<component><id>1</id><enabled>1</enabled></component></scenedetail>",
         true, 31, "Movie", 31},
        {"new scene without children", "<scenedetail><newscene/></scenedetail>", true, 0, "", 0},
        {"id 0", "<scenedetail><id>0</id></scenedetail>", false, 0, "", 0},
        {"no id", "<scenedetail><components/></scenedetail>", false, 0, "", 0},
        {"garbled id", "<scenedetail><id>seven</id></scenedetail>", false, 0, "", 0},
    };
    for (const auto &c : cases) {
        const SceneReply reply = parseSceneXML(c.xml);
        ASSERT_TRUE(reply.ok()) << c.what;
        EXPECT_EQ(reply.newscene, c.newscene) << c.what;
        EXPECT_EQ(reply.newsceneid, c.newsceneid) << c.what;
        EXPECT_EQ(reply.newscenename, c.newscenename) << c.what;
        EXPECT_EQ(reply.sceneId, c.sceneId) << c.what;
    }
}

// The description is the cid in upper case, so a test can tell which of the two elements an item's
// name came from. Further elements, including a nested list from commands(), go into inner.
QString command(const QString &cid, const QString &inner = {})
{
    return "<COMMAND><CID>" + cid + "</CID><DESC>" + cid.toUpper() + "</DESC>" + inner +
           "</COMMAND>";
}

QString commands(const QString &inner)
{
    return "<COMMANDS>" + inner + "</COMMANDS>";
}

// "cid(sub sub)" of a tree, checking every parent link on the way.
QString treeText(const QList<SceneListItem *> &items, const SceneListItem *parent)
{
    QStringList parts;
    for (const SceneListItem *item : items) {
        EXPECT_EQ(item->parent, parent) << qPrintable(item->cid);
        EXPECT_TRUE(item->iscommand);
        QString text = item->cid;
        if (!item->subs.isEmpty())
            text += "(" + treeText(item->subs, item) + ")";
        parts << text;
    }
    return parts.join(' ');
}

TEST(SceneRepliesTest, CommandTreeNestsToAnyDepthAndReturnsToTheOuterList)
{
    // "kitchen" and "heat" each follow a nested list that has just closed, so they land in the
    // right place only if the parser goes back to the list it came from. The trailing VERSION
    // element must not become a command.
    const CommandsReply reply = parseCommandsXML(commands(
        command("light", commands(command("hall", commands(command("lamp1") + command("lamp2"))) +
                                  command("kitchen"))) +
        command("heat") + "<VERSION>3</VERSION>"));
    ASSERT_TRUE(reply.ok());
    QList<SceneListItem *> top;
    // The reply owns the top level through smart pointers while subs holds raw ones, so the top is
    // copied into a raw list for treeText. The reply has to outlive it.
    for (const SceneItemPtr &item : reply.commands)
        top << item.get();
    EXPECT_EQ(treeText(top, nullptr), "light(hall(lamp1 lamp2) kitchen) heat");
    // The name comes from DESC, not from CID.
    EXPECT_EQ(reply.commands[0]->name, "LIGHT");
}

TEST(SceneRepliesTest, CommandValuesFollowTheirType)
{
    // The desktop's decimal comma must not matter: in the float command VALUE uses a point and MIN
    // a comma, and both have to be read, as 21.5 and 5.5.
    orvixtest::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const CommandsReply reply = parseCommandsXML(commands(
        command("int", "<TYPE>2</TYPE><VALUE>40</VALUE><MIN>-5</MIN><MAX>90</MAX>") +
        command("float", "<TYPE>3</TYPE><VALUE>21.5</VALUE><MIN>5,5</MIN><MAX>30</MAX>") +
        command("text", "<TYPE>4</TYPE><VALUE>On</VALUE><CSV>On;Off</CSV>") +
        command("empty", "<TYPE>2</TYPE><VALUE></VALUE><MIN></MIN><MAX></MAX>") +
        command("garbled", "<TYPE>3</TYPE><VALUE>warm</VALUE><MIN>cold</MIN>") + command("plain")));
    ASSERT_TRUE(reply.ok());
    // The indexes below go up to 5, so a shorter list has to stop the test here.
    ASSERT_EQ(reply.commands.size(), 6u);
    const SceneListItem &i = *reply.commands[0];
    EXPECT_EQ(i.rtype, 2);
    EXPECT_EQ(i.ival(), 40);
    EXPECT_EQ(i.ivalmin, -5);
    EXPECT_EQ(i.ivalmax, 90);
    const SceneListItem &f = *reply.commands[1];
    EXPECT_DOUBLE_EQ(f.fval(), 21.5);
    EXPECT_DOUBLE_EQ(f.fvalmin, 5.5);
    EXPECT_DOUBLE_EQ(f.fvalmax, 30);
    const SceneListItem &t = *reply.commands[2];
    EXPECT_EQ(t.sval(), "On");
    EXPECT_EQ(t.svalcvs, "On;Off");
    // The empty, the garbled and the plain command, in this order. Unreadable or absent numbers
    // leave the zeros of a new item and don't mark it as changed.
    for (size_t n : {3u, 4u, 5u}) {
        const SceneListItem &kept = *reply.commands[n];
        EXPECT_EQ(kept.ival(), 0) << n;
        EXPECT_EQ(kept.fval(), 0) << n;
        EXPECT_EQ(kept.ivalmin, 0) << n;
        EXPECT_EQ(kept.fvalmin, 0) << n;
        EXPECT_FALSE(kept.changed) << n;
    }
    EXPECT_EQ(reply.commands[5]->rtype, -1);
}

TEST(SceneRepliesTest, ScheduleActions)
{
    // A negative id is kept as sent, the unknown colour element is skipped, and an action without
    // children still yields an item, so the positions in the list match those in the reply.
    const PartsReply reply = parsePartsXML(
        "<scheduleactions><action><id>-1</id><name>Scene</name><options>3</options>"
        "<type>0</type></action><action><id>40</id><name>Valve</name><colour>red</colour>"
        "</action><action/></scheduleactions>");
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(summary(reply.parts), QStringList({"-1:Scene", "40:Valve", "0:"}));
    EXPECT_EQ(reply.parts[0]->options, 3);
    // A sent type 0 differs from no type at all, which stays -1 as in the next action.
    EXPECT_EQ(reply.parts[0]->rtype, 0);
    EXPECT_EQ(reply.parts[1]->rtype, -1);
}

// A reply that starts with NO ACCESS is a valid answer without access, so ok() holds, and a
// simulation that follows that text is not read. Otherwise ids count both inside an ids element
// and directly below the simulation, and a status that is missing or garbled gives 0.
TEST(SceneRepliesTest, Simulation)
{
    const struct
    {
        const char *what;
        QString xml;
        bool access;
        QStringList ids;
        bool readonly;
        int status;
    } cases[] = {
        {"running",
         "<simulation><status>2</status><ids><id>3</id><id>9</id></ids></simulation>",
         true,
         {"3:", "9:"},
         false,
         2},
        {"read only",
         "<simulation><readonly/><ids><id>4</id></ids></simulation>",
         true,
         {"4:"},
         true,
         0},
        {"garbled numbers",
         "<simulation><status>on</status><id>x</id></simulation>",
         true,
         {"0:"},
         false,
         0},
        {"no access", "NO ACCESS", false, {}, false, 0},
        {"no access with text",
         "NO ACCESS for this user\n<simulation><id>3</id></simulation>",
         false,
         {},
         false,
         0},
    };
    for (const auto &c : cases) {
        const SimulationReply reply = parseSimulationXML(c.xml);
        ASSERT_TRUE(reply.ok()) << c.what;
        EXPECT_EQ(reply.access, c.access) << c.what;
        EXPECT_EQ(summary(reply.scenes), c.ids) << c.what;
        EXPECT_EQ(reply.simureadonly, c.readonly) << c.what;
        EXPECT_EQ(reply.simustatus, c.status) << c.what;
    }
}

} // namespace
