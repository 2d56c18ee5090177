#pragma once

#include <QRgb>
#include <QString>

// The looks of the light cells' and popups' sliders (horizontal QSliders).
enum class TrackBarLook {
    Classic,            // grey track, blue fill, white knob
    ClassicTemperature, // the colour temperature track, cold at the left
    Scheme,             // design one: the scheme's colour (grey when disabled)
    Temperature,        // design one: the colour temperature track
    Red,                // design one: black to red, and so on
    Green,
    Blue,
    Saturation, // design one: grey to the given colour
};

// The style sheet of a slider in that look; tint is the colour of the saturation track.
QString trackBarStyle(TrackBarLook look, bool enabled = true, QRgb tint = 0);
