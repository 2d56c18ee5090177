#pragma once

#include "widgets/ImageControl.h"

#include <QImage>

// An image control that shows its picture stretched to its size with rounded corners.
// The rounded picture is made when painting, and made again only after the picture, the
// size or the radius changed; it always starts from the picture last given. The owner sets
// radius (below 1: no rounding, the picture shows as in any image control) and repaints.
class TRoundedImage : public ImageControl
{
    Q_OBJECT
public:
    explicit TRoundedImage(QWidget *parent = nullptr);

    int radius = 0; // corner radius in pixels

    // The picture last painted with rounded corners; null before the first.
    QImage roundedPicture() const { return maskedbmp; }

protected:
    QRectF pictureRect(QSize picture) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool roundedPictureFits() const;

    int mcr = 0;      // the radius maskedbmp was made with
    QImage original;  // the picture maskedbmp was made from
    QImage maskedbmp; // the rounded picture shown
};

// The picture stretched to size, with every pixel outside a rounded rectangle of the given
// corner radius made transparent.
QImage roundedCorners(const QImage &picture, QSize size, int radius);
