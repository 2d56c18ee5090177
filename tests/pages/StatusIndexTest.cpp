/*
 * Checks how status lines find the rows that act on them. Cells name their keys through
 * statusKeys, the index delivers each parsed line to the matching cells in display order, and the
 * bindings of the page tree take it first. The tests go from the index alone with logging cells,
 * through the keys real row classes name, to a list page that rebuilds its rows while a line is
 * being delivered.
 */
#include "pages/StatusIndex.h"
#include "cells/RowKindTable.h"
#include "cells/TorvixFreeControlCell.h"
#include "cells/TorvixFreeValueCell.h"
#include "cells/TorvixSendValueCell.h"
#include "cells/TorvixSonosCell.h"
#include "cells/TorvixSwitchCell.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "support/model/FakeKanzo.h"
#include "support/model/PageTreeBuilder.h"
#include "widgets/StatusLines.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using orvixtest::addNode;

// A cell that names its keys and writes every line it gets into a shared log, with the
// state of its node's enable binding at that moment.
class KeyedCell : public TorvixBaseCell
{
public:
    // The log is held by reference and shared by all cells of a test, so the order of its lines is
    // the order of delivery across cells.
    KeyedCell(const QString &name, TorvixPageComponent *pc, CellStatusKeys keys, QStringList &log)
        : TorvixBaseCell(nullptr, pc)
        , m_name(name)
        , m_keys(std::move(keys))
        , m_log(log)
    {}
    CellStatusKeys statusKeys() const override { return m_keys; }
    void processStatusString(const QString &group, const QString &value, const QString &) override
    {
        // enval is written down at the moment of delivery, which shows whether the binding had
        // already taken the value.
        m_log << m_name + " S " + group + " " + value + " en" +
                     QString::number(pagecomponent->enval);
    }
    void processGroupString(const QString &group, const QString &value, const QString &) override
    {
        m_log << m_name + " G " + group + " " + value;
    }

private:
    QString m_name;
    CellStatusKeys m_keys;
    QStringList &m_log;
};

// Members are destroyed in reverse order: the index goes first, then the cells it points to, then
// the page tree the cells were built on.
class StatusIndexTest : public ::testing::Test
{
protected:
    StatusIndexTest()
    {
        page.cType = "page";
        section = addNode(&page, "section");
    }
    KeyedCell *cell(const QString &name, CellStatusKeys keys, const QString &extra = {})
    {
        cells.push_back(std::make_unique<KeyedCell>(name, addNode(section, "text", extra),
                                                    std::move(keys), log));
        // The pointer stays valid when the vector grows, because only the unique_ptr moves and not
        // the cell.
        return cells.back().get();
    }
    void dispatch(const QString &text)
    {
        // The callback can return true throughout, since no cell here goes away while a line is
        // delivered.
        for (const StatusLine &line : parseStatusLines(text))
            index.dispatch(line, [] { return true; });
    }

    orvixtest::FakeKanzo kanzo;
    TorvixPageComponent page;
    TorvixPageComponent *section = nullptr;
    std::vector<std::unique_ptr<KeyedCell>> cells;
    QStringList log;
    StatusIndex index;
};

// Each line reaches the cells that name its key and the cells that take every line, in
// display order; the page tree's bindings take it before any cell.
TEST_F(StatusIndexTest, LinesReachTheirReceiversInDisplayOrder)
{
    // The braces hold the status keys, the group keys and the flag for taking every line. c names
    // 1/1/1 twice, yet must get the line once.
    KeyedCell *a = cell("a", {{"1/1/1"}, {}, false});
    KeyedCell *b = cell("b", {{}, {}, true});
    KeyedCell *c = cell("c", {{"1/1/1", "2/2/2", "1/1/1"}, {"1/1/1"}, false});
    KeyedCell *d = cell("d", {{"9/9/9", "44"}, {}, false}, "en=2,encid=44");
    index.addBindings(&page, 15);
    for (KeyedCell *each : {a, b, c, d})
        index.addCell(each);

    // S 7/7/7 is named by nobody and reaches only b, which takes every line. The X line is of
    // neither kind and reaches no cell, not even b.
    dispatch("S 1/1/1 I 1\nG 1/1/1 1.001 0\nS 2/2/2 F 5\nS 7/7/7 I 3\nX 1/1/1 I 1\nS 44 I 1");
    EXPECT_EQ(log,
              QStringList({"a S 1/1/1 1 en255", "b S 1/1/1 1 en255", "c S 1/1/1 1 en255",
                           "b G 1/1/1 0", "c G 1/1/1 0", "b S 2/2/2 5 en255", "c S 2/2/2 5 en255",
                           "b S 7/7/7 3 en255", "b S 44 1 en255", "d S 44 1 en1"}))
        << "d's binding took the value before any cell saw the line";

    log.clear();
    index.clear();
    // Only a is added again, so S 2/2/2, which b and c took before, now leaves no trace in the
    // log.
    index.addCell(a);
    dispatch("S 2/2/2 I 1\nS 1/1/1 I 0");
    EXPECT_EQ(log, QStringList({"a S 1/1/1 0 en255"})) << "a cleared index starts again";
}

// The base's rows, and cell classes that act on no line of their own, take only the lines
// of their enable binding; the value rows their status groups too; a player every line.
TEST_F(StatusIndexTest, CellsNameTheKeysTheyActOn)
{
    // encid=44 ties this node to a component, while encid=0 on the next one means none and must
    // give no key.
    TorvixPageComponent *bound = addNode(section, "text", "en=3,encid=44");
    TorvixPageComponent *free = addNode(section, "text", "en=2,encid=0");
    TorvixPageComponent *light = addNode(section, "switch", "en=2,encid=45", {}, "1/1/1");
    TorvixPageComponent *value = addNode(section, "freevalue", "en=2,encid=46", {}, "1/1/2");
    TorvixPageComponent *setPoint =
        addNode(section, "freecontrol", "ct=1/1/4,shiftread=1/1/5", {}, "1/1/3");
    TorvixPageComponent *player = addNode(section, "sonos", "udn=RINCON_A");
    TorvixBaseCell plain(nullptr, bound);
    TorvixBaseCell unbound(nullptr, free);
    TorvixSwitchCell row(nullptr, light);
    TorvixSendValueCell button(nullptr, bound);
    TorvixFreeValueCell valueRow(nullptr, value);
    TorvixFreeControlCell setPointRow(nullptr, setPoint);
    // The set point's further keys, 1/1/4 from ct and 1/1/5 from shiftread, come from this text;
    // 1/1/3 is the node's own status group.
    setPointRow.setExtra(setPoint->extra);
    TorvixSonosCell playerRow(nullptr, player);
    struct Case
    {
        const char *name;
        const TorvixBaseCell *cell;
        QStringList status;
        bool everyLine;
    };
    // Order counts in these lists: the key of the enable binding comes before the status group, as
    // in 45 and then 1/1/1 for the switch. The player names no key at all and relies on everyLine.
    const Case cases[] = {
        {"base row with a binding", &plain, {"44"}, false},
        {"base row bound to no component", &unbound, {}, false},
        {"switch row", &row, {"45", "1/1/1"}, false},
        {"button row", &button, {"44"}, false},
        {"value row", &valueRow, {"46", "1/1/2"}, false},
        {"set point with current value and shift",
         &setPointRow,
         {"1/1/3", "1/1/4", "1/1/5"},
         false},
        {"player row", &playerRow, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CellStatusKeys keys = c.cell->statusKeys();
        EXPECT_EQ(keys.status, c.status);
        EXPECT_TRUE(keys.groups.isEmpty());
        EXPECT_EQ(keys.everyLine, c.everyLine);
    }
}

// A line that makes the page build its rows again stops reaching the old rows; the next
// lines reach the new ones.
TEST_F(StatusIndexTest, RowsBuiltAgainDuringALineTakeTheNextLines)
{
    setDesign(0, 0, false, false);
    TorvixPageComponent *shown = orvixtest::addPage(addNode(&page, "section"), 5);
    TorvixPageComponent *light = addNode(shown->childeren.first(), "switch", {}, {}, "1/1/1");
    QWidget area;
    auto *stack = new TorvixPages(nullptr, RowKindTable(), shown);
    // With area as parent the stack is also freed when a failed ASSERT leaves the test early;
    // otherwise the delete at the end takes it out of area first.
    stack->setParent(&area);
    auto *list = qobject_cast<TorvixListPage *>(stack->pagesL.last()->pageView);
    ASSERT_NE(list, nullptr);

    // Names only 5/5/5, so the second line sent below cannot set off another rebuild.
    class RebuildingCell : public TorvixBaseCell
    {
    public:
        using TorvixBaseCell::TorvixBaseCell;
        CellStatusKeys statusKeys() const override { return {{"5/5/5"}, {}, false}; }
        void processStatusString(const QString &, const QString &, const QString &) override
        {
            // The owner is copied to a local variable, and nothing may touch a member once
            // RebuildPage has returned, because this object is gone by then.
            TorvixListPage *page = owner;
            page->RebuildPage(); // frees this cell
        }
        TorvixListPage *owner = nullptr;
    };
    auto *rebuilding = new RebuildingCell(list, light);
    rebuilding->owner = list;
    // Placed in the list's own cells, the row is freed by the rebuild like any other and must not
    // be deleted here.
    list->cells.prepend(rebuilding);
    // Both lines come in one call, so the rebuild happens between them and the second must not go
    // to a row that was freed.
    list->processStatusData("S 5/5/5 I 1\nS 1/1/1 I 1");
    // A single row means the rebuilding cell is gone and only the switch was built again from the
    // page tree.
    ASSERT_EQ(list->cells.size(), 1);
    const auto *row = qobject_cast<TorvixSwitchCell *>(list->cells.first());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->fonoff) << "the new row took the line after the rebuild";
    delete stack;
}

} // namespace
