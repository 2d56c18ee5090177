#pragma once

#include "model/ComponentKinds.h"

// The ways a row keeps its values, named by the row kinds' records. Unless said otherwise a
// shape asks for the node's status group with tag 0, and a reported value that is not a
// number leaves the slots as they were.

// A switch: the value rounded down to a whole number in slot I1.
extern const ValueShape wholeNumberValues;
// A dimmer: the level rounded down in I1 and as reported in F1.
extern const ValueShape levelValues;
// A measured or free value: the number in F1.
extern const ValueShape numberValues;
// A control with a set point: tag 0 (the status group) in F1, tag 1 (the option "ct") in F2.
extern const ValueShape setPointValues;
// A colour light: channels 0, 1 and 2 in I1, I2 and I3, each only when a whole number; asks
// the options "Rst", "Bst" and "Gst" with tags 0, 1 and 2, those that are set.
extern const ValueShape threeChannelValues;
// A clock: the seconds as a whole number, all 64 bits, in I1.
extern const ValueShape clockValues;
// A text: the value as it is in S1.
extern const ValueShape textValues;
// A weather forecast: the value in S1; asked at most every half hour.
extern const ValueShape forecastValues;
// A charging station: the value in S1; asks its station's status key (none for a station
// number below 1).
extern const ValueShape chargerValues;
// An energy element: the value in S1; its status group is the element's id (0 or empty: the
// overview). One with an id asks for its data at most every half hour over a live connection
// to a gateway; the overview asks for every element at most every half hour.
extern const ValueShape energyValues;
// A thermostat: asks "rtc" and its number (when it has one); the cell reads the answer
// itself, so no slot keeps it.
extern const ValueShape thermostatValues;
