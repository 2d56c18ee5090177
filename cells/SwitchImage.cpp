/*
 * Paints one picture, tinted and backed on request, and turns pointer presses into callbacks. The
 * setters store a value and ask for a repaint; paintEvent works everything out from the stored
 * values.
 */
#include "cells/SwitchImage.h"

#include "widgets/Backdrop.h"
#include "widgets/BitmapRoutines.h"

#include <QMouseEvent>
#include <QPainter>

SwitchImage::SwitchImage(QWidget *parent)
    : QWidget(parent)
{}

void SwitchImage::setFillColor(std::optional<ArgbColor> color)
{
    m_fill = m_background ? std::nullopt : color;
    update();
}

void SwitchImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void SwitchImage::setBackground(QRgb color)
{
    m_background = color;
    update();
}

void SwitchImage::setPictureMargin(int margin)
{
    m_margin = margin;
    update();
}

void SwitchImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_background) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_background));
        p.drawRoundedRect(rect(), 5, 5);
    }
    if (m_picture.isNull())
        return;
    const QRect box = rect().adjusted(m_margin, m_margin, -m_margin, -m_margin);
    QSize size = m_picture.size().scaled(box.size(), Qt::KeepAspectRatio);
    const QRect target(box.center() - QPoint(size.width() / 2, size.height() / 2), size);
    // The tint goes onto a copy, so m_picture keeps its own colours for when the fill is taken
    // away again.
    QImage shown = m_picture;
    if (m_fill)
        colorBitmap(shown, *m_fill);
    drawReadableIcon(p, *this, target, shown, m_background);
}

void SwitchImage::mousePressEvent(QMouseEvent *event)
{
    // One callback is enough to keep both press and release here. With neither, QWidget's handler
    // ignores the event, which passes it to the parent.
    if (!onPress && !onRelease)
        return QWidget::mousePressEvent(event);
    if (onPress)
        onPress();
}

void SwitchImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (!onPress && !onRelease)
        return QWidget::mouseReleaseEvent(event);
    if (onRelease)
        onRelease();
}
