/*
 * Maps design and scheme numbers to themes, and page scales to track bar positions and back, by
 * lookup in constant tables. Nothing here keeps state, and out-of-range input gets a fallback
 * value or nullptr.
 */
#include "shell/DesignChoice.h"

#include <array>
#include <utility>

namespace {

// Rows must stay in stylenr order, because designTheme indexes them with stylenr - 1. Schemes do
// not follow that order: scheme 3 is theme 3, scheme 2 is theme 4.
constexpr std::array<DesignTheme, designThemeCount> themes{{
    {1, "DesignThemeText1", "design01preview1", 0, 0, false},
    {2, "DesignThemeText2", "design01preview2", 1, 1, true},
    {3, "DesignThemeText3", "design01preview3", 1, 3, true},
    {4, "DesignThemeText4", "design01preview4", 1, 2, true},
    {5, "DesignThemeText5", "design01preview5", 1, 4, false},
    {6, "DesignThemeText6", "design01preview6", 1, 5, false},
    {7, "DesignThemeText7", "design01preview7", 1, 6, false},
}};

constexpr std::array<float, scaleSteps> scales{0.5f, 0.6f, 0.8f, 1.0f, 1.2f,
                                               1.5f, 2.0f, 2.5f, 3.0f, 4.0f};

} // namespace

const DesignTheme *designTheme(int stylenr)
{
    if (stylenr < 1 || stylenr > designThemeCount)
        return nullptr;
    return &themes[std::size_t(stylenr - 1)];
}

int stylenrFor(int design, int scheme, int previous)
{
    if (design == 0)
        return 1;
    for (const DesignTheme &theme : themes) {
        if (theme.design == 1 && theme.scheme == scheme)
            return theme.stylenr;
    }
    return previous;
}

float scaleAtPosition(int position)
{
    if (position < 1 || position >= scaleSteps)
        return scales[0];
    return scales[std::size_t(position)];
}

int positionForScale(float scale)
{
    // Position n holds the scales strictly between the steps n - 1 and n + 1; the
    // first range was drawn a little wider (up to 0.7) and the last is open above.
    static constexpr std::array<std::pair<float, float>, 8> ranges{{
        {0.5f, 0.7f},
        {0.6f, 1.0f},
        {0.8f, 1.2f},
        {1.0f, 1.5f},
        {1.2f, 2.0f},
        {1.5f, 2.5f},
        {2.0f, 3.0f},
        {2.5f, 4.0f},
    }};
    // Neighbouring ranges overlap and the first match wins: 0.9 lies in the second and third and
    // gives 2. The bounds are exclusive, so 1.0 misses the second and gives 3.
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (scale > ranges[i].first && scale < ranges[i].second)
            return int(i) + 1;
    }
    return scale > 3.0f ? 9 : 0;
}
