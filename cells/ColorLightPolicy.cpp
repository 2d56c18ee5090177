/*
 * Reads a colour light's options and does the colour arithmetic behind its row and popup, without
 * keeping state between calls. Colours travel as packed ArgbColor values, which channelOf and
 * withChannel read and change one byte at a time. saturationBrightnessOf splits a colour into two
 * numbers, from which saturationBrightnessColor, given the same colour as base, rebuilds its red,
 * green and blue.
 */
#include "cells/ColorLightPolicy.h"

#include "core/OptionStrings.h"

#include <QColor>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

constexpr qreal ringInner = 172;
constexpr qreal ringOuter = 200;

} // namespace

ColorLightOptions parseColorLightOptions(const QString &options, int previousExt)
{
    ColorLightOptions o;
    const auto value = [&options](const char *key) {
        return GetOptionValue(options, QLatin1String(key));
    };
    o.RSt = value("RSt");
    o.GSt = value("GSt");
    o.BSt = value("BSt");
    o.RSe = value("RSg");
    o.GSe = value("GSg");
    o.BSe = value("BSg");
    bool found = false;
    const QString type = GetOptionValue(options, QStringLiteral("rgbtype"), &found);
    o.ext = !found ? previousExt : type == QLatin1String("3") ? 3 : type == QLatin1String("4") ? 4 : 2;
    return o;
}

int popupModeFor(int ext)
{
    return ext == 3 ? 2 : ext == 4 ? 3 : 1;
}

std::optional<int> channelFromStatus(const QString &value)
{
    bool ok = false;
    // Parsed at 64 bits and clamped before it narrows to int: "300" gives 255 and "-5" gives 0,
    // while "12.5" and empty text give none.
    const qlonglong number = value.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return int(std::clamp<qlonglong>(number, 0, 255));
}

int channelOf(ArgbColor colour, int channel)
{
    return int(colour >> (16 - 8 * channel)) & 0xFF;
}

ArgbColor withChannel(ArgbColor colour, int channel, int value)
{
    // The shift is 16, 8 or 0 for channels 0, 1 and 2, so alpha is left as it was. Only the low
    // byte of value is used: 256 would become 0, so clamp before calling.
    const int shift = 16 - 8 * channel;
    return (colour & ~(0xFFu << shift)) | (ArgbColor(value & 0xFF) << shift);
}

QImage hueRingImage()
{
    QImage ring(hueRingSide, hueRingSide, QImage::Format_ARGB32);
    const qreal centre = hueRingSide / 2.0;
    for (int y = 0; y < hueRingSide; ++y) {
        auto *line = reinterpret_cast<QRgb *>(ring.scanLine(y));
        for (int x = 0; x < hueRingSide; ++x) {
            const qreal dx = x + 0.5 - centre;
            const qreal dy = y + 0.5 - centre;
            const qreal r = std::hypot(dx, dy);
            // Measured at the pixel's centre, the alpha rises from 0 at radius 171.5 through a
            // half at 172 to 1 at 172.5, and falls the same way around 200.
            const qreal coverage =
                std::clamp(std::min(r - ringInner + 0.5, ringOuter - r + 0.5), 0.0, 1.0);
            if (coverage <= 0) {
                line[x] = 0;
                continue;
            }
            // Clockwise from the top.
            qreal hue = qRadiansToDegrees(std::atan2(dx, -dy));
            if (hue < 0)
                hue += 360;
            QColor c = QColor::fromHsvF(float(hue / 360.0), 1.0f, 1.0f);
            c.setAlphaF(float(coverage));
            line[x] = c.rgba();
        }
    }
    return ring;
}

ArgbColor saturationBrightnessColor(ArgbColor base, int saturation, int brightness)
{
    float c[3] = {float(channelOf(base, 0)), float(channelOf(base, 1)), float(channelOf(base, 2))};
    const float mx = std::max({c[0], c[1], c[2]});
    const float mn = std::min({c[0], c[1], c[2]});
    const float s = float(saturation);
    const float v = float(brightness);
    if (s < 1 || mx == mn) {
        c[0] = c[1] = c[2] = v;
    } else {
        // With base (200, 100, 50), S 75 and V 100, k is 75 / 150 = 0.5: green moves to 150 and
        // blue to 125. Scaling by 100 / 200 then gives (100, 75, 62) after rounding down.
        const float k = s / (mx - mn);
        const int top = c[0] == mx ? 0 : c[1] == mx ? 1 : 2;
        for (int i = 0; i < 3; ++i) {
            if (i != top)
                c[i] = mx - (mx - c[i]) * k;
        }
        // mx is above mn here, so above 0.
        for (int i = 0; i < 3; ++i)
            c[i] = i == top ? v : c[i] * v / mx;
    }
    ArgbColor result = 0xFF000000;
    // An S wider than the largest byte drives the lowest channel below 0, so the clamp is needed
    // before withChannel masks the value. The result is opaque whatever the alpha of base.
    for (int i = 0; i < 3; ++i)
        result = withChannel(result, i, std::clamp(int(std::floor(c[i])), 0, 255));
    return result;
}

SaturationBrightness saturationBrightnessOf(ArgbColor colour)
{
    const int r = channelOf(colour, 0), g = channelOf(colour, 1), b = channelOf(colour, 2);
    const int mx = std::max({r, g, b});
    return {mx - std::min({r, g, b}), mx};
}
