#include "pages/BackgroundPicture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

struct AreaCase
{
    int mode;
    QSizeF cover;
    QSize bitmap;
    QRectF expected;
};

TEST(BackgroundPictureTest, PictureArea)
{
    for (const AreaCase &c : {
             // Fitting: a wide picture by its width, centred vertically; a tall one by its
             // height, centred horizontally.
             AreaCase{2, {400, 600}, {800, 400}, {0, 200, 400, 200}},
             AreaCase{2, {400, 600}, {100, 600}, {150, 0, 100, 600}},
             AreaCase{2, {1920, 1000}, {512, 512}, {460, 0, 1000, 1000}},
             // Filling: the area is covered.
             AreaCase{3, {400, 600}, {100, 600}, {0, 0, 400, 600}},
             AreaCase{3, {400, 600}, {800, 400}, {0, 0, 400, 600}},
             // Centred at its own size.
             AreaCase{5, {400, 600}, {100, 50}, {150, 275, 100, 50}},
             // Stretched and tiled: the whole area.
             AreaCase{1, {400, 600}, {10, 10}, {0, 0, 400, 600}},
             AreaCase{4, {400, 600}, {10, 10}, {0, 0, 400, 600}},
         }) {
        const auto area = BackgroundPictureArea(c.mode, c.cover, c.bitmap);
        ASSERT_TRUE(area.has_value()) << c.mode;
        EXPECT_EQ(*area, c.expected) << c.mode << " " << c.cover.width();
    }
    EXPECT_FALSE(BackgroundPictureArea(2, {400, 600}, {0, 10}));
    EXPECT_FALSE(BackgroundPictureArea(2, {0.5, 600}, {10, 10}));
}

// A picture whose left half is red and right half blue.
QImage halves()
{
    QImage picture(64, 64, QImage::Format_ARGB32);
    QPainter p(&picture);
    p.fillRect(0, 0, 32, 64, Qt::red);
    p.fillRect(32, 0, 32, 64, Qt::blue);
    return picture;
}

TEST(BackgroundPictureTest, RoomBesideAFittedPictureTakesItsEdgeColours)
{
    for (const int mode : {2, 5}) {
        BackgroundPicture background;
        background.resize(400, 100);
        background.setPicture(halves(), mode);
        QImage shown(background.size(), QImage::Format_ARGB32);
        shown.fill(Qt::transparent);
        background.render(&shown);
        // No bare page anywhere: left of the picture red, right of it blue.
        for (int y = 0; y < shown.height(); y += 9) {
            for (int x = 0; x < shown.width(); x += 9)
                ASSERT_EQ(qAlpha(shown.pixel(x, y)), 255) << mode << " at " << x << "," << y;
        }
        EXPECT_EQ(shown.pixel(2, 50), qRgb(255, 0, 0)) << mode;
        EXPECT_EQ(shown.pixel(397, 50), qRgb(0, 0, 255)) << mode;
        // What lies under a text there is that colour too.
        EXPECT_EQ(background.backdropAt(QRect(0, 40, 20, 20)), 0xFFFF0000u) << mode;
        EXPECT_EQ(background.backdropAt(QRect(380, 40, 20, 20)), 0xFF0000FFu) << mode;
    }
}

} // namespace
