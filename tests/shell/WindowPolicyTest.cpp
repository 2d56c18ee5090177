/*
 * Checks the placement arithmetic of the window modes on plain rectangles, without opening a
 * window. One table covers snapping to an edge, one sliding off it, and the last test the full
 * screen buttons beside the status icon. The tables share a screen at the origin, and each is
 * followed by a case on a screen that starts elsewhere, where a calculation that forgets the
 * offset would fail.
 */
#include "shell/WindowPolicy.h"
#include "pages/TorvixPageHeader.h"

#include <gtest/gtest.h>

namespace {

const QRect screen(0, 0, 1280, 1000);

TEST(WindowPolicyTest, FramesNearAnEdgeSnapToIt)
{
    struct Case
    {
        QRect frame;
        QPoint snapped;
    };
    // An edge attracts a frame less than 50 pixels away: 49 snaps to 0 and 50 stays. At the
    // bottom, 651 + 300 = 951 is 49 short of 1000, so the top becomes 700.
    const Case cases[] = {
        {QRect(200, 200, 400, 300), QPoint(200, 200)},
        {QRect(49, 200, 400, 300), QPoint(0, 200)},
        {QRect(50, 50, 400, 300), QPoint(50, 50)},
        {QRect(-30, 10, 400, 300), QPoint(0, 0)},
        {QRect(831, 200, 400, 300), QPoint(880, 200)}, // right edge 1231 > 1230
        {QRect(830, 200, 400, 300), QPoint(830, 200)},
        {QRect(200, 651, 400, 300), QPoint(200, 700)},
        {QRect(1100, 900, 400, 300), QPoint(880, 700)},
        // Too wide for both edges: the right one wins, as it is tried last.
        {QRect(10, 200, 1250, 300), QPoint(30, 200)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.x() << "," << c.frame.y());
        EXPECT_EQ(snappedPosition(c.frame, screen), c.snapped);
    }
    // A screen that does not start at the origin.
    EXPECT_EQ(snappedPosition(QRect(1300, 40, 400, 300), QRect(1280, 24, 1920, 1056)),
              QPoint(1280, 24));
}

TEST(WindowPolicyTest, FramesAgainstAnEdgeSlideOffItLeavingAStrip)
{
    struct Case
    {
        QRect frame;
        std::optional<QPoint> away;
    };
    // Three pixels stay on the screen: a frame 300 high at the top goes to 3 - 300 = -297, and one
    // at the right edge to 1280 - 3 = 1277. A gap of a single pixel is enough to keep a frame
    // where it is.
    const Case cases[] = {
        {QRect(200, 0, 400, 300), QPoint(200, -297)},
        {QRect(0, 200, 400, 300), QPoint(-397, 200)},
        {QRect(880, 200, 400, 300), QPoint(1277, 200)},
        {QRect(200, 700, 400, 300), QPoint(200, 997)},
        // In a corner the top edge goes first, then the left one.
        {QRect(0, 0, 400, 300), QPoint(0, -297)},
        {QRect(0, 700, 400, 300), QPoint(-397, 700)},
        {QRect(880, 700, 400, 300), QPoint(1277, 700)},
        {QRect(200, 200, 400, 300), std::nullopt},
        {QRect(1, 200, 400, 300), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.x() << "," << c.frame.y());
        EXPECT_EQ(slidAwayPosition(c.frame, screen), c.away);
    }
    EXPECT_EQ(slidAwayPosition(QRect(1280, 24, 400, 300), QRect(1280, 24, 1920, 1056)),
              QPoint(1280, 27 - 300));
}

TEST(WindowPolicyTest, FullScreenButtonsLieAtTheTopRightLeftOfTheStatusIcon)
{
    EXPECT_EQ(fullScreenButtonPlaces(1000, 1.0, 16),
              (FullScreenButtonPlaces{QRect(920, 6, 33, 33), QRect(880, 6, 33, 33),
                                      QRect(840, 6, 33, 33)}));
    // Sizes are rounded after scaling: 33 * 1.5 = 49.5 gives 50, while the step between buttons
    // grows from 40 to 60.
    EXPECT_EQ(fullScreenButtonPlaces(1920, 1.5, 16),
              (FullScreenButtonPlaces{QRect(1795, 9, 50, 50), QRect(1735, 9, 50, 50),
                                      QRect(1675, 9, 50, 50)}));
    // Button places and icon place come from separate calculations, so they are compared at
    // several scales, where rounding could make them overlap.
    for (const double scale : {0.5, 1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        const QRect icon = statusIconPlace(1000, qRound(pageHeaderHeight * scale), 16);
        const FullScreenButtonPlaces places = fullScreenButtonPlaces(1000, scale, 16);
        for (const QRect &button : {places.close, places.normal, places.minimise})
            EXPECT_FALSE(button.intersects(icon));
    }
}

} // namespace
