#include "widgets/TrackBarStyle.h"

#include "core/Contrast.h"
#include "widgets/oDesign.h"

#include <QImage>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

// In every colour scheme the part of a slider left of its knob (the level) stands out from the
// rest of the track.
TEST(TrackBarStyleTest, TheLevelStandsOutFromTheTrackInEveryScheme)
{
    for (int scheme = 1; scheme <= 6; ++scheme) {
        setDesign(1, scheme, false, false);
        QSlider slider(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.setValue(50);
        slider.setStyleSheet(trackBarStyle(TrackBarLook::Scheme));
        slider.resize(200, 30);
        QImage shown(slider.size(), QImage::Format_ARGB32);
        shown.fill(QColor::fromRgba(getThemePageBGColor()));
        slider.render(&shown);
        const int middle = slider.height() / 2;
        const QRgb level = shown.pixel(slider.width() / 5, middle);
        const QRgb rest = shown.pixel(slider.width() * 4 / 5, middle);
        EXPECT_GE(ContrastRatio(level, rest), largeContrast) << "scheme " << scheme;
    }
    setDesign(0, 0, false, false);
}

} // namespace
