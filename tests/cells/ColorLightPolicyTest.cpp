/*
 * Pins down the colour light's rules without a cell on screen: reading the option string, turning
 * status text into channel values, applying saturation and brightness to a base colour, and
 * drawing the hue ring. Colours are written as 0xAARRGGBB throughout.
 */
#include "cells/ColorLightPolicy.h"

#include <QColor>
#include <gtest/gtest.h>

namespace {

TEST(ColorLightPolicy, OptionsAreRead)
{
    // The keys are matched in any case, and the RSg, gsg and BSg keys fill the fields RSe, GSe and
    // BSe. The second argument is the mode that holds when the string names none.
    ColorLightOptions o =
        parseColorLightOptions("rst=1/0/1,GSt=1/0/2,BSt=1/0/3,RSg=2/0/1,gsg=2/0/2,BSg=2/0/3,rgbtype=4", 2);
    EXPECT_EQ(o.RSt, "1/0/1");
    EXPECT_EQ(o.GSt, "1/0/2");
    EXPECT_EQ(o.BSt, "1/0/3");
    EXPECT_EQ(o.RSe, "2/0/1");
    EXPECT_EQ(o.GSe, "2/0/2");
    EXPECT_EQ(o.BSe, "2/0/3");
    EXPECT_EQ(o.ext, 4);
    o = parseColorLightOptions("RSg=2/0/1", 4);
    EXPECT_EQ(o.ext, 4) << "a missing rgbtype keeps the mode";
    EXPECT_TRUE(o.GSe.isEmpty());
    EXPECT_EQ(parseColorLightOptions("rgbtype=3", 2).ext, 3);
    // A number outside the known modes gives 2, not the mode passed in, unlike a missing rgbtype.
    EXPECT_EQ(parseColorLightOptions("rgbtype=7", 3).ext, 2);
    EXPECT_EQ(popupModeFor(2), 1);
    EXPECT_EQ(popupModeFor(3), 2);
    EXPECT_EQ(popupModeFor(4), 3);
}

TEST(ColorLightPolicy, ChannelsFromStatus)
{
    EXPECT_EQ(channelFromStatus("44"), 44);
    EXPECT_EQ(channelFromStatus(" 300 "), 255);
    EXPECT_EQ(channelFromStatus("-5"), 0);
    // The value does not fit a 32-bit integer and must still count as too high rather than as
    // unreadable.
    EXPECT_EQ(channelFromStatus("99999999999999"), 255);
    EXPECT_EQ(channelFromStatus("4.5"), std::nullopt);
    EXPECT_EQ(channelFromStatus("red"), std::nullopt);
    // Channel 0 is red and 2 is blue; the alpha byte and the other two channels stay as they were.
    EXPECT_EQ(withChannel(0xFF112233, 0, 0xAA), 0xFFAA2233u);
    EXPECT_EQ(withChannel(0xFF112233, 2, 0xAA), 0xFF1122AAu);
    EXPECT_EQ(channelOf(0xFF112233, 1), 0x22);
}

TEST(ColorLightPolicy, SaturationAndBrightness)
{
    struct Row
    {
        ArgbColor base;
        int s, v;
        ArgbColor expected;
    };
    // Saturation here is the spread between the highest and lowest channel, and brightness the
    // highest channel. For the row that clamps, green is 200 - 100 * 255 / 150 = 30, scaled by 255
    // / 200 to 38 (0x26), while blue would be 200 - 255 = -55 and becomes 0.
    const Row rows[] = {
        {0xFFC86432, 150, 200, 0xFFC86432}, // (200, 100, 50) stays itself
        {0xFFC86432, 150, 100, 0xFF643219}, // brightness 100: (100, 50, 25)
        {0xFFC86432, 0, 90, 0xFF5A5A5A},    // no saturation: grey
        {0xFF808080, 200, 120, 0xFF787878}, // a grey base has no hue: grey
        {0xFF000000, 255, 255, 0xFFFFFFFF}, // black too, without dividing by zero
        {0xFFFF0000, 255, 255, 0xFFFF0000},
        {0xFFC86432, 255, 255, 0xFFFF2600}, // more than the spread: blue clamps at 0
        {0xFF00FF00, 128, 255, 0xFF7FFF7F},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(QString::number(r.base, 16).toStdString() + " " + std::to_string(r.s) + " " +
                     std::to_string(r.v));
        EXPECT_EQ(saturationBrightnessColor(r.base, r.s, r.v), r.expected);
    }
    // The way back: the highest channel is 200 and the lowest 50, so the spread is 150.
    const SaturationBrightness sv = saturationBrightnessOf(0xFFC86432);
    EXPECT_EQ(sv.saturation, 150);
    EXPECT_EQ(sv.brightness, 200);
}

TEST(ColorLightPolicy, HueRing)
{
    const QImage ring = hueRingImage();
    // Stops the test on a wrong size, since the points read below are fixed coordinates of a 400
    // by 400 image.
    ASSERT_EQ(ring.size(), QSize(400, 400));
    const auto hueAt = [&ring](int x, int y) {
        return QColor::fromRgba(ring.pixel(x, y)).hsvHue();
    };
    // The four points lie 14 pixels inside the middle of each side, on the coloured band. The
    // tolerance of 2 degrees leaves room for rounding to 8-bit channels.
    EXPECT_NEAR(hueAt(200, 14), 0, 2) << "red at the top";
    EXPECT_NEAR(hueAt(386, 200), 90, 2) << "clockwise: yellow-green at the right";
    EXPECT_NEAR(hueAt(200, 386), 180, 2) << "cyan at the bottom";
    EXPECT_NEAR(hueAt(14, 200), 270, 2);
    EXPECT_EQ(qAlpha(ring.pixel(200, 200)), 0) << "the centre is clear";
    EXPECT_EQ(qAlpha(ring.pixel(2, 2)), 0) << "so are the corners";
    EXPECT_EQ(qAlpha(ring.pixel(200, 14)), 255);
}

} // namespace
