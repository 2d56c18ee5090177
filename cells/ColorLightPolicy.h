#pragma once

#include "core/ColorRoutines.h"

#include <QImage>
#include <QString>
#include <optional>

// The decisions of the colour light row and the colour wheel popup, apart from widgets.

// A colour light's groups and popup mode. Keys compare without regard to case; the six
// groups are read afresh every time, "rgbtype" only when given ("3" the red, green and blue
// sliders, "4" saturation and brightness, anything else the wheel).
struct ColorLightOptions
{
    QString RSt, GSt, BSt; // status groups of red, green, blue
    QString RSe, GSe, BSe; // send groups
    int ext = 2;
};
ColorLightOptions parseColorLightOptions(const QString &options, int previousExt);
// The popup's mode for a row's "rgbtype": 1 wheel and square, 2 sliders, 3 saturation and
// brightness.
int popupModeFor(int ext);

// A colour byte from status: an integer, within 0..255; none when it is not one.
std::optional<int> channelFromStatus(const QString &value);
// The colour with channel 0 (red), 1 (green) or 2 (blue) replaced.
ArgbColor withChannel(ArgbColor colour, int channel, int value);
int channelOf(ArgbColor colour, int channel);

// The wheel's hue ring: a picture of side 400 with the fully saturated hues between radius
// 172 and 200 around its centre, red at the top and the hue growing clockwise; transparent
// elsewhere (the edges fade over a pixel).
QImage hueRingImage();
inline constexpr int hueRingSide = 400;

// Saturation S and brightness V (each 0..255) of the hue of base: the channel holding the
// largest byte keeps it, the others move away from it by S over the base's spread, and
// then everything scales to V. A grey base has no hue: it gives the grey (V, V, V).
ArgbColor saturationBrightnessColor(ArgbColor base, int saturation, int brightness);
// The S and V that give the colour back from itself: the spread and the largest byte.
struct SaturationBrightness
{
    int saturation = 0;
    int brightness = 0;
};
SaturationBrightness saturationBrightnessOf(ArgbColor colour);
