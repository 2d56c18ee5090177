#include "views/TCameraView.h"

#include <gtest/gtest.h>

namespace {

// A large view keeps the margins it always had; a quarter of a quad frame at a 400 px window
// (about 155 x 115) had its zoom and pan sliders 5 px long, one over the other.
TEST(PtzSliderPlacesTest, LargeViewsKeepTheirMargins)
{
    const PtzSliderPlaces one = ptzSliderPlaces({800, 500}, true);
    EXPECT_EQ(one.zoom, QRect(75, 20, 650, 22));
    EXPECT_EQ(one.tilt, QRect(755, 50, 22, 400));
    EXPECT_EQ(one.pan, QRect(75, 425, 650, 22));
}

TEST(PtzSliderPlacesTest, DesignOneSlidersStayApartAndUsableInEveryViewSize)
{
    const QSize sizes[] = {{800, 500}, {330, 220}, {300, 200}, {200, 150}, {155, 115}, {120, 90}};
    for (const QSize size : sizes) {
        const PtzSliderPlaces p = ptzSliderPlaces(size, true);
        const std::string where =
            std::to_string(size.width()) + "x" + std::to_string(size.height());
        const QRect view(QPoint(0, 0), size);
        for (const QRect &slider : {p.zoom, p.tilt, p.pan})
            EXPECT_TRUE(view.contains(slider)) << where;
        EXPECT_FALSE(p.zoom.intersects(p.pan)) << where;
        EXPECT_FALSE(p.zoom.intersects(p.tilt)) << where;
        EXPECT_FALSE(p.pan.intersects(p.tilt)) << where;
        // Room for the knob to travel: at least a third of the view.
        EXPECT_GE(p.zoom.width(), size.width() / 3) << where;
        EXPECT_GE(p.tilt.height(), size.height() / 3) << where;
    }
}

} // namespace
