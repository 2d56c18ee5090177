/*
 * Converts between points, angles, ring values and slat tilts, and draws the ring that shows them.
 * The free functions hold the geometry, while ShutterRingView only paints its value and reports
 * the pointer in design coordinates. A drag does not move the thumb by itself: the onPointer
 * handler has to work out a value and call setRingValue().
 */
#include "cells/ShutterRing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <cmath>

namespace {

// The band around the ring that takes drags, and the ring's ends.
constexpr double bandInner = 150;
constexpr double bandOuter = 180;
// Drags are taken 4 degrees past each end of the ring, which makes the ends easier to reach;
// clampedAngle() brings such an angle back to 50.
constexpr double bandEnd = 54;
constexpr double ringEnd = 50;

// Radius of the ring's centre line and its stroke, in the 370 × 370 touch area.
constexpr double ringRadius = 165;
constexpr double ringStroke = 7;

// Halves go to the even neighbour, as the slider's value does.
int roundHalfEven(double v)
{
    // nearbyint follows the current rounding mode, by default ties to even: 70.5 becomes 70 and
    // 71.5 becomes 72.
    return int(std::nearbyint(v));
}

double clampedAngle(double angle)
{
    return qBound(-ringEnd, angle, ringEnd);
}

// Slat centres relative to the touch area's centre.
constexpr QPointF slatCentres[] = {{-10, -55}, {-10, -20}, {-10, 15}};
constexpr QSizeF slatBox(100, 50);

} // namespace

std::optional<RingHit> ringHitAt(QPointF point, QSizeF area)
{
    // Leaving out the centre line as well keeps dx above zero, so the division below is defined
    // and atan covers the whole right half.
    if (point.x() <= area.width() / 2)
        return std::nullopt;
    const double dx = point.x() - area.width() / 2;
    const double dy = point.y() - area.height() / 2;
    const double r = std::sqrt(dx * dx + dy * dy);
    RingHit hit;
    hit.angle = qRadiansToDegrees(std::atan(dy / dx));
    hit.inBand = r > bandInner && r < bandOuter && hit.angle > -bandEnd && hit.angle < bandEnd;
    return hit;
}

int ringValueForAngle(double angle)
{
    // An angle of 20 gives 70, and -52 is first clamped to -50 and gives 0.
    return roundHalfEven(clampedAngle(angle) + ringEnd);
}

int tiltForAngle(double angle)
{
    // The factor stretches the ring's 50 degrees to a tilt of 90, so an angle of 20 gives 36.
    return roundHalfEven(clampedAngle(angle) * 1.8);
}

int ringValueForTilt(int tilt)
{
    // Undoes the stretch: a tilt of 36 gives 126 / 1.8 = 70. The tilt is not clamped here;
    // setRingValue() limits the result.
    return roundHalfEven((tilt + 90) / 1.8);
}

ShutterRingView::ShutterRingView(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(designSize);
}

void ShutterRingView::setRingValue(int value)
{
    m_value = qBound(0, value, 100);
    update();
}

void ShutterRingView::setLook(const RingLook &look)
{
    m_look = look;
    update();
}

void ShutterRingView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on everything is drawn in design coordinates, whatever the widget's size.
    p.scale(qreal(width()) / designSize.width(), qreal(height()) / designSize.height());
    const QPointF centre(designSize.width() / 2.0, designSize.height() / 2.0);
    const QRectF ring(centre.x() - ringRadius, centre.y() - ringRadius, 2 * ringRadius,
                      2 * ringRadius);
    // Qt counts angles anticlockwise in sixteenths; the ring runs clockwise from -50.
    const auto arc = [&](const QColor &colour, int sweep) {
        p.setPen(QPen(colour, ringStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawArc(ring, int(ringEnd * 16), -sweep * 16);
    };
    // One ring value is one degree, so the track spans 100 degrees and a value of 70 fills up to
    // 20 degrees below the centre, just where thumbTurn() puts the thumb.
    arc(m_look.track, 100);
    if (m_value > 0)
        arc(m_look.fill, m_value);

    p.save();
    p.translate(centre);
    // With the origin at the centre and the axes turned, the thumb can be drawn at a fixed spot on
    // the x axis.
    p.rotate(thumbTurn(m_value));
    p.setPen(QPen(m_look.track.darker(130), 1));
    p.setBrush(m_look.roundThumb ? QColor(Qt::white) : m_look.fill);
    if (m_look.roundThumb)
        p.drawEllipse(QPointF(ringRadius, 0), 12.5, 12.5);
    else
        p.drawRoundedRect(QRectF(ringRadius - 25, -12.5, 50, 25), 8, 8);
    p.restore();

    if (m_look.slat.isNull())
        return;
    // Fits the picture into the box without distortion: 200 × 50 becomes 100 × 25.
    const QSizeF slat = QSizeF(m_look.slat.size()).scaled(slatBox, Qt::KeepAspectRatio);
    for (const QPointF &c : slatCentres) {
        p.save();
        p.translate(centre + c);
        p.rotate(slatTurn(m_value));
        p.drawImage(QRectF(QPointF(-slat.width() / 2, -slat.height() / 2), slat), m_look.slat);
        p.restore();
    }
}

void ShutterRingView::report(Pointer kind, QMouseEvent *event)
{
    // Undoes the scaling of paintEvent(): in a widget 740 wide, x = 600 is reported as 300.
    if (onPointer) {
        const QPointF at = event->position();
        onPointer(kind, QPointF(at.x() * designSize.width() / width(),
                                at.y() * designSize.height() / height()));
    }
    // Accepted even without a handler, so that the event does not go on to the parent widget.
    event->accept();
}

void ShutterRingView::mousePressEvent(QMouseEvent *event)
{
    report(Pointer::Press, event);
}

void ShutterRingView::mouseMoveEvent(QMouseEvent *event)
{
    report(Pointer::Move, event);
}

void ShutterRingView::mouseReleaseEvent(QMouseEvent *event)
{
    report(Pointer::Release, event);
}
