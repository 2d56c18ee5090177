#pragma once

#include "widgets/RowKinds.h"

// How the floor-plan icon of a text kind writes its text, from the node's options (the
// kinds' table names them). Every text icon aligns right with the option "textalign=r".

// A temperature: "21.5 °C" with the option "decimals" (1 when not set).
PhotoText temperatureText(const TorvixPageComponent &node);
PhotoText humidityText(const TorvixPageComponent &node);
PhotoText pressureText(const TorvixPageComponent &node);
PhotoText brightnessText(const TorvixPageComponent &node);
PhotoText windText(const TorvixPageComponent &node);
// A free value: "decimals" (2 when not set), "units", "preunits", "factor" and "shift".
PhotoText freeNumberText(const TorvixPageComponent &node);
// A clock: its format from the options; it ticks unless "tick=0".
PhotoText clockText(const TorvixPageComponent &node);
// A free text: the fixed text "desc", the value in it for "[x]" with "kind=knx"; it wraps.
PhotoText freeText(const TorvixPageComponent &node);
// A fixed text: the node's name, in its own "fontsize" when set.
PhotoText fixedText(const TorvixPageComponent &node);
