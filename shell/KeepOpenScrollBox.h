#pragma once

#include "shell/TOverlayLayer.h"
#include "widgets/TScrollBoxFix.h"

#include <functional>

// The scroll box of a dialog that may answer the main window's request to close it itself:
// keepOpen handles the request (closing a sub-panel, going back a step) and says whether the
// dialog stays.
class KeepOpenScrollBox : public TScrollBoxFix, public IOverlayContent
{
public:
    using TScrollBoxFix::TScrollBoxFix;
    std::function<bool()> keepOpen;
    bool overlayCloseRequested() override { return keepOpen && keepOpen(); }
};
