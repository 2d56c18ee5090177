/*
 * Checks the blurred shadow of a painter path by its image size, origin and sampled pixels, then
 * as painted on a canvas. The expected numbers follow from the outline at (10, 20), the blur
 * radius and the pixel ratio.
 */
#include "widgets/SoftShadow.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QPainterPath box(qreal w, qreal h)
{
    QPainterPath path;
    path.addRect(10, 20, w, h);
    return path;
}

TEST(SoftShadowTest, BlurSoftensTheEdgesAndKeepsTheCore)
{
    const SoftShadow shadow{0xFF000000, 4};
    const QImage image = softShadowImage(box(40, 20), shadow, 1.0);
    // 7 pixels of room on every side for three box passes of half-width 2.
    ASSERT_EQ(image.size(), QSize(54, 34));
    // The outline's corner less the 7 pixels of room: 10 - 7 and 20 - 7.
    EXPECT_EQ(softShadowOrigin(box(40, 20), shadow, 1.0), QPointF(3, 13));
    EXPECT_EQ(qAlpha(image.pixel(27, 17)), 153); // 60 % of the colour inside
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // The first pixel inside the left edge, where about half of the core's 153 is left.
    const int edge = qAlpha(image.pixel(7, 17));
    EXPECT_GT(edge, 40);
    EXPECT_LT(edge, 120);
}

TEST(SoftShadowTest, FollowsThePixelRatioAndTheColour)
{
    const SoftShadow shadow{0x80FF0000, 4};
    const QImage image = softShadowImage(box(40, 20), shadow, 2.0);
    EXPECT_EQ(image.size(), QSize(80 + 26, 40 + 26));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    const QRgb core = qUnpremultiply(image.pixel(53, 33));
    EXPECT_EQ(qRed(core), 255);
    EXPECT_EQ(qGreen(core), 0);
    // 128 * 0.6 is 76.8, hence the tolerance of 1.
    EXPECT_NEAR(qAlpha(core), 0x80 * 0.6, 1);
}

TEST(SoftShadowTest, PaintsBelowAndRightOfTheOutline)
{
    QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    paintSoftShadow(painter, box(40, 20), SoftShadow{0xFF000000, 4});
    paintSoftShadow(painter, box(40, 20), SoftShadow{0x00000000, 4}); // no colour: nothing
    painter.end();
    EXPECT_LT(qRed(canvas.pixel(30, 30)), 255);
    // The two points lie equally far outside opposite corners, so only the offset can make them
    // differ.
    EXPECT_LT(qRed(canvas.pixel(52, 42)), qRed(canvas.pixel(8, 18))); // offset down-right
    EXPECT_EQ(canvas.pixel(95, 95), 0xFFFFFFFFu);
}

} // namespace
