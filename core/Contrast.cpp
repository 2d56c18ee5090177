#include "core/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr ArgbColor black = 0xFF000000;
constexpr ArgbColor white = 0xFFFFFFFF;
constexpr double moveBeyond = 0.3;

int channel(ArgbColor color, int shift)
{
    return int((color >> shift) & 0xFF);
}

bool grey(ArgbColor color)
{
    const auto [low, high] =
        std::minmax({channel(color, 16), channel(color, 8), channel(color, 0)});
    return high - low <= 8;
}

ArgbColor opaque(ArgbColor color)
{
    return color | 0xFF000000;
}

// wanted moved a share t (0 to 1) of the way to the end colour, channel by channel.
ArgbColor mixed(ArgbColor wanted, ArgbColor end, double t)
{
    ArgbColor result = 0xFF000000;
    for (int shift : {16, 8, 0}) {
        const double value =
            channel(wanted, shift) + (channel(end, shift) - channel(wanted, shift)) * t;
        result |= ArgbColor(std::clamp(int(std::lround(value)), 0, 255)) << shift;
    }
    return result;
}

} // namespace

double RelativeLuminance(ArgbColor color)
{
    const auto linear = [color](int shift) {
        const double c = channel(color, shift) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(16) + 0.7152 * linear(8) + 0.0722 * linear(0);
}

double ContrastRatio(ArgbColor a, ArgbColor b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ArgbColor CompositeColor(ArgbColor over, ArgbColor under)
{
    const int alpha = int(over >> 24);
    ArgbColor result = 0xFF000000;
    for (int shift : {16, 8, 0}) {
        const int value =
            (channel(over, shift) * alpha + channel(under, shift) * (255 - alpha) + 127) / 255;
        result |= ArgbColor(value) << shift;
    }
    return result;
}

double ReadableOpacity(ArgbColor ink, ArgbColor under, double wanted, double minimum)
{
    const double inkAlpha = (ink >> 24) / 255.0;
    // In steps of one in 255, as drawing sets the alpha.
    for (int step = std::clamp(int(std::ceil(wanted * 255)), 0, 255); step < 255; ++step) {
        const auto alpha = ArgbColor(std::lround(inkAlpha * step));
        const ArgbColor seen = CompositeColor((ink & 0x00FFFFFF) | alpha << 24, under);
        if (ContrastRatio(seen, under) >= minimum)
            return step / 255.0;
    }
    return 1;
}

ArgbColor ContrastingColor(ArgbColor wanted, ArgbColor background, double minimum)
{
    const ArgbColor alpha = (wanted >> 24) == 0 ? 0xFF000000 : wanted & 0xFF000000;
    const ArgbColor start = (wanted >> 24) == 0 ? black : opaque(wanted);
    const ArgbColor under = opaque(background);
    if (ContrastRatio(start, under) >= minimum)
        return alpha | (start & 0x00FFFFFF);
    const ArgbColor end =
        ContrastRatio(black, under) >= ContrastRatio(white, under) ? black : white;
    // A grey has no hue to keep: a grey between the ends reads worse than the end itself.
    if (ContrastRatio(end, under) < minimum || grey(start))
        return alpha | (end & 0x00FFFFFF);
    // A moved colour goes a step beyond the least ratio, so that a background that varies a
    // little (a texture, a picture) does not undo it; the least such move keeps most of the
    // colour.
    const double aim = std::min(minimum + moveBeyond, ContrastRatio(end, under));
    double low = 0.0;
    double high = 1.0;
    for (int step = 0; step < 16; ++step) {
        const double t = (low + high) / 2;
        (ContrastRatio(mixed(start, end, t), under) >= aim ? high : low) = t;
    }
    return alpha | (mixed(start, end, high) & 0x00FFFFFF);
}

ArgbColor ReadableTextColor(ArgbColor preferred, ArgbColor background)
{
    if ((preferred >> 24) != 0 && ContrastRatio(preferred, background) >= textContrast)
        return preferred;
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}
