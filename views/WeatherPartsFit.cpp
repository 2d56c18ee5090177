#include "views/WeatherPartsFit.h"

namespace {

bool apart(const QList<QRectF> &a, const QList<QRectF> &b)
{
    for (const QRectF &x : a) {
        for (const QRectF &y : b) {
            if (x.intersects(y))
                return false;
        }
    }
    return true;
}

// The part stands whole in the view, its rooms apart from one another.
bool whole(const WeatherPartRooms &part, const QRectF &view)
{
    if (part.cut)
        return false;
    for (qsizetype n = 0; n < part.rooms.size(); ++n) {
        if (!view.contains(part.rooms[n]))
            return false;
        for (qsizetype m = n + 1; m < part.rooms.size(); ++m) {
            if (part.rooms[n].intersects(part.rooms[m]))
                return false;
        }
    }
    return true;
}

} // namespace

QList<bool> weatherPartsShown(const QList<WeatherPartRooms> &parts, const QRectF &view)
{
    QList<bool> shown(parts.size(), true);
    // A letter's edge may reach a pixel beyond the view's.
    const QRectF inside = view.adjusted(-1, -1, 1, 1);
    for (;;) {
        qsizetype leftOut = -1; // the least important part in trouble
        for (qsizetype n = parts.size() - 1; n > 0 && leftOut < 0; --n) {
            if (!shown[n])
                continue;
            bool trouble = !whole(parts[n], inside);
            for (qsizetype m = 0; m < n && !trouble; ++m)
                trouble = shown[m] && !apart(parts[n].rooms, parts[m].rooms);
            if (trouble)
                leftOut = n;
        }
        if (leftOut < 0)
            return shown;
        shown[leftOut] = false;
    }
}
