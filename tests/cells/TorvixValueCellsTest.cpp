// The value, value control and clock rows on a page.
#include "cells/RowCellMakers.h"
#include "cells/SwitchImage.h"
#include "cells/TorvixClockCell.h"
#include "cells/TorvixFreeControlCell.h"
#include "cells/TorvixFreeValueCell.h"
#include "core/StatusStore.h"
#include "support/TestClock.h"
#include "widgets/CellFixture.h"
#include "widgets/ToLabel.h"

#include <QLocale>
#include <type_traits>

using namespace orvixtest;

namespace {

// Fixture for rows that show a number or a time. As with the switch rows, they share one status
// and one send group, and the value store is emptied around each test.
class ValueCellsTest : public CellTest
{
protected:
    void SetUp() override
    {
        CellTest::SetUp();
        statusStore() = StatusStore();
    }
    void TearDown() override
    {
        // The default locale is process-wide, and a test here switches it to German; later tests
        // would otherwise get decimal commas.
        QLocale::setDefault(QLocale::c());
        statusStore() = StatusStore();
        CellTest::TearDown();
    }
    template <typename Cell> Cell *row(const char *kind, const QString &options)
    {
        TorvixPageComponent *pc = node(QLatin1String(kind), options);
        pc->statusgroup = QStringLiteral("1/1/1");
        pc->sendgroup = QStringLiteral("1/1/2");
        Cell *made = nullptr;
        // The clock cell is constructed directly, with arguments of its own, so its width and
        // first layout are set by hand here.
        if constexpr (std::is_same_v<Cell, TorvixClockCell>) {
            made = new TorvixClockCell(&page, pc, false, &page);
            made->resize(400, made->height());
            made->doLayout(nullptr);
        } else {
            made = cell<Cell>(pc);
        }
        made->setExtra(options);
        return made;
    }
    QStringList writes() const { return kanzo.writeLines(); }

    TestClock clock;
};

TEST_F(ValueCellsTest, ValueRowsShowTheirTextInTheUsersLocale)
{
    struct Row
    {
        const char *options;
        const char *value;
        // Expected text with a decimal point; the check puts the locale's own sign in its place,
        // so "21.50" becomes "21,50" in German.
        const char *dot;
    };
    // The raw value is multiplied or shifted and then rounded: 215 * 0.1 = 21.5, and 300 - 273.15
    // = 26.85 shows as 26.9 with one decimal. Without "decimals" two places are shown, and -0.125
    // rounds away from zero to -0.13. In the units *s; gives a space, *g; the degree sign and *e;
    // the euro sign.
    const Row rows[] = {
        {"", "21.5", "21.50"},
        {"", "21,5", "21.50"},
        {"units=*s;*g;C", "21.5", "21.50 \u00B0C"},
        {"factor=0.1,decimals=1", "215", "21.5"},
        {"shift=-273.15,decimals=1", "300", "26.9"},
        {"decimals=0", "21.6", "22"},
        {"preunits=*e;*s;", "3.5", "\u20AC 3.50"},
        {"", "123456789", "1.2345679E+8"},
        {"", "-0.125", "-0.13"},
    };
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const Row &r : rows) {
            SCOPED_TRACE(std::string(r.options) + " " + r.value);
            auto *value = row<TorvixFreeValueCell>("freevalue", QString::fromUtf8(r.options));
            value->processStatusString("1/1/1", r.value, "9.001");
            EXPECT_EQ(value->rightLabel->text(),
                      QString::fromUtf8(r.dot).replace('.', locale.decimalPoint()));
            // The component keeps the value as received, before factor, shift and rounding: 215
            // stays 215 while the row shows 21.5.
            EXPECT_DOUBLE_EQ(value->pagecomponent->currentFValue(),
                             QString::fromLatin1(r.value).replace(',', '.').toDouble());
            delete value;
        }
    }
}

TEST_F(ValueCellsTest, ValueRowsKeepTheirTextForOtherGroupsAndBadValues)
{
    auto *value = row<TorvixFreeValueCell>("tempc", "units=*s;K");
    value->deliverStatusValue("1/1/1", "20", 0);
    // Empty, not a number, too large for a double, and a NaN: each must leave both the text and
    // the stored 20 as they were.
    for (const char *bad : {"", "warm", "1e999", "nan"})
        value->deliverStatusValue("1/1/1", bad, 0);
    value->processStatusString("1/1/9", "30", "9.001");
    EXPECT_EQ(value->rightLabel->text(), "20.00 K");
    EXPECT_DOUBLE_EQ(value->pagecomponent->currentFValue(), 20);
    value->RefreshValues();
    ASSERT_EQ(kanzo.reads.size(), 1);
    EXPECT_EQ(kanzo.reads[0].statusgroup, "1/1/1");
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

// Follows the set value through a press. The row shows the current value, then the set value, and
// rounds both to the chosen decimals, so 20.46 appears as 20.5.
TEST_F(ValueCellsTest, ControlButtonsSendAndShowTheSetValue)
{
    auto *control = row<TorvixFreeControlCell>(
        "tempcontrol", "ct=1/1/5,st=0.1,minval=12,maxval=28,decimals=1,sendEIS=9.001");
    control->setValue("1/1/1", {}, "21.2", 0);
    control->setValue("1/1/5", {}, "20.46", 1);
    EXPECT_EQ(control->valLabel->text(), "20.5 / 21.2");
    // One step of "st": 21.2 + 0.1 is sent as 21.3, without the tail a binary sum can have.
    control->PlusClick();
    EXPECT_EQ(writes(), QStringList{"1/1/2 9.001 21.3"}) << "the value as entered";
    EXPECT_EQ(control->valLabel->text(), "20.5 / 21.3");
    EXPECT_DOUBLE_EQ(control->pagecomponent->currentFValue(), 21.3);

    // The set value's status right after the press would undo it on the screen.
    control->setValue("1/1/1", {}, "21.2", 0);
    EXPECT_EQ(control->valLabel->text(), "20.5 / 21.3");
    // The time for which a press holds back the status is over by now, so the same 21.2 is
    // accepted.
    clock.advance(1100);
    control->setValue("1/1/1", {}, "21.2", 0);
    EXPECT_EQ(control->valLabel->text(), "20.5 / 21.2");

    kanzo.writes.clear();
    // 12 is "minval", so the step down stays there and sends 12 again. The plus press after
    // disabling sends nothing, which leaves one write in the list.
    control->setValue("1/1/1", {}, "12", 0);
    control->MinClick();
    control->setEnabledChanged(false);
    control->PlusClick();
    EXPECT_EQ(writes(), QStringList{"1/1/2 9.001 12"});

    control->RefreshValues();
    QStringList asked;
    for (const auto &read : kanzo.reads)
        asked << read.statusgroup + ':' + QString::number(read.tag);
    EXPECT_EQ(asked, (QStringList{"1/1/1:0", "1/1/5:1"}));
}

// A set point never read (not by the gateway, not from the value cache) shows the dash, and
// a tap asks for the value instead of stepping from 0 °C; a cached value shows at once.
TEST_F(ValueCellsTest, AnUnreadSetPointShowsUnknownAndSendsNothing)
{
    auto *unread = row<TorvixFreeControlCell>("tempcontrol", "st=0.5,decimals=1,sendEIS=9.001");
    EXPECT_EQ(unread->valLabel->text(), unknownValueText());
    unread->PlusClick();
    EXPECT_TRUE(writes().isEmpty());
    ASSERT_EQ(kanzo.reads.size(), 1);
    EXPECT_EQ(kanzo.reads.first().statusgroup, "1/1/1");
    // The answer is taken without a clock step: the press before it asked for the value and sent
    // nothing, so there is no new set value to protect.
    unread->setValue("1/1/1", {}, "21", 0);
    unread->PlusClick();
    // 21 + 0.5: the first step starts from the value just read.
    EXPECT_EQ(writes(), QStringList{"1/1/2 9.001 21.5"});

    TorvixPageComponent *cached = node(QLatin1String("tempcontrol"), QString());
    cached->statusgroup = QStringLiteral("1/1/1");
    // Stored before the cell exists, to show that the row takes the cached value while it is being
    // built.
    cached->setCurrentFValue(19.5);
    auto *fromCache = cell<TorvixFreeControlCell>(cached);
    fromCache->setExtra(QStringLiteral("decimals=1"));
    EXPECT_EQ(fromCache->valLabel->text(), "19.5");
}

TEST_F(ValueCellsTest, ControlRowsLookInBothDesigns)
{
    auto *classic = row<TorvixFreeControlCell>("freecontrol", "ct=0,units=*s;*p;,decimals=0");
    classic->setValue("1/1/1", {}, "40", 0);
    EXPECT_EQ(classic->valLabel->text(), "40 %") << "\"ct\" 0 shows the set value alone";
    EXPECT_EQ(classic->height(), 75);
    EXPECT_FALSE(classic->minButton->picture().isNull());
    EXPECT_EQ(classic->topLabel->text(), "Kitchen");

    setDesign(1, 0, false, false);
    auto *designOne = row<TorvixFreeControlCell>("freecontrol", "ct=1/1/5,decimals=0");
    designOne->setValue("1/1/1", {}, "40", 0);
    // The current value comes with tag 0 here and with tag 1 in the test above; it is the group
    // that decides where a value goes.
    designOne->setValue("1/1/5", {}, "38", 0);
    // In this design the two values have a label each, instead of sharing one with a slash: the
    // set value is in the second label.
    EXPECT_EQ(designOne->valLabel2->text(), "40");
    EXPECT_EQ(designOne->valLabel->text(), "38");
    EXPECT_TRUE(designOne->valLabel->isVisibleTo(designOne));
    EXPECT_GE(designOne->height(), 120);
    // The buttons sit below the caption, inside the row.
    EXPECT_GE(designOne->minButton->y(), designOne->topLabel->geometry().bottom());
    EXPECT_LE(designOne->plusButton->geometry().right(), designOne->width());
    EXPECT_EQ(designOne->plusButton->background(), getButtonBGColor());
}

TEST_F(ValueCellsTest, ClockShowsTheValueAndMovesOnBySeconds)
{
    auto *timeRow = row<TorvixClockCell>("time", "");
    page.show(); // a clock moves on while it is on screen
    EXPECT_EQ(timeRow->rightLabel->text(), unknownValueText()) << "no time before the gateway's";
    TorvixPageComponent *unread = node(QLatin1String("time"), QString());
    unread->statusgroup = QStringLiteral("1/1/1");
    // Goes through the function that makes clock rows for a page, since row() above builds its
    // cell without it.
    auto *made = static_cast<TorvixClockCell *>(MakeClockCell({&page}, unread));
    EXPECT_EQ(made->rightLabel->text(), unknownValueText()) << "made without a cached value";
    delete made;
    timeRow->setValue("1/1/1", {}, "noon", 0);
    EXPECT_EQ(timeRow->rightLabel->text(), unknownValueText());
    // 47109 seconds are 13 * 3600 + 5 * 60 + 9, so 13:05:09 on the first day of 1970, with no time
    // zone added.
    timeRow->processStatusString("1/1/1", "47109", "x");
    EXPECT_EQ(timeRow->rightLabel->text(), "01-01-1970     13:05:09");
    EXPECT_TRUE(timeRow->ticking());
    // Counts whole seconds: 3.4 s move the display from 09 to 12.
    clock.advance(3400);
    EXPECT_EQ(timeRow->rightLabel->text(), "01-01-1970     13:05:12");

    // Bad values and other groups change nothing; counting goes on from the last value.
    timeRow->setValue("1/1/1", {}, "noon", 0);
    // Too large for a 64-bit integer, so it has to be refused like text.
    timeRow->setValue("1/1/1", {}, "99999999999999999999", 0);
    timeRow->setValue("1/1/9", {}, "0", 0);
    clock.advance(1000);
    EXPECT_EQ(timeRow->rightLabel->text(), "01-01-1970     13:05:13");

    timeRow->setExtra("tick=0,date=0,secs=0");
    // Midnight at the start of 2100, beyond the range of a signed 32-bit second count. The new
    // options show neither date nor seconds.
    timeRow->setValue("1/1/1", {}, "4102444800", 0);
    EXPECT_FALSE(timeRow->ticking()) << "a value without ticking removes the timer";
    EXPECT_EQ(timeRow->rightLabel->text(), "00:00");

    auto *live = row<TorvixClockCell>("time", "date=0");
    live->show();
    // 0 is a valid time, not a missing one: the row starts at midnight and counts on from there.
    live->setValue("1/1/1", {}, "0", 0);
    clock.advance(1000);
    EXPECT_EQ(live->rightLabel->text(), "00:00:01");
}

// "halfheight" takes the classic row from 50 to 25, while in design one such a row still gets 40.
TEST_F(ValueCellsTest, ClockHeights)
{
    EXPECT_EQ(row<TorvixClockCell>("time", "")->height(), 50);
    EXPECT_EQ(row<TorvixClockCell>("time", "halfheight=1")->height(), 25);
    setDesign(1, 0, false, false);
    EXPECT_EQ(row<TorvixClockCell>("time", "halfheight=1")->height(), 40);
}

} // namespace
