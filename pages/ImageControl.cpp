/*
 * Paints either the picture or a copy of its shape in one colour, and turns a left press and
 * release into a click. The copy is prepared by the setters, so painting only chooses between two
 * images.
 */
#include "pages/ImageControl.h"

#include "pages/BitmapRoutines.h"

#include <QMouseEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget *parent)
    : QWidget(parent)
{}

void ImageControl::setBitmap(const QImage &bitmap)
{
    m_bitmap = bitmap;
    // Rebuilds the coloured copy from the new picture; otherwise the old shape would stay on show
    // while a colour is set.
    setFillColor(m_fill);
    update();
}

void ImageControl::setFillColor(std::optional<ArgbColor> color)
{
    m_fill = color;
    m_filled = QImage();
    if (m_fill && !m_bitmap.isNull()) {
        // Recolouring works in place, so it gets a copy and m_bitmap keeps its own colours for
        // when the fill is cleared.
        m_filled = m_bitmap.convertToFormat(QImage::Format_ARGB32);
        colorBitmap(m_filled, *m_fill);
    }
    update();
}

void ImageControl::paintEvent(QPaintEvent *)
{
    const QImage &shown = m_fill ? m_filled : m_bitmap;
    if (shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 200x100 picture in an 80x80 widget becomes 80x40, starting at y 20; smaller pictures are
    // enlarged likewise.
    const QSizeF fitted = QSizeF(shown.size()).scaled(size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(QRectF(rect()).center());
    painter.drawImage(target, shown);
}

void ImageControl::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        Q_EMIT clicked();
}
