// Which slots each row kind's values go to and what a refresh of it asks for, by the kinds'
// table the program hands the model.
#include "core/StatusStore.h"
#include "model/TorvixPageComponent.h"
#include "support/model/FakeKanzo.h"

#include <gtest/gtest.h>

namespace {

// The status store is global, so it is replaced by an empty one before and after each test;
// otherwise values would leak into other tests.
class RowKindValuesTest : public ::testing::Test
{
protected:
    void SetUp() override { statusStore() = StatusStore(); }
    void TearDown() override { statusStore() = StatusStore(); }

    // Records the reads that refreshValues asks for, so they can be compared as text.
    orvixtest::FakeKanzo kanzo;
};

TEST_F(RowKindValuesTest, ReportedValuesGoToTheSlotsOfTheKind)
{
    struct Case
    {
        const char *kind;
        // Tells which of a row's values is reported: for rgb, tag 0 goes to I1 and tag 2 to I3.
        int tag;
        const char *value;
        const char *slot;
        const char *stored; // "" when nothing is stored
    };
    // Whole-number slots of a switch round down, so "1.7" gives 1 and "-0.5" gives -1. A dimmer
    // fills two slots from one value, 42 in I1 and 42.5 in F1. A decimal comma is read as a point.
    // Text that is no number stores nothing, and neither does "1.5" for rgb.
    const Case cases[] = {
        {"switch", 0, "1.7", "I1", "1"},      {"switch", 5, "-0.5", "I1", "-1"},
        {"time", 0, "1200", "I1", "1200"},    {"dimmer", 0, "42.5", "I1", "42"},
        {"dimmer", 0, "42.5", "F1", "42.5"},  {"tempc", 0, "21,5", "F1", "21.5"},
        {"humid", 2, "40", "F1", "40"},       {"flextext", 0, "a b", "S1", "a b"},
        {"semelement", 0, "[]", "S1", "[]"},  {"tempcontrol", 0, "20", "F1", "20"},
        {"freecontrol", 1, "22", "F2", "22"}, {"tempcontrol", 2, "22", "F2", ""},
        {"rgb", 0, "255", "I1", "255"},       {"rgb", 2, "16", "I3", "16"},
        {"rgb", 1, "1.5", "I2", ""},          {"switch", 0, "on", "I1", ""},
        {"tempc", 0, "", "F1", ""},           {"camera", 0, "5", "I1", ""},
    };
    for (const Case &c : cases) {
        // All rows use the same address, so a value left from an earlier row could fill a slot
        // that must stay empty.
        statusStore() = StatusStore();
        TorvixPageComponent node;
        node.cType = c.kind;
        node.statusgroup = "1/1/1";
        node.setValue(c.value, {}, c.tag);
        // The key joins "0.", the status group and the slot, for example "0.1/1/1.I1".
        EXPECT_EQ(GetStatusString(QStringLiteral("0.1/1/1.") + c.slot), c.stored)
            << c.kind << ' ' << c.tag << ' ' << c.value;
    }
}

TEST_F(RowKindValuesTest, RequestsByKind)
{
    struct Case
    {
        const char *kind, *extra, *value, *statusgroup;
        // Each read is written as address#tag, in the order asked for.
        QStringList reads;
    };
    // The rgb reads come in the order Rst, Bst, Gst with tags 0, 1 and 2, whatever the order of
    // the options; a missing one is left out and the others keep their tags. An rtc takes its
    // address from the value, not the status group, and asks for nothing when it is empty. An
    // ocppcharger whose group is no number asks for nothing either.
    const Case cases[] = {
        {"switch", "", "", "1/1/1", {"1/1/1#0"}},
        {"albumcover", "", "", "7", {"7#0"}},
        {"rtc", "", "3", "", {"rtc3#0"}},
        {"rtc", "", "", "", {}},
        {"tempcontrol", "ct=1/2/3", "", "1/2/4", {"1/2/4#0", "1/2/3#1"}},
        {"freecontrol", "", "", "1/2/4", {"1/2/4#0"}},
        {"rgb", "Gst=3,Rst=1", "", "", {"1#0", "3#2"}},
        {"rgb", "Rst=1,Gst=3,Bst=2", "", "", {"1#0", "2#1", "3#2"}},
        {"ocppcharger", "", "", "5", {"cid1125899906843223#0"}},
        {"ocppcharger", "", "", "five", {}},
        {"semelement", "", "", "0", {"cid844424930131972#0"}},
        {"text", "", "", "1/1/1", {}},
        {"weatherinfo", "", "", "w", {"w#0"}},
    };
    for (const Case &c : cases) {
        // The fake keeps adding to this list, so each row starts with an empty one.
        kanzo.reads.clear();
        TorvixPageComponent node;
        node.cType = c.kind;
        node.extra = c.extra;
        node.value = c.value;
        node.statusgroup = c.statusgroup;
        node.Init();
        node.refreshValues();
        EXPECT_EQ(kanzo.readsAsText(), c.reads) << c.kind << ' ' << c.statusgroup;
    }
}

// A section lists the rows of every kind but those shown only on floor plans, sections and
// kinds this client does not know.
TEST_F(RowKindValuesTest, ListedKinds)
{
    const std::pair<const char *, bool> cases[] = {
        {"switch", true},     {"page", true},      {"text", true},         {"staticimage", true},
        {"semelement", true}, {"scene", false},    {"sendcommand", false}, {"tempcx", false},
        {"section", false},   {"nonsense", false},
    };
    for (const auto &[kind, listed] : cases)
        EXPECT_EQ(isRowKind(kind), listed) << kind;
}

} // namespace
