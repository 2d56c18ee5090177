/*
 * Checks that a drop-down list is first cut to the size of its bounds and then moved inside them.
 */
#include "widgets/DropDownBounds.h"

#include <gtest/gtest.h>

namespace {

TEST(DropDownBoundsTest, AnOpenListMovesAndShortensToStayInItsBounds)
{
    // The bounds end before x 500 and y 700, so a list 180 high moves up to 700 - 180 = 520 and
    // one 150 wide moves left to 350.
    const QRect window(100, 50, 400, 650); // x 100-499, y 50-699
    const struct
    {
        const char *what;
        QRect list, expected;
    } cases[] = {
        {"inside: stays", {120, 200, 150, 180}, {120, 200, 150, 180}},
        {"past the bottom: moves up", {120, 600, 150, 180}, {120, 520, 150, 180}},
        {"above the top: moves down", {120, 10, 150, 180}, {120, 50, 150, 180}},
        {"past the right: moves left", {420, 200, 150, 180}, {350, 200, 150, 180}},
        {"higher than the window: as high and scrolls", {120, 300, 150, 900}, {120, 50, 150, 650}},
        {"wider than the window: as wide", {0, 200, 600, 100}, {100, 200, 400, 100}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dropDownListPlace(c.list, window), c.expected) << c.what;
}

} // namespace
