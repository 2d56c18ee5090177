/*
 * Turns the main window's bounds into the record kept between runs and fits bounds to the screens
 * present now. geometryToStore chooses which bounds to keep, hasStoredGeometry tells a filled
 * record from an empty one, and clampToScreens moves the framed window wholly onto one screen.
 */
#include "shell/WindowGeometry.h"

#include <algorithm>

namespace {

qint64 sharedArea(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

bool hasStoredGeometry(const StoredGeometry &stored)
{
    return !(stored.left == -1 && stored.top == -1) && stored.width > 0 && stored.height > 0;
}

QRect clampToScreens(const QRect &bounds, const QList<QRect> &screens, const QMargins &frame)
{
    if (screens.isEmpty())
        return bounds;
    const QRect outer = bounds.marginsAdded(frame);
    // max_element returns the first of equal areas, so on a tie the earlier screen in the list
    // wins.
    const auto best = std::max_element(screens.cbegin(), screens.cend(),
                                       [&outer](const QRect &a, const QRect &b) {
                                           return sharedArea(outer, a) < sharedArea(outer, b);
                                       });
    const QRect screen = sharedArea(outer, *best) > 0 ? *best : screens.first();
    const QSize size = outer.size().boundedTo(screen.size());
    // QRect::right() is the last column inside the screen, hence the + 1. The size was cut to the
    // screen beforehand because std::clamp needs an upper bound no lower than its lower one.
    const int left = std::clamp(outer.left(), screen.left(), screen.right() + 1 - size.width());
    const int top = std::clamp(outer.top(), screen.top(), screen.bottom() + 1 - size.height());
    return QRect(QPoint(left, top), size).marginsRemoved(frame);
}

StoredGeometry geometryToStore(Qt::WindowStates states, const QRect &bounds,
                               const QRect &normalBounds)
{
    if (states & (Qt::WindowFullScreen | Qt::WindowMaximized))
        return {normalBounds.left(), normalBounds.top(), normalBounds.width(),
                normalBounds.height(), fullScreenState};
    return {bounds.left(), bounds.top(), bounds.width(), bounds.height(),
            states & Qt::WindowMinimized ? 1 : 0};
}
