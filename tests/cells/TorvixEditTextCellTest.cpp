#include "cells/TorvixEditTextCell.h"
#include "core/SceneListItem.h"
#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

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
    for (int design : {0, 1}) {
        SCOPED_TRACE(design);
        setDesign(design, 1, false, false);
        const struct
        {
            const char *name;
            ToLabel::TextFit fit;
        } cases[] = {{"Audio - Announcement", ToLabel::TextFit::Wrapped},
                     {"Audio", ToLabel::TextFit::OneLine}};
        for (const auto &c : cases) {
            TorvixEditTextCell cell(nullptr, false);
            cell.leftLabel->setText(QString::fromUtf8(c.name));
            cell.resize(340, cell.height());
            cell.doLayout(nullptr);
            EXPECT_EQ(cell.leftLabel->textFit(), c.fit) << c.name;
        }
    }
    setDesign(0, 0, false, false);
}

class EditTextCellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneListItem::previewHook = [this](SceneListItem *, const QString &line) {
            previews << line;
        };
    }
    void TearDown() override { SceneListItem::previewHook = nullptr; }

    static void type(TorvixEditTextCell &cell, const QString &text)
    {
        cell.valueEdit->clear();
        QTest::keyClicks(cell.valueEdit, text);
    }

    QStringList previews;
};

TEST_F(EditTextCellTest, TemperatureTakesEitherSeparatorAndIgnoresOtherText)
{
    SceneListItem temperature;
    temperature.id = 8;
    temperature.rtype = 32;
    temperature.setFval(20);
    temperature.changed = false;
    TorvixEditTextCell cell(nullptr, false);
    cell.linkedObject = &temperature;
    cell.preview = true;
    type(cell, "21,5");
    EXPECT_DOUBLE_EQ(temperature.fval(), 21.5);
    type(cell, "-");
    EXPECT_DOUBLE_EQ(temperature.fval(), 21.5) << "a lone minus is no number yet";
    type(cell, "22.5");
    EXPECT_DOUBLE_EQ(temperature.fval(), 22.5);
    EXPECT_TRUE(temperature.changed);
    EXPECT_EQ(previews.last(), "8 32 0 22.5 0 0 0\n");
}

TEST_F(EditTextCellTest, CommandTextAndChoiceGoIntoThePartWithoutPreviewUnlessAsked)
{
    SceneListItem text;
    text.iscommand = true;
    text.rtype = 4;
    text.setCommand("c3");
    TorvixEditTextCell edit(nullptr, false);
    edit.linkedObject = &text;
    type(edit, "tv");
    EXPECT_EQ(text.sval(), "tv");
    EXPECT_TRUE(previews.isEmpty());

    SceneListItem mode;
    mode.id = 4;
    mode.rtype = 31;
    TorvixEditTextCell choice(nullptr, true);
    choice.setCSV("auto,comfort,standby", "auto");
    choice.linkedObject = &mode;
    choice.preview = true;
    Q_EMIT choice.csvSelect->activated(2);
    EXPECT_EQ(mode.ival(), 2);
    EXPECT_EQ(previews, QStringList{"4 31 2 0 0 0 0\n"});

    text.rtype = 5;
    choice.linkedObject = &text;
    Q_EMIT choice.csvSelect->activated(1);
    EXPECT_EQ(text.sval(), "comfort");
}

} // namespace
