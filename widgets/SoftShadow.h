#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRgb>

class QPainter;

// A soft drop shadow below an outline: the outline filled in the shadow colour, blurred,
// weakened and offset down and to the right.
struct SoftShadow
{
    QRgb colour = 0;
    qreal blurRadius = 4;     // device-independent pixels
    QPointF offset{2.1, 2.1}; // 3 units at 45 degrees
    qreal opacity = 0.6;
};

// The blurred shadow picture of outline at the device pixel ratio (the offset is not
// applied); its top-left corner lies at softShadowOrigin(outline, shadow).
QImage softShadowImage(const QPainterPath &outline, const SoftShadow &shadow, qreal dpr);
QPointF softShadowOrigin(const QPainterPath &outline, const SoftShadow &shadow, qreal dpr);
// Paints the shadow. Pictures are cached by outline, colour, blur and pixel ratio, so rows
// of equal cards blur once.
void paintSoftShadow(QPainter &painter, const QPainterPath &outline, const SoftShadow &shadow);
