#pragma once

#include "widgets/RowKinds.h"

// The view the floor-plan icon of a kind hosts (the kinds' table names them).

// The energy overview: an energy element without an id (0) shows every element's flow.
PhotoIconView energyOverviewView(const TorvixPageComponent &node);
// The compact player, with the option "compactplayer=1".
PhotoIconView compactPlayerView(const TorvixPageComponent &node);
PhotoIconView weatherView(const TorvixPageComponent &node);
PhotoIconView cameraView(const TorvixPageComponent &node);
PhotoIconView chartView(const TorvixPageComponent &node);
PhotoIconView webView(const TorvixPageComponent &node);
