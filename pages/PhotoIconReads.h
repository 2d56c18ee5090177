#pragma once

#include <QList>
#include <QString>

class TorvixPageComponent;

// One value a floor-plan page asks for on behalf of an icon: the status key, and the role
// the answer comes back with.
struct PhotoRead
{
    QString key;
    int role = 0;
    bool operator==(const PhotoRead &) const = default;
};

// The reads a refresh makes for an icon's node, by kind. Energy elements with an id and
// weather forecasts are asked for by their icon (they have clocks of their own); every
// other kind is answered here, and kinds that show no value ask for nothing.
QList<PhotoRead> photoIconReads(const TorvixPageComponent &node);

// The number of states of an icon row (its option "nroficons"), at most 100.
int photoIconRowCount(const TorvixPageComponent &node);
