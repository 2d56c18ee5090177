/*
 * Keeps the picture as given beside a copy in the fill colour; a change of either rebuilds the
 * copy and asks for a repaint. Painting and the backdrop lookup share pictureRect, so both agree
 * on where the picture lies.
 */
#include "widgets/ImageControl.h"

#include "widgets/BitmapRoutines.h"

#include <QPainter>

ImageControl::ImageControl(QWidget *parent)
    : QWidget(parent)
{}

void ImageControl::setBitmap(const QImage &bitmap)
{
    m_bitmap = bitmap;
    // Rebuilds the coloured copy from the new picture; otherwise a set fill would go on showing
    // the old one.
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
    const QRectF target = pictureRect(m_bitmap.size());
    // An empty target would make the divisions below divide by zero.
    if (m_bitmap.isNull() || target.isEmpty())
        return std::nullopt;
    const qreal sx = m_bitmap.width() / target.width();
    const qreal sy = m_bitmap.height() / target.height();
    // From control to picture coordinates: a 200 by 100 picture in a 100 by 100 control lies at
    // (0, 25) with scale 2, so area (10, 35, 20, 10) becomes (20, 20, 40, 20).
    const QRectF inPicture((area.x() - target.x()) * sx, (area.y() - target.y()) * sy,
                           area.width() * sx, area.height() * sy);
    return averageColorIn(m_bitmap, inPicture.toAlignedRect());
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
