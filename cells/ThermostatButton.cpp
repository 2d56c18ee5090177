/*
 * Paints a button in layers and turns mouse events into callbacks. The setters only store a value
 * and request a repaint, so several of them in a row normally end in one paint. Painting works
 * from that stored state alone, going from shadow and face over the background to the picture. A
 * press and its release pass through the same click tracker, whose answer decides whether the
 * click callback runs after the release callback.
 */
#include "cells/ThermostatButton.h"

#include "widgets/Backdrop.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/SoftShadow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

ThermostatButton::ThermostatButton(QWidget *parent)
    : QWidget(parent)
{}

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

// The largest centred rectangle with the picture's proportions: a 100 by 50 picture in an 80 by 80
// area becomes 80 by 40, 20 below the area's top.
QRectF fitted(const QRectF &area, QSize picture)
{
    QSizeF size = picture;
    size.scale(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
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
    ArgbColor under = m_face;
    if (!m_background.isNull() && !back.isEmpty()) {
        p.drawImage(fitted(back, m_background.size()), m_background);
        // The background's average colour stands for the whole picture; where there is none, 0 is
        // used, the same value as no face.
        const ArgbColor face = averageColorIn(m_background, m_background.rect()).value_or(0);
        under = m_face == 0 ? face : CompositeColor(face, m_face);
    }
    const QRectF front = QRectF(rect()).adjusted(m_pictureMargin, m_pictureMargin, -m_pictureMargin,
                                                 -m_pictureMargin);
    if (!m_picture.isNull() && !front.isEmpty())
        drawReadableIcon(p, *this, fitted(front, m_picture.size()), m_picture, under);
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
    // onRelease may delete this button. The guard is then null and is tested first, so the member
    // onClick is not touched.
    const QPointer<ThermostatButton> alive(this);
    if (onRelease)
        onRelease();
    if (alive && clicked && onClick)
        onClick();
}
