#include "widgets/ImageControl.h"

#include "widgets/BitmapRoutines.h"

#include <QPainter>

ImageControl::ImageControl(QWidget *parent)
    : QWidget(parent)
{}

void ImageControl::setBitmap(const QImage &bitmap)
{
    m_bitmap = bitmap;
    setFillColor(m_fill);
    update();
}

void ImageControl::setFillColor(std::optional<ArgbColor> color)
{
    m_fill = color;
    m_filled = QImage();
    if (m_fill && !m_bitmap.isNull()) {
        m_filled = m_bitmap.convertToFormat(QImage::Format_ARGB32);
        colorBitmap(m_filled, *m_fill);
    }
    update();
}

QRectF ImageControl::pictureRect(QSize picture) const
{
    QRectF target(QPointF(), QSizeF(picture).scaled(size(), Qt::KeepAspectRatio));
    target.moveCenter(QRectF(rect()).center());
    return target;
}

std::optional<ArgbColor> ImageControl::backdropAt(const QRect &area) const
{
    return averageColorDrawn(m_bitmap, pictureRect(m_bitmap.size()), area);
}

void ImageControl::paintEvent(QPaintEvent *)
{
    const QImage *shown = m_fill ? &m_filled : &m_bitmap;
    if (shown->isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawReadableIcon(painter, *this, pictureRect(shown->size()), *shown);
}

void ImageControl::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, rect()))
        Q_EMIT clicked();
}
