#pragma once

#include "core/Contrast.h"

#include <QImage>
#include <QRect>
#include <algorithm>

namespace orvixtest {

// How far the pixel of rect (in image) that stands out most from ground stands out: a
// control whose face or edge shows gives a clear ratio, one that melts into its ground 1.
inline double mostContrast(const QImage &image, const QRect &rect, QRgb ground)
{
    double most = 1;
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            most = std::max(most, ContrastRatio(image.pixel(x, y), ground));
    }
    return most;
}

} // namespace orvixtest
