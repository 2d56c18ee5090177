#pragma once

#include <QList>
#include <QRectF>

// One part of a weather view as laid out (the present picture and temperature, the caption,
// the day's range, the wind or precipitation, the forecast row): the rooms its texts and
// pictures take in the view, and whether one of its texts is cut (wider or higher than its
// label, at the smallest readable size).
struct WeatherPartRooms
{
    QList<QRectF> rooms;
    bool cut = false;
};

// Which parts a view of this size shows, parts given from the most important (always shown)
// to the least: where parts are cut, run out of the view or into each other (or one of their
// own rooms into another), the least important of those parts is left out, and so on until
// the parts left stand whole and apart.
QList<bool> weatherPartsShown(const QList<WeatherPartRooms> &parts, const QRectF &view);
