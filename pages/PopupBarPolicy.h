#pragma once

#include "core/ColorRoutines.h"

#include <QString>

class TorvixPageComponent;

// How the bottom bar of a floor-plan page shows the cell of a clicked icon.
struct PopupBar
{
    // The cell shows in the bar; otherwise it stays hidden and only carries out the click.
    bool shown = false;
    // Height in pixels (already scaled); 0 when the cell opens a popup of its own.
    qreal height = 0;
    // The cell's select action runs at once (a thermostat opens its popup).
    bool selectAtOnce = false;
    // The bar's fill; 0 is transparent.
    ArgbColor fill = 0;
    // A player bar is at most this wide and centred; 0: the page's width.
    qreal maxWidth = 0;
};

// The bar for the node of a clicked icon, in design one or the classic design, at a scale.
// pageBackground is the floor-plan page node's background colour (0 when it has none).
PopupBar popupBarFor(const TorvixPageComponent &node, bool designOne, qreal scale,
                     ArgbColor pageBackground);
