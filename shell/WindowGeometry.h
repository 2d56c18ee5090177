#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <Qt>

// The size the main window opens at while the settings hold no geometry.
inline constexpr QSize normalWindowSize(640, 800);

// The main window's bounds and state as the settings file keeps them: state 0
// normal, 1 minimised, 2 maximised, 9 full screen.
struct StoredGeometry
{
    int left = -1;
    int top = -1;
    int width = 0;
    int height = 0;
    int state = 0;
    bool operator==(const StoredGeometry &) const = default;
};
inline constexpr int fullScreenState = 9;

// Whether a geometry was stored: the settings file writes left and top -1 and
// no size when it has none. Any other left counts, also a negative one on a
// screen left of the primary.
bool hasStoredGeometry(const StoredGeometry &stored);

// The client bounds moved and cut so that their frame (the bounds with the frame's
// margins, the title bar among them) lies wholly on one of the screens (their
// available areas, the primary first): the screen that shows most of it, or the
// primary when none shows any. A title bar above the screen could not be dragged.
QRect clampToScreens(const QRect &bounds, const QList<QRect> &screens, const QMargins &frame = {});

// What to store on close: a window in full screen or maximised keeps its normal
// bounds with state 9, any other its present bounds and state.
StoredGeometry geometryToStore(Qt::WindowStates states, const QRect &bounds,
                               const QRect &normalBounds);
