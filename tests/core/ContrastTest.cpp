/*
 * Pins the contrast arithmetic and the functions that build on it to choose a readable colour or
 * opacity. The ratio and the blending are tested first against known numbers, and later tests then
 * use both to judge the chosen colours. A choice is checked from two sides: it must reach the
 * asked ratio, and it must not stray further from the wanted colour than the case allows.
 */
#include "core/Contrast.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ContrastTest, RatiosOfKnownPairs)
{
    struct Case
    {
        ArgbColor a, b;
        double ratio;
    };
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance, so black and white
    // give 1.05 / 0.05 = 21 and equal colours give 1.
    const Case cases[] = {
        {0xFF000000, 0xFFFFFFFF, 21.0}, {0xFFFFFFFF, 0xFF000000, 21.0}, // order does not matter
        {0xFF123456, 0xFF123456, 1.0},  {0xFF777777, 0xFFFFFFFF, 4.48},
        {0xFF2DBECD, 0xFFFFFFFF, 2.24}, {0x00000000, 0xFFFFFFFF, 21.0}, // alpha is ignored
        {0xFF4A4A4A, 0xFFEFEFF4, 7.73},
    };
    // The expected ratios are rounded to two decimals, hence the tolerance.
    for (const Case &c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " " << c.b;
}

TEST(ContrastTest, CompositeBlendsByAlpha)
{
    EXPECT_EQ(CompositeColor(0xFF102030, 0xFFFFFFFF), 0xFF102030u);
    EXPECT_EQ(CompositeColor(0x00102030, 0xFFFFFFFF), 0xFFFFFFFFu);
    // White at alpha 0x80 over black gives 255 * 128 / 255 = 128 in each channel, and the result
    // is opaque.
    EXPECT_EQ(CompositeColor(0x80FFFFFF, 0xFF000000), 0xFF808080u);
}

TEST(ContrastTest, ColoursThatStandOutStayAndOthersMoveJustFarEnough)
{
    struct Case
    {
        const char *what;
        ArgbColor wanted, background;
        double minimum;
        ArgbColor shown; // 0: only the ratio and the direction are checked
    };
    // The last two rows pin that a colour without hue goes all the way to black or white when it
    // has to move, instead of stopping at a grey that just passes.
    const Case cases[] = {
        {"dark grey on light grey stays", 0xFF4A4A4A, 0xFFEFEFF4, textContrast, 0xFF4A4A4A},
        {"light on dark stays", 0xFFEEEEDD, 0xFF0A0A0A, textContrast, 0xFFEEEEDD},
        {"white on white turns dark", 0xFFFFFFFF, 0xFFFFFFFF, textContrast, 0},
        {"black on the black bar turns light", 0xFF000000, 0xFF0A0A0A, textContrast, 0},
        {"an accent icon on a white card darkens", 0xFF2DBECD, 0xFFFFFFFF, largeContrast, 0},
        {"a half-transparent colour keeps its alpha", 0x80000000, 0xFF000000, textContrast, 0},
        {"no colour set counts as black", 0x00000000, 0xFFFFFFFF, textContrast, 0xFF000000},
        {"a colour exactly at the ratio stays", 0xFF767676, 0xFFFFFFFF, textContrast, 0xFF767676},
        {"black on mid-dark wood turns white, not grey", 0xFF000000, 0xFF6E5A46, textContrast,
         0xFFFFFFFF},
        {"a grey on white turns black", 0xFF999999, 0xFFFFFFFF, textContrast, 0xFF000000},
    };
    for (const Case &c : cases) {
        const ArgbColor shown = ContrastingColor(c.wanted, c.background, c.minimum);
        EXPECT_GE(ContrastRatio(shown, c.background), c.minimum) << c.what;
        if (c.shown != 0)
            EXPECT_EQ(shown, c.shown) << c.what;
        // Alpha 0 means that no colour was set; such a colour comes back opaque, so only the
        // others must keep their alpha.
        if ((c.wanted >> 24) != 0)
            EXPECT_EQ(shown >> 24, c.wanted >> 24) << c.what;
    }
}

TEST(ContrastTest, AMovedColourKeepsItsHue)
{
    // The turquoise accent on white becomes a darker turquoise, not black.
    const ArgbColor shown = ContrastingColor(0xFF2DBECD, 0xFFFFFFFF, largeContrast);
    // The accent has red 45, green 190 and blue 205; the checks below want the same order after
    // darkening.
    const int red = (shown >> 16) & 0xFF, green = (shown >> 8) & 0xFF, blue = shown & 0xFF;
    EXPECT_LT(red, green);
    // The + 1 lets green equal blue, since rounding can close the small gap between them.
    EXPECT_LT(green, blue + 1);
    // Keeps a result close to black from passing as a darker turquoise.
    EXPECT_GT(blue, 0x60);
    EXPECT_LT(ContrastRatio(shown, 0xFFFFFFFF), largeContrast + 0.4) << "no darker than needed";
}

TEST(ContrastTest, TextOnABarKeepsItsColourOrTakesBlackOrWhite)
{
    EXPECT_EQ(ReadableTextColor(0xFF4A4A4A, 0xFFEFEFF4), 0xFF4A4A4Au);
    EXPECT_EQ(ReadableTextColor(0xFF000000, 0xFF0A0A0A), 0xFFFFFFFFu);
    EXPECT_EQ(ReadableTextColor(0xFFFFFFFF, 0xFFFFFFFF), 0xFF000000u);
    EXPECT_EQ(ReadableTextColor(0x00FFFFFF, 0xFF000000), 0xFFFFFFFFu) << "no colour set";
}

TEST(ContrastTest, MidGreyTakesTheBetterOfBlackAndWhite)
{
    // Neither direction reaches 7:1 on mid grey: the end that stands out more is taken.
    EXPECT_EQ(ContrastingColor(0xFF808080, 0xFF808080, 7.0), 0xFF000000u);
    // The two greys lie on either side of the turning point: on 0x70 white reaches about 4.9:1 and
    // black 4.2:1, while on 0x80 black reaches about 5.3:1 and white 3.9:1.
    EXPECT_EQ(ContrastingColor(0xFF707070, 0xFF707070, 7.0), 0xFFFFFFFFu);
}

} // namespace

// A dimmed ink is made no fainter than keeps it in sight.
TEST(ContrastTest, ADimmedInkStaysInSight)
{
    struct Case
    {
        ArgbColor ink, under;
        double wanted;
        bool keepsWanted;
    };
    const Case cases[] = {
        {0xFF000000, 0xFFFFFFFF, 0.5, true},  // black on white: half is plenty
        {0xFFFFFFFF, 0xFF009ACA, 0.5, false}, // white on the classic blue band
        {0x80000000, 0xFFC0C8D8, 0.5, false}, // a half-strong ink
        {0xFFFFFFFF, 0xFFF0F0F0, 0.5, false}, // never enough: full strength
    };
    for (const Case &c : cases) {
        const double opacity = ReadableOpacity(c.ink, c.under, c.wanted, largeContrast);
        EXPECT_GE(opacity, c.wanted);
        EXPECT_LE(opacity, 1.0);
        // The opacity comes in steps of 1/255, rounded up: a wanted 0.5 is 127.5 steps and becomes
        // 128 / 255, about 0.502.
        EXPECT_EQ(opacity == std::ceil(c.wanted * 255) / 255, c.keepsWanted) << opacity;
        const ArgbColor full = CompositeColor(c.ink, c.under);
        // When even the undimmed ink misses the ratio, no opacity can reach it, so full strength
        // is the answer and the checks below do not apply.
        if (ContrastRatio(full, c.under) < largeContrast) {
            EXPECT_EQ(opacity, 1.0);
            continue;
        }
        // Rebuilds what is seen at a given opacity: the opacity scales the ink's own alpha, so an
        // ink at 0x80 drawn at 0.5 ends at alpha 64.
        const auto seenAt = [&](double o) {
            const auto alpha = ArgbColor(std::lround((c.ink >> 24) * o));
            return CompositeColor((c.ink & 0x00FFFFFF) | alpha << 24, c.under);
        };
        EXPECT_GE(ContrastRatio(seenAt(opacity), c.under), largeContrast);
        if (!c.keepsWanted) {
            // One step fainter must fall below the ratio, which proves that the ink was
            // strengthened no more than needed.
            EXPECT_LT(ContrastRatio(seenAt(opacity - 1 / 255.0), c.under), largeContrast);
        }
    }
}
