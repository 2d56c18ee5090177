/*
 * Works on packed ARGB values with arithmetic alone: halving opacity, judging brightness and
 * turning a colour temperature into an opaque tint.
 */
#include "core/ColorRoutines.h"

#include <algorithm>
#include <cmath>

ArgbColor HalfAlpha(ArgbColor color)
{
    // Integer division rounds down, so alpha 255 becomes 127.
    return ((color >> 24) / 2) << 24 | (color & 0x00FFFFFF);
}

bool IsLightColor(ArgbColor color)
{
    const int red = (color >> 16) & 0xFF;
    const int green = (color >> 8) & 0xFF;
    const int blue = color & 0xFF;
    return red + green + blue >= 385 || red >= 154 || green >= 154 || blue >= 154;
}

ArgbColor KelvinToColor(int kelvin, int lowest, int highest)
{
    // t is 1 at the lowest and 0 at the highest temperature, not clamped.
    const double span = highest - lowest;
    // Equal bounds would divide by zero, so they count as the highest temperature.
    // ColorTempToColor(4300) lies midway: t is 0.5, the second branch runs with e = 0, and the
    // result is 0xFFF7F8EE.
    const double t = span == 0 ? 0.0 : (100.0 - (kelvin - lowest) * 100.0 / span) / 100.0;
    double red, green, blue;
    if (t < 0.5) {
        red = 0.486 * t + 0.722;
        green = 0.114 * t + 0.912;
        blue = -0.12 * t + 0.992;
    } else {
        const double e = t - 0.5;
        red = 0.062 * e + 0.965;
        green = -0.26 * e + 0.969;
        blue = -0.93 * e + 0.932;
    }
    const auto channel = [](double value) {
        return static_cast<ArgbColor>(std::clamp(std::floor(value * 256.0), 0.0, 255.0));
    };
    return 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

ArgbColor ColorTempToColor(int kelvin)
{
    return KelvinToColor(kelvin, 2100, 6500);
}
