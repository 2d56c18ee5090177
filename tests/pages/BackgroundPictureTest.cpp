#include "pages/BackgroundPicture.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase
{
    int mode;
    QSizeF visible;
    qreal pageHeight;
    QSize bitmap;
    qreal offset;
    QRectF expected;
};

TEST(BackgroundPictureTest, Placement)
{
    const QRectF current(0, 0, 400, 600);
    for (const PlacementCase &c : {
             // A wide picture fits by its width, centred vertically.
             PlacementCase{2, {400, 600}, 600, {800, 400}, 50, {0, 200, 400, 200}},
             // A tall picture fits by its height, centred horizontally, in view.
             PlacementCase{2, {400, 600}, 600, {100, 600}, 50, {150, 50, 100, 600}},
             // Filling: the visible area is covered.
             PlacementCase{3, {400, 600}, 600, {100, 600}, 50, {0, 50, 400, 600}},
             PlacementCase{3, {400, 600}, 600, {800, 400}, 50, {0, 50, 400, 600}},
             // The page's height counts when larger than the visible area.
             PlacementCase{2, {400, 300}, 600, {100, 600}, 0, {150, 0, 100, 600}},
             // Other modes keep their rectangle and follow the scroll position.
             PlacementCase{4, {400, 600}, 600, {10, 10}, 80, {0, 80, 400, 600}},
         }) {
        const auto placed =
            PlaceBackgroundPicture(c.mode, c.visible, c.pageHeight, c.bitmap, c.offset, current);
        ASSERT_TRUE(placed.has_value()) << c.mode;
        EXPECT_EQ(*placed, c.expected) << c.mode;
    }
}

TEST(BackgroundPictureTest, NothingToPlace)
{
    EXPECT_FALSE(PlaceBackgroundPicture(2, {400, 600}, 600, {0, 10}, 0, {}));
    EXPECT_FALSE(PlaceBackgroundPicture(2, {0.5, 600}, 600, {10, 10}, 0, {}));
}

} // namespace
