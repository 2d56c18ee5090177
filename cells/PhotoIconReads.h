#pragma once

#include "widgets/RowKinds.h"

// The reads a refresh makes for the floor-plan icon of a node, by kind (the kinds' table
// names them).

// The node's status group.
QList<PhotoRead> statusRead(const TorvixPageComponent &node);
// A player's extended state, by its device id.
QList<PhotoRead> playerReads(const TorvixPageComponent &node);
// The energy overview asks for all elements; an element with an id asks itself.
QList<PhotoRead> energyReads(const TorvixPageComponent &node);
QList<PhotoRead> chargerReads(const TorvixPageComponent &node);
// A set point's value, and its current value (option "ct") in role 1.
QList<PhotoRead> controlReads(const TorvixPageComponent &node);
// A colour light's channels, in roles 0 to 2.
QList<PhotoRead> colourReads(const TorvixPageComponent &node);
QList<PhotoRead> thermostatReads(const TorvixPageComponent &node);
// An icon row's states, each in the role of its number.
QList<PhotoRead> iconRowReads(const TorvixPageComponent &node);

// The keys a floor-plan icon acts on, by kind.

// The node's status group, in role 0.
QList<PhotoStatusKey> statusKey(const TorvixPageComponent &node);
QList<PhotoStatusKey> chargerKeys(const TorvixPageComponent &node);
// A set point's value in role 0, its current value (option "ct") in role 1.
QList<PhotoStatusKey> controlKeys(const TorvixPageComponent &node);
QList<PhotoStatusKey> colourKeys(const TorvixPageComponent &node);
QList<PhotoStatusKey> thermostatKeys(const TorvixPageComponent &node);
QList<PhotoStatusKey> iconRowKeys(const TorvixPageComponent &node);

// The number of states of an icon row (its option "nroficons"), at most 100.
int photoIconRowCount(const TorvixPageComponent &node);
