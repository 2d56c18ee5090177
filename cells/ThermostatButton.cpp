#include "cells/ThermostatButton.h"

#include "pages/SoftShadow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

ThermostatButton::ThermostatButton(QWidget *parent)
    : QWidget(parent)
{
}

void ThermostatButton::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void ThermostatButton::setBackgroundPicture(const QImage &background)
{
    m_background = background;
    update();
}

void ThermostatButton::setFace(QRgb colour, qreal radius)
{
    m_face = colour;
    m_radius = radius;
    update();
}

void ThermostatButton::setShadow(bool on)
{
    m_shadow = on;
    update();
}

void ThermostatButton::setMargins(int background, int picture)
{
    m_backgroundMargin = background;
    m_pictureMargin = picture;
    update();
}

namespace {

void drawFitted(QPainter &p, const QRectF &area, const QImage &picture)
{
    if (picture.isNull() || area.isEmpty())
        return;
    QSizeF size = picture.size();
    size.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF target(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
    p.drawImage(target, picture);
}

} // namespace

void ThermostatButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF back = QRectF(rect()).adjusted(m_backgroundMargin, m_backgroundMargin,
                                                -m_backgroundMargin, -m_backgroundMargin);
    if (m_face != 0) {
        QPainterPath face;
        // The shadow falls one unit down and right, so the face leaves room for it.
        face.addRoundedRect(m_shadow ? back.adjusted(0, 0, -2, -2) : back, m_radius, m_radius);
        if (m_shadow)
            paintSoftShadow(p, face, {0xff000000, 1.5, {0.7, 0.7}, 0.4});
        p.fillPath(face, QColor::fromRgba(m_face));
    }
    drawFitted(p, back, m_background);
    const QRectF front = QRectF(rect()).adjusted(m_pictureMargin, m_pictureMargin,
                                                 -m_pictureMargin, -m_pictureMargin);
    drawFitted(p, front, m_picture);
}

void ThermostatButton::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
    if (onPress)
        onPress();
}

void ThermostatButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool clicked = m_click.release(event, rect());
    const QPointer<ThermostatButton> alive(this);
    if (onRelease)
        onRelease();
    if (alive && clicked && onClick)
        onClick();
}
