/*
 * Computes from rectangles alone where the window's frame lands at the screen edges and where the
 * full-screen buttons stand. The two edge functions fit together: snapping puts a frame exactly on
 * an edge, and exact contact is what slidAwayPosition tests for.
 */
#include "shell/WindowPolicy.h"

#include "pages/TorvixPageHeader.h"

#include <QtMath>

QPoint snappedPosition(const QRect &frame, const QRect &screen)
{
    const int right = screen.left() + screen.width();
    const int bottom = screen.top() + screen.height();
    QPoint position = frame.topLeft();
    if (position.x() < screen.left() + snapDistance)
        position.setX(screen.left());
    // Works on the x that the left test may just have changed, so the right edge wins when both
    // are near: on a screen from 0 to 1920, a frame 1880 wide at 30 goes to 0 and then to 40.
    if (position.x() + frame.width() > right - snapDistance)
        position.setX(right - frame.width());
    if (position.y() < screen.top() + snapDistance)
        position.setY(screen.top());
    if (position.y() + frame.height() > bottom - snapDistance)
        position.setY(bottom - frame.height());
    return position;
}

std::optional<QPoint> slidAwayPosition(const QRect &frame, const QRect &screen)
{
    const int right = screen.left() + screen.width();
    const int bottom = screen.top() + screen.height();
    if (frame.top() == screen.top())
        return QPoint(frame.left(), screen.top() + autoHideStrip - frame.height());
    if (frame.left() == screen.left())
        return QPoint(screen.left() + autoHideStrip - frame.width(), frame.top());
    if (frame.left() == right - frame.width())
        return QPoint(right - autoHideStrip, frame.top());
    if (frame.top() == bottom - frame.height())
        return QPoint(frame.left(), bottom - autoHideStrip);
    return std::nullopt;
}

FullScreenButtonPlaces fullScreenButtonPlaces(int windowWidth, double scale, int statusIconMinSide)
{
    // At scale 1 a side is 33 and the offsets lie 40 apart, which leaves 7 pixels between
    // neighbouring buttons.
    const int side = qRound(fullScreenButtonSize * scale * 2 / 3);
    const int top = qRound(6 * scale);
    const int right =
        statusIconPlace(windowWidth, qRound(pageHeaderHeight * scale), statusIconMinSide).left();
    const auto place = [&](int fromRight) {
        return QRect(right - qRound(fromRight * scale), top, side, side);
    };
    return {place(40), place(80), place(120)};
}
