/*
 * Checks the arithmetic that stores a window's place and brings it back onto the screens there
 * are. The functions take plain rectangles and states, so no window is opened and screens can be
 * made up.
 */
#include "shell/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowGeometryTest, ANegativeLeftIsAStoredGeometryToo)
{
    // Left and top both -1 mean that nothing was stored, while -1200 is a real place on a screen
    // to the left. A width of 0 is no geometry.
    EXPECT_FALSE(hasStoredGeometry({-1, -1, 400, 650, 0})); // the file had no window
    EXPECT_TRUE(hasStoredGeometry({-1200, 80, 400, 650, 0}));
    EXPECT_TRUE(hasStoredGeometry({0, 0, 400, 650, 0}));
    EXPECT_FALSE(hasStoredGeometry({10, 10, 0, 650, 0}));
}

// The window goes to the screen it overlaps most and is pushed inside. At x 1700 with width 400 it
// would end at 2100, so it moves to 1920 - 400 = 1520. The one at -300 has 300 of its 400 columns
// on the left screen and goes to -400, 1024 - 650 = 374.
TEST(WindowGeometryTest, BoundsAreClampedToTheScreensThatExist)
{
    const QRect primary(0, 0, 1920, 1080);
    const QRect left(-1280, 0, 1280, 1024);
    const struct
    {
        const char *name;
        QRect stored;
        QList<QRect> screens;
        QRect expected;
    } cases[] = {
        {"on the primary", {100, 100, 400, 650}, {primary, left}, {100, 100, 400, 650}},
        {"on a screen left of the primary",
         {-1000, 50, 400, 650},
         {primary, left},
         {-1000, 50, 400, 650}},
        {"left screen gone", {-1000, 50, 400, 650}, {primary}, {0, 50, 400, 650}},
        {"half off the right edge", {1700, 100, 400, 650}, {primary}, {1520, 100, 400, 650}},
        {"mostly on the left screen",
         {-300, 900, 400, 650},
         {primary, left},
         {-400, 374, 400, 650}},
        {"taller than the screen", {100, 100, 400, 2000}, {primary}, {100, 0, 400, 1080}},
        {"far away", {9000, 9000, 400, 650}, {primary, left}, {1520, 430, 400, 650}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clampToScreens(c.stored, c.screens), c.expected) << c.name;
}

// The frame, title bar included, stays on the screen: the client area moves down and in.
TEST(WindowGeometryTest, TheFrameIsClampedNotTheClientArea)
{
    const QRect screen(0, 0, 1920, 1080);
    // Left, top, right, bottom. The largest client area is 1920 - 4 - 4 = 1912 by 1080 - 24 - 4 =
    // 1052.
    const QMargins frame(4, 24, 4, 4);
    const struct
    {
        const char *name;
        QRect client, expected;
    } cases[] = {
        {"at the top", {100, 0, 400, 650}, {100, 24, 400, 650}},
        {"at the top left", {0, 0, 400, 650}, {4, 24, 400, 650}},
        {"larger than the screen", {0, 0, 5000, 5000}, {4, 24, 1912, 1052}},
        {"inside", {100, 100, 400, 650}, {100, 100, 400, 650}},
        {"at the bottom right", {1600, 500, 400, 650}, {1516, 426, 400, 650}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clampToScreens(c.client, {screen}, frame), c.expected) << c.name;
}

// Full screen and maximised share one stored state, and both keep the normal bounds, not the 1920
// by 1080 on show, so the window can return to its former size.
TEST(WindowGeometryTest, FullScreenAndMaximisedStoreTheNormalBounds)
{
    const QRect present(0, 0, 1920, 1080);
    const QRect normal(200, 100, 640, 800);
    EXPECT_EQ(geometryToStore(Qt::WindowFullScreen, present, normal),
              (StoredGeometry{200, 100, 640, 800, fullScreenState}));
    EXPECT_EQ(geometryToStore(Qt::WindowMaximized, present, normal),
              (StoredGeometry{200, 100, 640, 800, fullScreenState}));
    EXPECT_EQ(geometryToStore(Qt::WindowNoState, normal, normal),
              (StoredGeometry{200, 100, 640, 800, 0}));
    EXPECT_EQ(geometryToStore(Qt::WindowMinimized, normal, normal),
              (StoredGeometry{200, 100, 640, 800, 1}));
}

} // namespace
