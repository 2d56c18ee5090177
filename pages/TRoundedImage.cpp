/*
 * Paints a picture stretched to the widget with rounded corners, keeping the result between
 * paints. Each paint compares the radius, size and picture with those of the kept image and rounds
 * anew only on a difference, so nobody has to report a change beyond asking for a repaint.
 */
#include "pages/TRoundedImage.h"

#include <QPainter>
#include <QPainterPath>

TRoundedImage::TRoundedImage(QWidget *parent)
    : ImageControl(parent)
{}

bool TRoundedImage::roundedPictureFits() const
{
    // cacheKey tells a new picture from the one rounded, even at the same size.
    return mcr == radius && !maskedbmp.isNull() && maskedbmp.size() == size() &&
           original.cacheKey() == bitmap().cacheKey();
}

QRectF TRoundedImage::pictureRect(QSize picture) const
{
    // A rounded picture fills the whole widget, whatever its own proportions.
    return radius < 1 ? ImageControl::pictureRect(picture) : QRectF(rect());
}

void TRoundedImage::paintEvent(QPaintEvent *event)
{
    if (radius < 1 || bitmap().isNull() || width() < 1 || height() < 1) {
        ImageControl::paintEvent(event);
        return;
    }
    if (!roundedPictureFits()) {
        original = bitmap();
        mcr = radius;
        maskedbmp = roundedCorners(original, size(), radius);
    }
    QPainter(this).drawImage(QPoint(), maskedbmp);
}

QImage roundedCorners(const QImage &picture, QSize size, int radius)
{
    QImage rounded = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The block ends this painter before the mask is read below.
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(QPointF(), QSizeF(size)), radius, radius);
        painter.fillPath(outline, Qt::white);
    }
    // The mask's opacity becomes the picture's: outside the rounded rectangle nothing stays.
    QPainter painter(&rounded);
    // DestinationIn multiplies each pixel by the mask's alpha, so the half-covered pixels at the
    // corners give smooth edges.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPoint(), mask);
    return rounded;
}
