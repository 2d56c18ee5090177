#include "shell/TorvixSceneController.h"
#include "cells/TorvixDimmerCell.h"
#include "cells/TorvixPageCell.h"
#include "cells/TorvixPartCell.h"
#include "cells/TorvixSendValueCell.h"
#include "cells/TorvixSwitchCell.h"
#include "core/LocalisedNames.h"
#include "core/SceneListItem.h"
#include "core/TapDebounce.h"
#include "support/WaitUntil.h"
#include "widgets/ToLabel.h"

#include "support/SceneItemPool.h"
#include <QEnterEvent>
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
    static void tap(TorvixBaseCell *cell)
    {
        MarkTapTime(TapClockNow() - 1000);
        cell->SelectCell(cell);
    }
    static void enter(TorvixBaseCell *cell)
    {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(cell, &event);
    }

    QWidget host;
    SceneItemPool pool;
};

TEST_F(SceneControllerTest, EmptyListShowsBackOnlyWhenAsked)
{
    QList<SceneListItem *> none;
    TorvixSceneController list(&host, &none, true);
    EXPECT_TRUE(list.cells().isEmpty());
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
    ASSERT_TRUE(waitUntil([&] { return list.cells().size() == 3; }));
    EXPECT_EQ(captions(list), (QStringList{"Back...", "Volume", "Source"}));
    tap(list.cells()[1]);
    tap(list.cells()[0]);
    EXPECT_EQ(picked, (QStringList{"Volume", "Back..."}));
    list.goBackList();
    EXPECT_EQ(captions(list), (QStringList{"Audio", "Lamp"}));
    list.goBackList(); // nothing to go back to
    EXPECT_EQ(list.currentItems(), &roots);
}

TEST_F(SceneControllerTest, PartListNamesTheKindOfEachComponent)
{
    SceneListItem *slats = item("Blind", 0, false, 5);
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
    blinds->options = 2;
    blinds->setIval(40);
    blinds->setRval(20);
    SceneListItem *shutter = item("Shutter", 36, false, 2);
    shutter->setIval(40);
    SceneListItem *fixed = item("Fixed", 2, true);
    fixed->ivalmin = fixed->ivalmax = 10;
    fixed->setIval(55);
    SceneListItem *ranged = item("Ranged", 3, true);
    ranged->fvalmin = 0.5;
    ranged->fvalmax = 3.5;
    ranged->setFval(1.25);
    SceneListItem *lamp = item("Lamp", 0, false, 3);
    lamp->setIval(1);
    QList<SceneListItem *> parts{blinds, shutter, fixed, ranged, lamp, item("Odd", 77, true)};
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
    rangedRow->slider->setValue(30);
    EXPECT_DOUBLE_EQ(ranged->fval(), 3);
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
    TorvixBaseCell *first = list.cells()[0];
    TorvixBaseCell *second = list.cells()[1];
    enter(first);
    EXPECT_EQ(first->backgroundFill(), 0xFFFF0000u);
    enter(second);
    EXPECT_EQ(first->backgroundFill(), 0u);
    EXPECT_EQ(second->backgroundFill(), 0xFFFF0000u);
    tap(second);
    EXPECT_EQ(deleted, QList<SceneListItem *>{hall});
    EXPECT_EQ(hall->ival(), 0) << "the row did not switch";
    EXPECT_TRUE(list.candelete);
    enter(list.cells()[2]); // a scenario entry is no candidate and ends nothing
    EXPECT_TRUE(list.candelete);
    enter(first);
    list.setDeleteItem(nullptr);
    EXPECT_FALSE(list.candelete);
    EXPECT_EQ(first->backgroundFill(), 0u);
    tap(first);
    EXPECT_EQ(lamp->ival(), 1) << "out of delete mode the row operates";
}

} // namespace
