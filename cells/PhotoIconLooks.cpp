/*
 * Sets the icon looks as constants naming just the fields that depart from PhotoIconLook's
 * defaults; the header's extern declarations give them the external linkage that const alone
 * denies.
 */
#include "cells/PhotoIconLooks.h"

const PhotoIconLook switchIcon{.designOnePicture = &switchDesignOnePicture};
const PhotoIconLook dimmerIcon{.dimLevel = true, .designOnePicture = &dimmerDesignOnePicture};
const PhotoIconLook colourLightIcon{.colourFill = true};
const PhotoIconLook thermostatIcon{.thermostat = true};
const PhotoIconLook iconRowIcon{.iconRowPicture = true};
const PhotoIconLook staticPictureIcon{.staticPicture = true};
const PhotoIconLook coverIcon{.cover = true};
const PhotoIconLook playerIcon{.player = true};
const PhotoIconLook sendValueIcon{.longPressTap = true};
