#pragma once

#include "widgets/RowKinds.h"

// The bars of the row kinds whose floor-plan popup shows its cell (the kinds' table names
// them): each gives the bar for the node of a clicked icon at a place.

// A row's bar: 90 high in design one, 75 in the classic design.
PopupBar rowBar(const TorvixPageComponent &node, const PopupBarPlace &place);
// A set point's bar is higher in design one: 130.
PopupBar controlBar(const TorvixPageComponent &node, const PopupBarPlace &place);
// A player's bar: 212 high and at most 500 wide in design one.
PopupBar playerBar(const TorvixPageComponent &node, const PopupBarPlace &place);
// A thermostat selects its cell at once in design one; in the classic design it has a bar of
// the page's colour, higher with a fan button.
PopupBar thermostatBar(const TorvixPageComponent &node, const PopupBarPlace &place);
// A colour-temperature dimmer and a shutter open popups of their own; other dimmers and
// switches show a row's bar.
PopupBar dimmerBar(const TorvixPageComponent &node, const PopupBarPlace &place);
PopupBar switchBar(const TorvixPageComponent &node, const PopupBarPlace &place);
