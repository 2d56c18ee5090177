#include "cells/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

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

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromRgba(m_color));
    p.setPen(m_rim ? QPen(QColor(0, 0, 0, 40), 1) : Qt::NoPen);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_shape == Shape::Disc)
        p.drawEllipse(area);
    else
        p.drawRoundedRect(area, m_radius, m_radius);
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
    if (std::exchange(m_pressed, false) && inside)
        onClick();
}
