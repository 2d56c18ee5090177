#pragma once

#include "widgets/RowKinds.h"

// What a floor-plan icon shows of a pushed value, by kind (the kinds' table names them). A
// value in role 0 of the node's own status group is the icon's own value.

// A switch: on for "1".
void switchStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
// A dimmer: on above 0, with its level (kept in the node's F1).
void dimmerStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
// A measured or free value: the number.
void numberStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
// A set point's value in role 0; its current value (option "ct") in role 1 goes to the
// node's F2.
void controlStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
void clockStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
void freeTextStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
void coverStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
void forecastStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
// The overview takes the data of every energy element (under its key with or without "cid").
void energyStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
// A charging station's state goes to the node's S1, where its popup cell reads it.
void chargerStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
// A colour light's channels in roles 0 to 2, from the options "RSt", "GSt" and "BSt".
void colourStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
// A thermostat's state (base64 options, kept in the node's FSValue1): its mode and heating or
// cooling state.
void thermostatStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
// An icon row: the picture of every state whose condition the value meets.
void iconRowStatus(IPhotoIcon &icon, TorvixPageComponent &node, const PhotoStatus &status);
