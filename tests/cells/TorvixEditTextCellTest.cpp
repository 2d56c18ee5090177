#include "cells/TorvixEditTextCell.h"
#include "support/widgets/FakeSceneValue.h"
#include "widgets/CaptionFit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

QStringList entries(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

TEST(TorvixEditTextCellTest, ChoicesSkipEmptyPiecesAndSelectTheGivenOne)
{
    const struct
    {
        QString choices, selected;
        QStringList entries;
        int index;
    } cases[] = {{"a,,b,", "b", {"a", "b"}, 1},
                 {"a,,b,", "c", {"a", "b"}, 0},
                 {"", "a", {}, -1},
                 {"on,1", "on", {"on", "1"}, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choices.toStdString());
        TorvixEditTextCell cell(nullptr, true);
        cell.setCSV(c.choices, c.selected);
        EXPECT_EQ(entries(cell.csvSelect), c.entries);
        EXPECT_EQ(cell.csvSelect->currentIndex(), c.index);
        EXPECT_TRUE(cell.valueEdit->isHidden());
    }
}

// The scenario editor's one column at the smallest window: a part name too long for the room
// beside the field takes a second line rather than being cut, in both designs.
TEST(TorvixEditTextCellTest, ALongPartNameTakesASecondLineBesideTheField)
{
    orvixtest::expectLongCaptionTakesASecondLine(
        [] { return std::make_unique<TorvixEditTextCell>(nullptr, false); }, 340,
        "Audio - Announcement", "Audio");
    setDesign(0, 0, false, false);
}

void type(TorvixEditTextCell &cell, const QString &text)
{
    cell.valueEdit->clear();
    QTest::keyClicks(cell.valueEdit, text);
}

// What the user types goes to the value as it stands after each key; a picked entry with its
// index; a row without a value takes the edits and passes them nowhere.
TEST(TorvixEditTextCellTest, TypedTextAndPickedEntriesGoToTheValue)
{
    QStringList set;
    TorvixEditTextCell field(nullptr, false);
    field.setSceneValue(orvixtest::FakeSceneValue::into(set));
    type(field, "21,5");
    EXPECT_EQ(set, (QStringList{"text 2", "text 21", "text 21,", "text 21,5"}));

    set.clear();
    TorvixEditTextCell choice(nullptr, true);
    choice.setCSV("auto,comfort,standby", "auto");
    choice.setSceneValue(orvixtest::FakeSceneValue::into(set));
    Q_EMIT choice.csvSelect->activated(2);
    Q_EMIT choice.csvSelect->activated(-1);
    EXPECT_EQ(set, QStringList{"choice 2 standby"}) << "no entry, nothing picked";

    TorvixEditTextCell alone(nullptr, false);
    type(alone, "tv");
    EXPECT_EQ(alone.valueEdit->text(), "tv");
}

} // namespace
