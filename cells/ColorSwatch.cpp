/*
 * Paints a patch of one colour and reports clicks on it through onClick. The setters store the
 * look and ask for a repaint, and paintEvent chooses between two ways of drawing: a fill with an
 * optional rim, or, once a ring colour other than 0 is set, nested bands around the fill.
 */
#include "cells/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

ColorSwatch::ColorSwatch(Shape shape, QWidget *parent, qreal radius)
    : QWidget(parent)
    , m_shape(shape)
    , m_radius(radius)
{}

void ColorSwatch::setColor(ArgbColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ColorSwatch::setRim(bool on)
{
    m_rim = on;
    update();
}

void ColorSwatch::setRing(ArgbColor ring, ArgbColor outline)
{
    if (ring == m_ring && outline == m_outline)
        return;
    m_ring = ring;
    m_outline = outline;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto shape = [this](const QRectF &area) {
        QPainterPath path;
        if (m_shape == Shape::Disc)
            path.addEllipse(area);
        else
            path.addRoundedRect(area, m_radius, m_radius);
        return path;
    };
    // The half pixel inset keeps the one pixel wide rim, which is centred on the path, inside the
    // widget.
    QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_ring == 0) {
        p.setBrush(QColor::fromRgba(m_color));
        p.setPen(m_rim ? QPen(QColor(0, 0, 0, 40), 1) : Qt::NoPen);
        p.drawPath(shape(area));
        return;
    }
    // From the edge inwards: the outline, the ring, the outline again, the fill.
    p.setPen(Qt::NoPen);
    const struct
    {
        qreal width;
        ArgbColor colour;
    } bands[] = {{1.5, m_outline}, {3, m_ring}, {1, m_outline}};
    for (const auto &band : bands) {
        const QRectF inner = area.adjusted(band.width, band.width, -band.width, -band.width);
        // Each band is cut out of the next smaller shape's area, so nothing is painted under the
        // fill and a translucent fill still shows what lies below the swatch.
        p.fillPath(shape(area).subtracted(shape(inner)), QColor::fromRgba(band.colour));
        area = inner;
    }
    p.fillPath(shape(area), QColor::fromRgba(m_color));
}

void ColorSwatch::mousePressEvent(QMouseEvent *event)
{
    if (!onClick)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent *event)
{
    if (!onClick)
        return QWidget::mouseReleaseEvent(event);
    const bool inside = rect().contains(event->position().toPoint());
    // The exchange stands first so that the press is forgotten even when the pointer is released
    // outside, and before onClick runs.
    if (std::exchange(m_pressed, false) && inside)
        onClick();
}
