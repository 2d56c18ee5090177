#pragma once

// Opens the dialogs of a main window's menu commands one after the other for a test to look
// at: each enabled command is triggered, its dialog handed over once its late work is done,
// and closed again.
#include "shell/TMainForm.h"
#include "shell/TOverlayLayer.h"
#include "support/TestClock.h"

#include <QAction>
#include <gtest/gtest.h>
#include <initializer_list>

namespace orvixtest {

// Long enough for the dialogs' delayed layout and the demo's answers to their lists.
constexpr int dialogLateWorkMs = 3000;

template <typename Look>
void forEachMenuDialog(TMainForm &form, TestClock &clock, std::initializer_list<QAction *> commands,
                       Look look)
{
    for (QAction *command : commands) {
        if (!command->isEnabled())
            continue;
        command->trigger();
        QWidget *dialog = nullptr;
        ASSERT_TRUE(clock.advanceUntil([&] { return (dialog = form.overlays().shownContent()); }))
            << qPrintable(command->text());
        clock.advance(dialogLateWorkMs);
        look(*command, *dialog);
        form.overlays().closeOverlay(dialog);
        ASSERT_TRUE(clock.advanceUntil([&] { return !form.overlays().shownContent(); }));
    }
}

} // namespace orvixtest
