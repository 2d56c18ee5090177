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

// The style sheet of a slider in that look; tint is the colour of the saturation track, size
// the knob's and the groove's size in parts of their usual one (a view drawn in a floor plan's
// scale).
// under is what lies under a classic slider where it is known (0 where not): the classic
// track then stands out from it.
QString trackBarStyle(TrackBarLook look, bool enabled = true, QRgb tint = 0, qreal size = 1,
                      QRgb under = 0);
// The classic track's grey, made darker (or lighter) until it stands out from under.
QRgb classicTrackOn(QRgb under);
