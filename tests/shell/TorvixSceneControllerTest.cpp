/*
 * Checks the list controller that turns scene items into rows. Each test takes items from the
 * pool, passes a pointer to a list of them to a controller, and then looks at the class, caption
 * and values of the rows. The constructor's last argument picks the mode: true gives a list to
 * choose from, false gives rows that edit their items. User actions are imitated by tap(), by
 * enter() or by driving a row's own widgets, and the outcome is read from the items, the callbacks
 * and the scene document.
 */
#include "shell/TorvixSceneController.h"
#include "cells/TorvixDimmerCell.h"
#include "cells/TorvixEditTextCell.h"
#include "cells/TorvixPageCell.h"
#include "cells/TorvixPartCell.h"
#include "cells/TorvixRGBCell.h"
#include "cells/TorvixSendValueCell.h"
#include "cells/TorvixSwitchCell.h"
#include "core/LocalisedNames.h"
#include "core/SceneDocument.h"
#include "core/SceneListItem.h"
#include "core/TapDebounce.h"
#include "support/WaitUntil.h"
#include "widgets/ToLabel.h"

#include "support/SceneItemPool.h"
#include <QComboBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace orvixtest;

namespace {

class SceneControllerTest : public ::testing::Test
{
protected:
    SceneListItem *item(const QString &name, int kind, bool command = false, int id = 0)
    {
        return pool.item(name, kind, command, id);
    }
    // A part row keeps its name in topLabel, so that class is tried before leftLabel. A row
    // without a leftLabel counts as having an empty caption.
    static QString captionOf(TorvixBaseCell *cell)
    {
        if (auto *part = qobject_cast<TorvixPartCell *>(cell))
            return part->topLabel->text();
        return cell->leftLabel ? cell->leftLabel->text() : QString();
    }
    static QStringList captions(const TorvixSceneController &list)
    {
        QStringList out;
        for (TorvixBaseCell *cell : list.cells())
            out << captionOf(cell);
        return out;
    }
    // Moves the mark of the last tap back by 1000 on the tap clock, so that taps made right after
    // each other are not dropped as bounces.
    static void tap(TorvixBaseCell *cell)
    {
        MarkTapTime(TapClockNow() - 1000);
        cell->SelectCell(cell);
    }
    // sendEvent() delivers before it returns, so the event can live on the stack and the row's
    // reaction can be checked on the next line.
    static void enter(TorvixBaseCell *cell)
    {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(cell, &event);
    }

    // The controllers are locals of the tests and so are destroyed before this parent widget and
    // the pool.
    QWidget host;
    SceneItemPool pool;
};

TEST_F(SceneControllerTest, EmptyListShowsBackOnlyWhenAsked)
{
    QList<SceneListItem *> none;
    TorvixSceneController list(&host, &none, true);
    EXPECT_TRUE(list.cells().isEmpty());
    // Setting the flag changes no rows by itself; the back row comes with the next Rebuild().
    list.addBack = true;
    list.Rebuild();
    EXPECT_EQ(captions(list), QStringList{"Back..."});
}

TEST_F(SceneControllerTest, CommandGroupOpensAndGoesBack)
{
    SceneListItem *group = item("Audio", 1, true);
    group->subs = {item("Volume", 2, true), item("Source", 4, true)};
    QList<SceneListItem *> roots{group, item("Lamp", 0, false, 11)};
    TorvixSceneController list(&host, &roots, true);
    QStringList picked;
    list.onPartSelectItem = [&](SceneListItem *i) { picked << i->name; };
    ASSERT_EQ(list.cells().size(), 2);
    EXPECT_TRUE(qobject_cast<TorvixPageCell *>(list.cells()[0]));
    EXPECT_TRUE(qobject_cast<TorvixPartCell *>(list.cells()[1]));

    tap(list.cells()[0]);
    // The group opens after the tap has returned, so the test waits for its three rows: the back
    // row and the two subs.
    ASSERT_TRUE(waitUntil([&] { return list.cells().size() == 3; }));
    EXPECT_EQ(captions(list), (QStringList{"Back...", "Volume", "Source"}));
    tap(list.cells()[1]);
    tap(list.cells()[0]);
    // Opening the group is not reported as a pick, while the back row is reported like an ordinary
    // item.
    EXPECT_EQ(picked, (QStringList{"Volume", "Back..."}));
    list.goBackList();
    EXPECT_EQ(captions(list), (QStringList{"Audio", "Lamp"}));
    list.goBackList(); // nothing to go back to
    // Compares addresses: the controller works on the caller's own list, which therefore has to
    // outlive it.
    EXPECT_EQ(list.currentItems(), &roots);
}

TEST_F(SceneControllerTest, PartListNamesTheKindOfEachComponent)
{
    SceneListItem *slats = item("Blind", 0, false, 5);
    // With options at 2 this part of kind 0 is labelled as kind 36, while Lamp, also of kind 0,
    // keeps its own label.
    slats->options = 2;
    QList<SceneListItem *> parts{slats, item("Lamp", 0, false, 6), item("Movie", -1, false, 9)};
    TorvixSceneController list(&host, &parts, true);
    QStringList kinds;
    for (TorvixBaseCell *cell : list.cells())
        kinds << qobject_cast<TorvixPartCell *>(cell)->bottomLabel->text();
    EXPECT_EQ(kinds,
              (QStringList{ComponentTypeName(36), ComponentTypeName(0), ComponentTypeName(-1)}));
}

TEST_F(SceneControllerTest, EditingListShowsValuesWithoutChangingParts)
{
    SceneListItem *blinds = item("Blinds", 36, false, 1);
    // Options of 2 add the second value to the label, giving 40% / 20°. Shutter has no options set
    // and shows 40% alone.
    blinds->options = 2;
    blinds->setIval(40);
    blinds->setRval(20);
    SceneListItem *shutter = item("Shutter", 36, false, 2);
    shutter->setIval(40);
    SceneListItem *fixed = item("Fixed", 2, true);
    // Equal limits leave no range to slide in, so the row falls back to a maximum of 100 and can
    // show 55.
    fixed->ivalmin = fixed->ivalmax = 10;
    fixed->setIval(55);
    SceneListItem *ranged = item("Ranged", 3, true);
    ranged->fvalmin = 0.5;
    ranged->fvalmax = 3.5;
    // 1.25 lies between two slider steps of a tenth, so a row that wrote its rounded position back
    // while being built would alter the item.
    ranged->setFval(1.25);
    SceneListItem *lamp = item("Lamp", 0, false, 3);
    lamp->setIval(1);
    QList<SceneListItem *> parts{blinds, shutter, fixed, ranged, lamp, item("Odd", 77, true)};
    // Cleared after the values are set, so that a flag found later can come only from building the
    // rows.
    for (SceneListItem *p : parts)
        p->changed = false;
    TorvixSceneController list(&host, &parts, false);
    ASSERT_EQ(list.cells().size(), 5) << "a command of an unknown kind has no row";
    EXPECT_EQ(list.cells()[0]->rightLabel->text(), QString("40% / 20") + QChar(0x00B0));
    EXPECT_EQ(list.cells()[1]->rightLabel->text(), "40%");
    auto *fixedRow = qobject_cast<TorvixDimmerCell *>(list.cells()[2]);
    ASSERT_NE(fixedRow, nullptr);
    EXPECT_EQ(fixedRow->slider->maximum(), 100);
    EXPECT_EQ(fixedRow->slider->value(), 55);
    auto *rangedRow = qobject_cast<TorvixDimmerCell *>(list.cells()[3]);
    EXPECT_EQ(rangedRow->slider->maximum(), 35) << "a real number moves in tenths";
    for (SceneListItem *p : parts)
        EXPECT_FALSE(p->changed) << p->name.toStdString();
    // Position 30 stands for 30 tenths, so the item receives 3.
    rangedRow->slider->setValue(30);
    EXPECT_DOUBLE_EQ(ranged->fval(), 3);
}

// Parts and commands without a value of their own show a captioned button row (a script with
// its kind before its name); a part of an unknown kind an empty row that can still be deleted.
TEST_F(SceneControllerTest, PartsWithoutAValueShowCaptionedRows)
{
    // The kind alone does not decide the row: kind 2 is a button here as a part but a slider as a
    // command, and kind 77 gets an empty row as a part but none as a command.
    const struct
    {
        const char *name;
        int kind;
        bool command;
        QString caption;
    } cases[] = {{"Bell", 0, true, "Bell"},
                 {"Group", 1, true, "Group"},
                 {"Level", 2, false, "Level"},
                 {"Movie", -1, false, "Movie"},
                 {"Night", -5, false, ComponentTypeName(-5) + " - Night"},
                 {"Night", -6, false, ComponentTypeName(-6) + " - Night"},
                 {"Night", -8, false, ComponentTypeName(-8) + " - Night"},
                 {"Odd", 77, false, ""}};
    QList<SceneListItem *> parts;
    // All items share id 5, so itemOf() has to tell them apart by row and not by id.
    for (const auto &c : cases)
        parts << item(c.name, c.kind, c.command, 5);
    TorvixSceneController list(&host, &parts, false);
    ASSERT_EQ(list.cells().size(), parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(cases[i].caption.toStdString());
        TorvixBaseCell *row = list.cells()[i];
        EXPECT_EQ(captionOf(row), cases[i].caption);
        EXPECT_EQ(qobject_cast<TorvixSendValueCell *>(row) != nullptr, cases[i].kind != 77);
        EXPECT_EQ(list.itemOf(row), cases[i].kind == -1 ? nullptr : parts[i])
            << "a scenario entry is no part to delete";
    }
}

TEST_F(SceneControllerTest, DeleteModeMarksAndDeletesWithoutOperatingTheRow)
{
    SceneListItem *lamp = item("Lamp", 0, false, 3);
    SceneListItem *hall = item("Hall", 0, false, 4);
    QList<SceneListItem *> parts{lamp, hall, item("Scene", -1, false, 9)};
    TorvixSceneController list(&host, &parts, false);
    QList<SceneListItem *> deleted;
    list.onDeleteItem = [&](SceneListItem *p) { deleted << p; };
    list.allowdelete = true;
    list.candelete = true;
    // These pointers are used to the end of the test, so the rows must not be rebuilt in between.
    TorvixBaseCell *first = list.cells()[0];
    TorvixBaseCell *second = list.cells()[1];
    enter(first);
    EXPECT_EQ(first->backgroundFill(), 0xFFFF0000u);
    enter(second);
    // One row is marked at a time: entering the second clears the first.
    EXPECT_EQ(first->backgroundFill(), 0u);
    EXPECT_EQ(second->backgroundFill(), 0xFFFF0000u);
    tap(second);
    // The callback merely records the item. It stays in the list, and delete mode stays on for the
    // next one.
    EXPECT_EQ(deleted, QList<SceneListItem *>{hall});
    EXPECT_EQ(hall->ival(), 0) << "the row did not switch";
    EXPECT_TRUE(list.candelete);
    enter(list.cells()[2]); // a scenario entry is no candidate and ends nothing
    EXPECT_TRUE(list.candelete);
    enter(first);
    // Passing null ends delete mode and takes the mark off the row, after which a tap switches the
    // lamp from 0 to 1.
    list.setDeleteItem(nullptr);
    EXPECT_FALSE(list.candelete);
    EXPECT_EQ(first->backgroundFill(), 0u);
    tap(first);
    EXPECT_EQ(lamp->ival(), 1) << "out of delete mode the row operates";
}

// Each kind of row edits its part as the user sets it: the part's preview line follows every
// change, and the scene's document carries what was set.
TEST_F(SceneControllerTest, EachKindOfRowEditsItsPartIntoTheDocument)
{
    SceneListItem *lamp = item("Lamp", 0, false, 11);
    SceneListItem *wall = item("Wall", 1, false, 12);
    wall->options = 2; // with colour temperature
    wall->setIval(20);
    // Starts away from 6500, the value at position 0 of sliderCT, because a slider signals only
    // when its position changes.
    wall->setRval(3000);
    SceneListItem *ambient = item("Ambient", 5, false, 13);
    SceneListItem *setPoint = item("Set point", 32, false, 14);
    setPoint->setFval(20);
    SceneListItem *mode = item("Mode", 31, false, 15);
    SceneListItem *volume = item("Volume", 2, true);
    volume->setCommand("c2");
    volume->ivalmax = 50;
    SceneListItem *curve = item("Curve", 3, true);
    curve->setCommand("c4");
    curve->fvalmin = 0.5;
    curve->fvalmax = 3.5;
    curve->setFval(1.5);
    SceneListItem *station = item("Station", 4, true);
    station->setCommand("c5");
    SceneListItem *source = item("Source", 5, true);
    source->setCommand("c6");
    source->svalcvs = "tv,radio,disc";
    source->setSval("tv");
    QList<SceneListItem *> parts{lamp,   wall,  ambient, setPoint, mode,
                                 volume, curve, station, source};
    QStringList previews;
    // The hook is static and refers to the local list, so it is reset once the edits are done.
    SceneListItem::previewHook = [&](SceneListItem *, const QString &line) { previews << line; };
    TorvixSceneController list(&host, &parts, false);
    list.preview = true;
    // The constructor has already built the rows, so they are built again with preview on.
    list.Rebuild();
    ASSERT_EQ(list.cells().size(), parts.size());
    // Finds a row by its part's position, which holds because every part here has one row, in list
    // order.
    const auto row = [&](SceneListItem *part) { return list.cells()[parts.indexOf(part)]; };

    tap(row(lamp));
    auto *dimmer = qobject_cast<TorvixDimmerCell *>(row(wall));
    ASSERT_NE(dimmer, nullptr);
    dimmer->slider->setValue(65);
    dimmer->sliderCT->setValue(0);
    auto *colour = qobject_cast<TorvixRGBCell *>(row(ambient));
    ASSERT_NE(colour, nullptr);
    // The bytes 0A, 14 and 1E are red 10, green 20 and blue 30, as in the preview line for id 13.
    colour->onColorChange(0xFF0A141E);
    auto *number = qobject_cast<TorvixEditTextCell *>(row(setPoint));
    ASSERT_NE(number, nullptr);
    // Emitted by hand, since setText() does not raise textEdited. The decimal comma is accepted
    // and 21,5 becomes 21.5.
    Q_EMIT number->valueEdit->textEdited("21,5");
    auto *hvac = qobject_cast<TorvixEditTextCell *>(row(mode));
    ASSERT_NE(hvac, nullptr);
    Q_EMIT hvac->csvSelect->activated(2);
    qobject_cast<TorvixDimmerCell *>(row(volume))->slider->setValue(30);
    qobject_cast<TorvixDimmerCell *>(row(curve))->slider->setValue(27);
    Q_EMIT qobject_cast<TorvixEditTextCell *>(row(station))->valueEdit->textEdited("News & <more>");
    // Index 1 counts from zero in "tv,radio,disc" and so picks radio.
    Q_EMIT qobject_cast<TorvixEditTextCell *>(row(source))->csvSelect->activated(1);
    SceneListItem::previewHook = nullptr;

    // Ten lines for nine parts, as Wall has two sliders. A line holds id, kind, whole value, real
    // value and three colour values; a command has id 0 and kind -10, followed by its code and
    // value.
    EXPECT_EQ(previews,
              (QStringList{"11 0 1 0 0 0 0\n", "12 1 65 0 3000 0 0\n", "12 1 65 0 6500 0 0\n",
                           "13 5 0 0 10 20 30\n", "14 32 0 21.5 0 0 0\n", "15 31 2 0 0 0 0\n",
                           "0 -10 0 0 0 0 0 c2,30\n", "0 -10 0 0 0 0 0 c4,2.7\n",
                           "0 -10 0 0 0 0 0 c5,News & <more>\n", "0 -10 0 0 0 0 0 c6,radio\n"}));
    // Commands are written before the components although they come last in the list, and are
    // counted apart: 4 in ccount, 5 in count. Text is escaped here but not in the preview lines.
    EXPECT_EQ(sceneDocument(7, parts),
              "<scene>\n<id>7</id>\n<count>5</count>\n<ccount>4</ccount>\n<components>\n"
              "<command>c2,30</command>\n<command>c4,2.7</command>\n"
              "<command>c5,News &amp; &lt;more&gt;</command>\n<command>c6,radio</command>\n"
              "<component>\n<id>11</id>\n<name>Lamp</name>\n<type>0</type>\n<ivalue>1</ivalue>\n"
              "<fvalue>0</fvalue>\n<rvalue>0</rvalue>\n<gvalue>0</gvalue>\n<bvalue>0</bvalue>\n"
              "</component>\n"
              "<component>\n<id>12</id>\n<name>Wall</name>\n<type>1</type>\n<ivalue>65</ivalue>\n"
              "<fvalue>0</fvalue>\n<rvalue>6500</rvalue>\n<gvalue>0</gvalue>\n<bvalue>0</bvalue>\n"
              "</component>\n"
              "<component>\n<id>13</id>\n<name>Ambient</name>\n<type>5</type>\n<ivalue>0</ivalue>\n"
              "<fvalue>0</fvalue>\n<rvalue>10</rvalue>\n<gvalue>20</gvalue>\n<bvalue>30</bvalue>\n"
              "</component>\n"
              "<component>\n<id>14</id>\n<name>Set point</name>\n<type>32</type>\n"
              "<ivalue>0</ivalue>\n<fvalue>21.5</fvalue>\n<rvalue>0</rvalue>\n<gvalue>0</gvalue>\n"
              "<bvalue>0</bvalue>\n</component>\n"
              "<component>\n<id>15</id>\n<name>Mode</name>\n<type>31</type>\n<ivalue>2</ivalue>\n"
              "<fvalue>0</fvalue>\n<rvalue>0</rvalue>\n<gvalue>0</gvalue>\n<bvalue>0</bvalue>\n"
              "</component>\n"
              "</components>\n</scene>\n");
}

} // namespace
