#pragma once

#include <QRectF>
#include <QSizeF>

// Where the compact Sonos control puts its controls. Its lengths are those of a control of
// its own design size, times ratio (a floor plan lays it out in the plan's scale). Where the
// volume slider would be too small to grab, the control takes its compact form: previous,
// play/pause and next in one row across it, as large as it allows; slider and mute are then
// empty rectangles (hidden).
struct SonosCompactLayout
{
    bool transportOnly = false;
    QRectF slider;
    QRectF play;
    QRectF prev;
    QRectF next;
    QRectF mute;
    // The slider's knob and groove, in parts of their size in a row.
    qreal sliderScale = 1;
};

// Below this ratio the compact form is taken.
inline constexpr qreal sonosTransportOnlyBelow = 0.5;

// size: the control's; buttonscale: the scale of the buttons of its design (the UI scale,
// at most 1).
SonosCompactLayout sonosCompactLayout(QSizeF size, qreal ratio, bool designOne, qreal buttonscale);
