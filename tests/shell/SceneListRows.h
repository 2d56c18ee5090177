#pragma once

#include "core/SceneListItem.h"
#include "core/TapDebounce.h"
#include "shell/TorvixSceneController.h"
#include "widgets/TorvixBaseCell.h"

#include <gtest/gtest.h>

namespace orvixtest {

// The row of a scene list that shows the item named name, or nullptr.
inline TorvixBaseCell *sceneListRow(const TorvixSceneController *list, const QString &name)
{
    if (!list)
        return nullptr;
    for (TorvixBaseCell *cell : list->cells()) {
        if (const SceneListItem *item = list->itemOf(cell); item && item->name == name)
            return cell;
    }
    return nullptr;
}

// A tap on the row, as the user makes it (past the tap debounce).
inline void tapSceneListRow(TorvixBaseCell *cell)
{
    ASSERT_NE(cell, nullptr);
    MarkTapTime(TapClockNow() - 1000);
    cell->SelectCell(cell);
}

} // namespace orvixtest
