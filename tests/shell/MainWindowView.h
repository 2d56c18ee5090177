#pragma once

#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixFrame.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "shell/MainPopups.h"
#include "shell/TMainForm.h"
#include "shell/ViewTree.h"

#include <QString>

namespace orvixtest {

// What the main window shows, as a test reads it.

// The view tree in the main panel, or nullptr.
inline TorvixLayout *shownTree(const TMainForm &form)
{
    auto *tree = qobject_cast<TorvixLayout *>(form.viewTree().current());
    return tree && tree->parentWidget() == form.mainPanel() ? tree : nullptr;
}

// The top page of the first page frame, or nullptr.
inline TorvixPageController *shownPageController(const TMainForm &form)
{
    TorvixLayout *tree = shownTree(form);
    TorvixPages *stack = tree && tree->frame ? tree->frame->findFirstPages() : nullptr;
    return stack ? stack->pagesL.last() : nullptr;
}

// The name of that page; "start screen" for the page shown without configuration,
// empty without pages.
inline QString shownPage(const TMainForm &form)
{
    const TorvixPageController *page = shownPageController(form);
    if (!page || !page->pc)
        return {};
    return page->pc->cType == QLatin1String("emptystartup") ? QStringLiteral("start screen")
                                                            : page->pc->Name;
}

// The loading popup is the one on screen.
inline bool loadingShown(const TMainForm &form)
{
    return form.popups().isShowing() && form.popups().currentId() == form.popups().loadingID;
}

} // namespace orvixtest
