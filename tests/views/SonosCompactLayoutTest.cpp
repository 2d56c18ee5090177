#include "views/SonosCompactLayout.h"

#include <gtest/gtest.h>

namespace {

// At its own size the control has the design's places; at a fraction of it every length
// shrinks alike.
TEST(SonosCompactLayout, LengthsFollowTheRatio)
{
    struct Case
    {
        const char *what;
        QSizeF size;
        qreal ratio;
        bool designOne;
        QRectF slider, play, prev, next, mute;
    } cases[] = {
        {"classic",
         {280, 130},
         1,
         false,
         {60, 7, 200, 30},
         {108, 45, 64, 64},
         {48, 47, 60, 60},
         {172, 47, 60, 60},
         {7, 7, 40, 40}},
        {"design one",
         {280, 130},
         1,
         true,
         {83, 12, 184, 30},
         {108, 65, 64, 64},
         {48, 67, 60, 60},
         {172, 67, 60, 60},
         {23, 7, 50, 50}},
        {"classic at half",
         {140, 65},
         0.5,
         false,
         {30, 3.5, 100, 15},
         {54, 22.5, 32, 32},
         {24, 23.5, 30, 30},
         {86, 23.5, 30, 30},
         {3.5, 3.5, 20, 20}},
        {"design one larger",
         {364, 169},
         1.3,
         true,
         {107.9, 15.6, 239.2, 39},
         {140.4, 84.5, 83.2, 83.2},
         {62.4, 87.1, 78, 78},
         {223.6, 87.1, 78, 78},
         {29.9, 9.1, 65, 65}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const SonosCompactLayout layout = sonosCompactLayout(c.size, c.ratio, c.designOne, 1);
        EXPECT_FALSE(layout.transportOnly);
        EXPECT_DOUBLE_EQ(layout.sliderScale, c.ratio);
        const auto same = [](const QRectF &got, const QRectF &want) {
            EXPECT_NEAR(got.x(), want.x(), 1e-6);
            EXPECT_NEAR(got.y(), want.y(), 1e-6);
            EXPECT_NEAR(got.width(), want.width(), 1e-6);
            EXPECT_NEAR(got.height(), want.height(), 1e-6);
        };
        same(layout.slider, c.slider);
        same(layout.play, c.play);
        same(layout.prev, c.prev);
        same(layout.next, c.next);
        same(layout.mute, c.mute);
    }
}

// Too small for a slider one could grab, the control keeps previous, play and next: in one
// row, as large as the control allows, inside it and apart from each other.
TEST(SonosCompactLayout, ASmallControlKeepsTheTransportButtons)
{
    struct Case
    {
        QSizeF size;
        qreal ratio;
    } cases[] = {{{90, 42}, 0.32}, {{139, 64}, 0.49}, {{30, 60}, 0.1}, {{0, 0}, 0.3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << " x " << c.size.height());
        for (const bool designOne : {false, true}) {
            const SonosCompactLayout layout = sonosCompactLayout(c.size, c.ratio, designOne, 1);
            EXPECT_TRUE(layout.transportOnly);
            EXPECT_TRUE(layout.slider.isEmpty());
            EXPECT_TRUE(layout.mute.isEmpty());
            const QRectF whole(QPointF(0, 0), c.size);
            for (const QRectF &button : {layout.prev, layout.play, layout.next}) {
                EXPECT_DOUBLE_EQ(button.width(), button.height());
                EXPECT_DOUBLE_EQ(button.width(), layout.play.width());
                EXPECT_TRUE(whole.contains(button) || c.size.isEmpty());
            }
            EXPECT_LE(layout.prev.right(), layout.play.left());
            EXPECT_LE(layout.play.right(), layout.next.left());
            EXPECT_NEAR(layout.play.center().x(), c.size.width() / 2, 1e-9);
            // As large as the control allows: the row spans most of its width or the
            // buttons most of its height.
            const qreal side = layout.play.width();
            EXPECT_TRUE(3 * side >= 0.75 * c.size.width() || side >= 0.75 * c.size.height());
        }
    }
}

} // namespace
