#pragma once

#include "widgets/RowKinds.h"

// How the picture icons of the kinds look on a floor plan (the kinds' table names them).

// Switches and dimmers: design-one pictures for their icon codes; a dimmer shows its level.
extern const PhotoIconLook switchIcon;
extern const PhotoIconLook dimmerIcon;
extern const PhotoIconLook colourLightIcon;
extern const PhotoIconLook thermostatIcon;
extern const PhotoIconLook iconRowIcon;
extern const PhotoIconLook staticPictureIcon;
// An album cover.
extern const PhotoIconLook coverIcon;
extern const PhotoIconLook playerIcon;
// A value sender: a long press sends its second value.
extern const PhotoIconLook sendValueIcon;
