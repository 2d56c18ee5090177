/*
 * Works out the rectangles of the compact Sonos control in one pass, without state. A low ratio
 * leaves early with a row of three buttons; otherwise places are found in design lengths and
 * multiplied by the ratio as they are stored.
 */
#include "views/SonosCompactLayout.h"

#include <QtGlobal>

SonosCompactLayout sonosCompactLayout(QSizeF size, qreal ratio, bool designOne, qreal buttonscale)
{
    SonosCompactLayout layout;
    const qreal r = ratio > 0 ? ratio : 1;
    if (r < sonosTransportOnlyBelow) {
        // Three buttons side by side with a little room between them and around them.
        layout.transportOnly = true;
        // Three sides and two gaps of 0.1 take 3.2 sides, leaving 0.1 at either end: 340 × 200
        // gives side 100, gap 10 and x 10.
        const qreal side = qMax<qreal>(0, qMin(size.height() * 0.8, size.width() / 3.4));
        const qreal gap = side * 0.1;
        const qreal y = (size.height() - side) / 2;
        const qreal x = (size.width() - 3 * side - 2 * gap) / 2;
        layout.prev = QRectF(x, y, side, side);
        layout.play = QRectF(x + side + gap, y, side, side);
        layout.next = QRectF(x + 2 * (side + gap), y, side, side);
        return layout;
    }
    // The lengths of the control's own design, in a view of width W / r.
    const qreal W = size.width() / r;
    const qreal M = W / 2;
    const qreal b = buttonscale;
    const auto square = [r](qreal x, qreal y, qreal side) {
        return QRectF(x * r, y * r, side * r, side * r);
    };
    layout.sliderScale = r;
    if (designOne) {
        // For W = 350, u is 30: mute spans 30 to 80 and the slider 90 to 330.
        const qreal u = (W - 50) / 10;
        layout.slider = QRectF((u + 60) * r, 12 * r, 8 * u * r, 30 * r);
        // At buttonscale 1 the three buttons touch at M - 32 and M + 32.
        layout.play = square(M - 32, 65 * b, 64 * b);
        layout.prev = square(M - 92, 67 * b, 60 * b);
        layout.next = square(M + 32, 67 * b, 60 * b);
        layout.mute = square(u, 7 * b, 50);
    } else {
        layout.slider = QRectF(60 * r, 7 * r, (W - 80) * r, 30 * r);
        layout.play = square(M - 32, 45, 64 * b);
        layout.prev = square(M - 92, 47, 60 * b);
        layout.next = square(M + 32, 47, 60 * b);
        layout.mute = square(7, 7, 40 * b);
    }
    return layout;
}
