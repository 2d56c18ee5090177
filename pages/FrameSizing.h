#pragma once

#include <QList>
#include <QString>

// One child of a vertical or horizontal frame, as its parent sizes it along its direction.
struct FrameSlot
{
    QString pt;        // "x" fixed pixels, "p" percent of the parent, "r" a share of the rest
    int pv = 0;        // pixels for "x", percent for "p"
    int pm = 0;        // the child is shown only when more than this is left for it
    bool shown = true; // in: now; out: after sizing
    int extent = 0;    // in: now; out: after sizing (a hidden child keeps its extent)
};

// Sizes the children of a frame whose extent along its direction is total: first every "x"
// child, then every "p" child, then the "r" children share out what is left; each takes no
// more than is left, and none takes less than nothing. Children with another code are left as
// they are.
void SizeFrameSlots(int total, QList<FrameSlot> &slots);
