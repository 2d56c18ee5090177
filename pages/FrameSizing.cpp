#include "pages/FrameSizing.h"

#include <QtMath>

void SizeFrameSlots(int total, QList<FrameSlot> &slots)
{
    // Single-precision like the views' own geometry; extents become whole pixels as they
    // are given, so what is left always matches what the children took.
    float available = float(total);
    int counted = 0;
    const auto place = [&](FrameSlot &slot, bool fits, float wanted) {
        slot.shown = fits;
        if (!fits)
            return;
        slot.extent = qRound(wanted);
        available -= float(slot.extent);
    };
    for (FrameSlot &slot : slots) {
        if (slot.pt != QLatin1String("x"))
            continue;
        ++counted;
        // A configured size below 0 takes nothing: it must not hand room to the others.
        const float wanted = float(qMax(0, slot.pv));
        place(slot, available > float(slot.pm), available > wanted ? wanted : available);
    }
    for (FrameSlot &slot : slots) {
        if (slot.pt != QLatin1String("p"))
            continue;
        ++counted;
        const float wanted = float(qMax(0, slot.pv)) * float(total) / 100.0f;
        place(slot, available > float(slot.pm), available > wanted ? wanted : available);
    }
    for (FrameSlot &slot : slots) {
        if (slot.pt != QLatin1String("r"))
            continue;
        const auto sharing = slots.size() - counted;
        const float wanted = sharing > 0 ? available / float(sharing) : available;
        place(slot, wanted > float(slot.pm), wanted);
        ++counted;
    }
}
