#pragma once

#include "pages/TorvixFrame.h"

namespace orvixtest {

// Appends a child frame below parent (owned by it).
inline TorvixFrame *addFrame(TorvixFrame *parent, const QString &pt, int pv = 0, int pm = 0,
                             const QString &type = "p", const QString &align = "d")
{
    auto *frame = new TorvixFrame(parent);
    frame->framePt = pt;
    frame->framePv = pv;
    frame->framePm = pm;
    frame->frameType = type;
    frame->frameAlign = align;
    parent->addChildFrame(frame);
    return frame;
}

} // namespace orvixtest
