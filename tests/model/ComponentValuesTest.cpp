/*
 * Checks how a TorvixPageComponent keeps its live values in the process-wide status store, when it
 * asks for new ones, and how pushed statuses reach the visibility and enable bindings of rows. A
 * value set on a node is stored under a key built from its owner, its component key and a slot, so
 * the tests look at it both through the node and through the store. FakeKanzo records the reads
 * and calls the nodes make, and the kinds scope ties each kind used here to a value shape.
 */
#include "core/StatusStore.h"
#include "model/ValueShapes.h"
#include "support/TestClock.h"
#include "support/model/ComponentKindsScope.h"
#include "support/model/FakeKanzo.h"
#include "support/model/PageTreeBuilder.h"

#include <QDateTime>
#include <gtest/gtest.h>

using orvixtest::addNode;
using orvixtest::addPage;

namespace {

class ComponentValuesTest : public ::testing::Test
{
protected:
    // Emptied before as well as after, because several tests compare the whole store and an entry
    // left by another suite would fail them.
    void SetUp() override { statusStore() = StatusStore(); }
    void TearDown() override { statusStore() = StatusStore(); }

    // Declared ahead of root, so it is built before that node and destroyed after it.
    orvixtest::FakeKanzo kanzo;
    // The kinds these tests name; which kind keeps which shape is the table's (tests/cells).
    orvixtest::ComponentKindsScope kinds{{{"switch", {&wholeNumberValues, true}},
                                          {"tempc", {&numberValues, true}},
                                          {"weatherinfo", {&forecastValues, true}},
                                          {"semelement", {&energyValues, true}}}};
    TorvixPageComponent root;
};

TEST_F(ComponentValuesTest, SlotsLiveInTheStatusStoreUnderTheAccount)
{
    TorvixPageComponent node;
    node.valueOwner = "2";
    // Together with the owner this gives keys such as "2.1/3/7.I1": owner, status group, then a
    // letter for the value type and the slot number. Setters without a number in their name use
    // slot 1.
    node.statusgroup = "1/3/7";
    node.setCurrentIValue(4);
    node.setCurrentFValue3(2.5);
    node.setCurrentSValue("text");
    EXPECT_EQ(GetStatusString("2.1/3/7.I1"), "4");
    EXPECT_EQ(GetStatusString("2.1/3/7.F3"), "2.5");
    EXPECT_EQ(GetStatusString("2.1/3/7.S1"), "text");
    // Changing the owner moves nothing. The node merely looks under "0.1/3/7" from now on, where
    // nothing is stored, and gets 0 and an empty text.
    node.valueOwner = "0";
    EXPECT_EQ(node.currentIValue(), 0);
    EXPECT_EQ(node.currentSValue(), "");
}

TEST_F(ComponentValuesTest, ADemoLeavesTheAccountsValuesAsTheyWere)
{
    TorvixPageComponent node;
    node.valueOwner = "1";
    node.cType = "switch";
    node.statusgroup = "32";
    node.setValue("1", {}, 0);
    // The same node and status group under a demo owner: the 1 stored for account "1" must not
    // show through, and the 0 written next must not replace it.
    node.valueOwner = "demo2";
    EXPECT_EQ(node.currentIValue(), 0);
    node.setValue("0", {}, 0);
    node.setCurrentSValue("demo");
    EXPECT_EQ(node.currentSValue(), "demo");
    node.valueOwner = "1";
    EXPECT_EQ(node.currentIValue(), 1);
    EXPECT_EQ(node.currentSValue(), "");
    // What a demo cached stays out of the saved file.
    const QByteArray saved = statusStore().serialised();
    // The file starts with the UTF-8 byte order mark, then has one key=value line per entry. Only
    // the account's line is there, although the demo wrote a number and a text.
    EXPECT_EQ(saved, QByteArray("\xEF\xBB\xBF"
                                "1.32.I1=1\n"));
}

// A tree read at start-up keeps the values of the last run until the gateway sends new
// ones; what it never reported stays unknown and is not saved as 0.
TEST_F(ComponentValuesTest, InitKeepsCachedValuesAndLeavesUnreportedSlotsUnknown)
{
    TorvixPageComponent thermometer, lamp;
    thermometer.cType = "tempc";
    thermometer.statusgroup = "2/1/1";
    lamp.cType = "switch";
    lamp.statusgroup = "1/1/1";
    // Set before Init to stand for a value left from the last run; Init must not clear it.
    thermometer.setValue("21.5", {}, 0);
    thermometer.Init();
    lamp.Init();
    EXPECT_EQ(thermometer.knownFValue(), 21.5);
    EXPECT_EQ(thermometer.currentFValue(), 21.5);
    // The known getters return an empty optional for a slot that was never reported, where the
    // current getters would give a plain 0.
    EXPECT_EQ(lamp.knownIValue(), std::nullopt);
    EXPECT_EQ(lamp.knownFValue(), std::nullopt);
    EXPECT_EQ(statusStore().serialised(), QByteArray("\xEF\xBB\xBF"
                                                     "0.2/1/1.F1=21.5\n"));
    lamp.setValue("0", {}, 0);
    // A reported 0 is now a known value, distinct from the unknown state above.
    EXPECT_EQ(lamp.knownIValue(), 0);
}

TEST_F(ComponentValuesTest, ComponentKeyFallsBackToTheRStOption)
{
    TorvixPageComponent node;
    // A status group of "0" counts as none, so the key comes from the RSt option. Both option
    // texts carry one here, and the one in extra wins over extraraw.
    node.statusgroup = "0";
    node.extra = "RSt=sensor3";
    node.extraraw = "RSt=raw";
    EXPECT_EQ(node.getComponentKey(), "sensor3");
    node.setCurrentIValue(1);
    EXPECT_EQ(GetStatusString("0.sensor3.I1"), "1");
    // The test for "no group" compares text, not a number: "00" is a key of its own.
    node.statusgroup = "00";
    EXPECT_EQ(node.getComponentKey(), "00");
}

TEST_F(ComponentValuesTest, NodesWithoutAKeyCacheNothing)
{
    // Every node without a status group would share one entry.
    TorvixPageComponent noGroup, zeroGroup;
    noGroup.cType = zeroGroup.cType = "switch";
    zeroGroup.statusgroup = "0";
    noGroup.Init();
    // Without a key the write is dropped, so reading back gives 0 and not 255.
    noGroup.setValue("255", {}, 0);
    noGroup.setCurrentSValue("text");
    zeroGroup.setCurrentFValue2(2.5);
    EXPECT_EQ(noGroup.currentIValue(), 0);
    EXPECT_EQ(zeroGroup.currentIValue(), 0);
    EXPECT_EQ(noGroup.currentFValue2(), 0);
    EXPECT_TRUE(statusStore().entries().isEmpty());
}

TEST_F(ComponentValuesTest, VisibilityAnswerRefreshesIconsOnlyOnChange)
{
    TorvixPageComponent node;
    node.extraraw = "vis=2,viscid=9";
    node.Init();
    // The tag makes this an answer for the visibility binding, so it lands in visval instead of
    // the node's own value.
    node.setValue("1", {}, VisibilityBindingTag);
    node.setValue("1", {}, VisibilityBindingTag);
    EXPECT_EQ(kanzo.calls.count("resetVisiblePageComponents"), 1);
    EXPECT_EQ(node.visval, 1);
    // Text that is no number counts as 0. That changes visval from 1, so this is the second icon
    // refresh.
    node.setValue("x", {}, VisibilityBindingTag);
    EXPECT_EQ(node.visval, 0);
    // A negative answer is stored as 0. The count below stays at 2, so an enable answer does not
    // refresh the icons.
    node.setValue("-3", {}, EnableBindingTag);
    EXPECT_EQ(node.enval, 0);
    EXPECT_EQ(kanzo.calls.count("resetVisiblePageComponents"), 2);
}

TEST_F(ComponentValuesTest, SlowKindsAskAtMostEveryHalfHour)
{
    orvixtest::TestClock clock;
    TorvixPageComponent weather;
    weather.cType = "weatherinfo";
    weather.statusgroup = "w";
    weather.Init();
    weather.refreshValues();
    weather.refreshValues();
    // The second refresh came at once and was held back. Unlike the energy element below, the
    // weather row asks without a connection.
    EXPECT_EQ(kanzo.reads.size(), 1);

    TorvixPageComponent energy;
    energy.cType = "semelement";
    energy.statusgroup = "77";
    energy.Init();
    // Not while there is no connection: the first refresh over one asks.
    energy.refreshValues();
    EXPECT_TRUE(kanzo.semReads.isEmpty());
    // The refresh made while offline must not start the half-hour wait, or the next one would be
    // held back too.
    kanzo.connected = true;
    energy.refreshValues();
    energy.refreshValues();
    ASSERT_EQ(kanzo.semReads.size(), 1);
    EXPECT_EQ(kanzo.semReads.at(0).statusgroup, "77");
    EXPECT_EQ(kanzo.semReads.at(0).target, &energy);
    // Not again within half an hour on the program's clock; a second later it asks again.
    clock.advance(1800 * 1000);
    // Exactly 1800 seconds have passed since the last request, which still counts as too soon; the
    // wait ends only once that limit is exceeded.
    energy.refreshValues();
    weather.refreshValues();
    EXPECT_EQ(kanzo.semReads.size(), 1);
    EXPECT_EQ(kanzo.reads.size(), 1);
    clock.advance(1000);
    energy.refreshValues();
    weather.refreshValues();
    EXPECT_EQ(kanzo.semReads.size(), 2);
    EXPECT_EQ(kanzo.reads.size(), 2);

    // Nodes without a status key keep their own time: the overview of every energy element
    // and a weather row are each asked once.
    kanzo.reads.clear();
    // If the time of the last request were kept under the empty key, these two would share it and
    // the first to ask would silence the other.
    TorvixPageComponent overview, forecast;
    overview.cType = "semelement";
    overview.statusgroup = "0";
    forecast.cType = "weatherinfo";
    for (int refresh = 0; refresh < 2; ++refresh) {
        overview.refreshValues();
        forecast.refreshValues();
    }
    // Each entry is the key asked for, then # and a number. The forecast has no key, so its entry
    // starts with the #.
    EXPECT_EQ(kanzo.readsAsText(), QStringList({"cid844424930131972#0", "#0"}));
}

TEST_F(ComponentValuesTest, RefreshReachesRowsOfSubpagesTwoLevelsDown)
{
    root.cType = "page";
    TorvixPageComponent *section = addNode(&root, "section");
    addNode(section, "switch", {}, {}, "a");
    TorvixPageComponent *inner = addPage(section, 2);
    addNode(inner->childeren.first(), "switch", {}, {}, "b");
    TorvixPageComponent *deep = addPage(inner->childeren.first(), 3);
    addNode(deep->childeren.first(), "switch", {}, {}, "c");
    // Depth 2 covers the rows of root and of the page directly inside it. Row c lies one page
    // further in and is not asked.
    root.refreshValuesDept(2);
    EXPECT_EQ(kanzo.readsAsText(), QStringList({"a#0", "b#0"}));
}

TEST_F(ComponentValuesTest, PushedStatusFeedsTheBindings)
{
    root.cType = "page";
    TorvixPageComponent *section = addNode(&root, "section");
    TorvixPageComponent *row = addNode(section, "switch", "en=3,encid=44,vis=2,viscid=45");
    // Names the same encid as the row above, but en=1 does not bind to a status, so the push for
    // 44 has to leave its enval at 255.
    TorvixPageComponent *other = addNode(section, "switch", "en=1,encid=44");
    root.processStatusString("44", "1", "I", 15);
    root.processStatusString("45", "1", "I", 15);
    EXPECT_EQ(row->enval, 1);
    EXPECT_EQ(row->visval, 1);
    EXPECT_EQ(other->enval, 255);
    root.processStatusString("", "1", "I", 15);
    // Passed on, this would set the row's enval to 0, so the 1 that remains shows that the walk
    // stopped at the section.
    section->processStatusString("44", "0", "I", 0);
    EXPECT_EQ(row->enval, 1) << "a section at depth 0 passes nothing on";
}

TEST_F(ComponentValuesTest, BindingsAreTheOnesTheStatusWalkReaches)
{
    root.cType = "page";
    TorvixPageComponent *section = addNode(&root, "section");
    addNode(section, "switch", "en=3,encid=44,vis=2,viscid=45");
    // Its en=1 makes no binding, so key 46 must be absent from the lists below.
    addNode(section, "switch", "en=1,encid=46");
    TorvixPageComponent *page = addPage(section, 2);
    addNode(page->childeren.first(), "text", "vis=3,viscid=47");
    const auto boundKeys = [this](int depth) {
        QStringList keys;
        // Each binding is noted as key, kind and the node's options, for example
        // "47/vis@vis=3,viscid=47", which shows both the order and the node it belongs to.
        root.forEachStatusBinding(
            depth, [&keys](const QString &key, TorvixPageComponent *node, int tag) {
                keys << key + (tag == EnableBindingTag ? "/en" : "/vis") + "@" + node->extra;
            });
        return keys;
    };
    const QString first = "@en=3,encid=44,vis=2,viscid=45";
    // Within one row the visibility binding comes before the enable binding, and the subpage's row
    // follows the rows listed ahead of it.
    EXPECT_EQ(boundKeys(15),
              QStringList({"45/vis" + first, "44/en" + first, "47/vis@vis=3,viscid=47"}))
        << "in the order the status walk feeds them";
    // The text row hangs two child lists below the switch rows, under the page and then its
    // section, so depth 2 ends before key 47.
    EXPECT_EQ(boundKeys(2), QStringList({"45/vis" + first, "44/en" + first}))
        << "as deep as the walk goes";
}

} // namespace
