/*
 * Checks how the parts of a scene are sorted, matched with a catalogue of commands, filled with
 * current values and newly made. A command text such as "c2,35" is split into identifier and
 * value; the identifier finds the catalogue entry, and the entry's kind decides how the value is
 * read. For current values, currentSettingsKeys gives the ids to ask for and takeCurrentSetting
 * hands a reply to the parts with that id.
 */
#include "core/SceneParts.h"
#include "core/SceneListItem.h"

#include "support/SceneItemPool.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace orvixtest;

namespace {

class ScenePartsTest : public ::testing::Test
{
protected:
    SceneListItem *item(const QString &name, int kind, bool command = false, int id = 0)
    {
        return pool.item(name, kind, command, id);
    }
    static QStringList names(const QList<SceneListItem *> &items)
    {
        QStringList out;
        for (const SceneListItem *i : items)
            out << (i ? i->name : QStringLiteral("-"));
        return out;
    }
    SceneItemPool pool;
};

// Sorts without naming an order. The commands a and z go by name although their kinds are 5 and 0;
// the others run 0, 1, 36 and then -1, -8, with the name deciding between B and b.
TEST_F(ScenePartsTest, OrderPutsCommandsFirstThenKindsThenNames)
{
    QList<SceneListItem *> list{item("b", 0),        item("stop", -8),   nullptr,
                                item("scene", -1),   item("z", 0, true), item("B", 0),
                                item("shutter", 36), item("a", 5, true), item("dim", 1)};
    sortSceneItems(list);
    EXPECT_EQ(names(list),
              (QStringList{"a", "z", "B", "b", "dim", "shutter", "scene", "stop", "-"}));
}

TEST_F(ScenePartsTest, SortReachesTheSubsOfEveryItem)
{
    SceneListItem *group = item("group", 1, true);
    group->subs = {item("y", 2, true), item("x", 2, true)};
    QList<SceneListItem *> list{group};
    sortSceneItems(list);
    EXPECT_EQ(names(group->subs), (QStringList{"x", "y"}));
}

// A comma at position 0 does not split, so ",5" stays whole as identifier. "17" and "17," give the
// same result, so the split does not tell whether a comma was there.
TEST_F(ScenePartsTest, CommandTextSplitsAtTheFirstCommaAfterTheStart)
{
    const struct
    {
        QString text, identifier, value;
    } cases[] = {{"17,on,1", "17", "on,1"}, {"17", "17", ""}, {",5", ",5", ""}, {"17,", "17", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const SceneCommandText split = splitSceneCommand(c.text);
        EXPECT_EQ(split.identifier, c.identifier);
        EXPECT_EQ(split.value, c.value);
    }
}

TEST_F(ScenePartsTest, CommandPartsTakeTheirCatalogueEntry)
{
    SceneListItem *audio = item("Audio", 1, true);
    SceneListItem *volume = item("Volume", 2, true);
    volume->cid = "c2";
    volume->ivalmin = 0;
    volume->ivalmax = 100;
    volume->parent = audio;
    // Volume is in the catalogue only through its group, so the lookup has to descend into subs;
    // the parent supplies the "Audio - " in front of the name.
    audio->subs = {volume};
    SceneListItem *curve = item("Curve", 3, true);
    curve->cid = "c4";
    SceneListItem *source = item("Source", 5, true);
    source->cid = "c5";
    source->svalcvs = "on,1,off";
    const QList<SceneListItem *> catalogue{audio, curve, source};

    // For "c4,1,75" the split leaves "1,75", which the real kind 3 reads with a decimal comma as
    // 1.75; kind 5 keeps "on,1" as text.
    const struct
    {
        QString command;
        bool known;
        QString name;
        int ival;
        double fval;
        QString sval;
    } cases[] = {
        {"c2,35", true, "Audio - Volume", 35, 0, ""},
        {"c2,3x", true, "Audio - Volume", 0, 0, ""}, // not a decimal integer: value kept
        {"c4,1,75", true, "Curve", 0, 1.75, ""},
        {"c5,on,1", true, "Source", 0, 0, "on,1"},
        {"c9,1", false, "", 0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        SceneListItem part;
        part.iscommand = true;
        part.setCommand(c.command);
        EXPECT_EQ(resolveSceneCommand(part, catalogue), c.known);
        if (!c.known)
            continue;
        EXPECT_EQ(part.name, c.name);
        EXPECT_EQ(part.ival(), c.ival);
        EXPECT_DOUBLE_EQ(part.fval(), c.fval);
        EXPECT_EQ(part.sval(), c.sval);
        EXPECT_EQ(part.command(), splitSceneCommand(c.command).identifier);
    }
}

TEST_F(ScenePartsTest, CurrentSettingsAskOnlyForPartsWithAnId)
{
    // An id alone is not enough: the scene with id 4 and the part of kind 100 with id 5 give no
    // key. Id 11, held by two parts, is asked for once.
    const QList<SceneListItem *> parts{item("cmd", 2, true, 0),     item("a", 0, false, 11),
                                       item("b", 1, false, 12),     item("again", 31, false, 11),
                                       item("scene", -1, false, 4), item("far", 100, false, 5)};
    EXPECT_EQ(currentSettingsKeys(parts), (QStringList{"11", "12"}));
}

TEST_F(ScenePartsTest, CurrentSettingTakesNumbersByKind)
{
    SceneListItem *sw = item("sw", 0, false, 7);
    SceneListItem *mode = item("mode", 31, false, 7);
    SceneListItem *temp = item("temp", 32, false, 8);
    SceneListItem *colour = item("colour", 5, false, 7);
    const QList<SceneListItem *> parts{sw, mode, temp, colour};
    // One reply reaches both sw and mode, which share id 7, but not the colour part with that id.
    takeCurrentSetting(parts, "7", "3");
    takeCurrentSetting(parts, "8", "21,5");
    EXPECT_EQ(sw->ival(), 3);
    EXPECT_EQ(mode->ival(), 3);
    EXPECT_DOUBLE_EQ(temp->fval(), 21.5);
    EXPECT_EQ(colour->ival(), 0);
    // Replies that are not numbers, and a key that matches no part, leave the earlier values in
    // place.
    takeCurrentSetting(parts, "7", "on");
    takeCurrentSetting(parts, "8", "-");
    takeCurrentSetting(parts, "x", "1");
    EXPECT_EQ(sw->ival(), 3);
    EXPECT_DOUBLE_EQ(temp->fval(), 21.5);
}

TEST_F(ScenePartsTest, NewCommandPartIsAChangedCopy)
{
    SceneListItem *group = item("Audio", 1, true);
    SceneListItem *entry = item("Volume", 2, true, 3);
    entry->cid = "c2";
    entry->parent = group;
    entry->setIval(20);
    entry->ivalmax = 100;
    // The caller has to delete the new part, hence the unique_ptr. It has no parent, so the
    // group's name is kept in its own.
    std::unique_ptr<SceneListItem> part(newCommandPart(*entry));
    EXPECT_EQ(part->name, "Audio - Volume");
    EXPECT_EQ(part->command(), "c2");
    EXPECT_EQ(part->commandText(), "c2,20");
    EXPECT_EQ(part->id, 3);
    EXPECT_EQ(part->ivalmax, 100);
    EXPECT_TRUE(part->changed);
    EXPECT_EQ(part->parent, nullptr);
}

} // namespace
