#pragma once

#include "widgets/Backdrop.h"

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <array>
#include <optional>

// Where a page's background picture lies within the area it covers (the visible page, its
// height raised to the page's when that is larger): mode 2 fits the whole picture into it,
// 3 fills it, 5 centres the picture at its own size; 1, 4 and any other mode take the whole
// area. None when there is no picture or no area.
std::optional<QRectF> BackgroundPictureArea(int mode, QSizeF cover, QSize bitmap);

// The background picture of a page: mode 1 stretched over the page, 2 fitted, 3 filling,
// 4 tiled, 5 centred. It covers the whole visible page: where a fitted or centred picture
// leaves room, that room takes the colour of the picture's edge next to it, so no strip of
// the bare page shows beside the picture.
class BackgroundPicture : public QWidget, public BackdropSource
{
    Q_OBJECT
public:
    explicit BackgroundPicture(QWidget *parent = nullptr);

    // The picture's average colour under area, as it is drawn there.
    std::optional<ArgbColor> backdropAt(const QRect &area) const override;

    void setPicture(const QImage &picture, int mode);
    // Puts the picture where its page lays it; with a picture shown, what lies under the
    // page's rows may have changed with it (or with the rows' own layout), which the
    // followers then check.
    void place(const QRect &where);
    const QImage &picture() const { return m_picture; }
    int mode() const { return m_mode; }
    // Where the picture itself is drawn, in the widget's coordinates.
    QRectF pictureArea() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    enum Side { Left, Top, Right, Bottom };
    // The side of the picture area that point lies beyond, if any.
    std::optional<Side> sideOutside(QPointF point) const;
    // Tells the followers once the present layout pass is over.
    void announceLater();

    QImage m_picture;
    int m_mode = 0;
    // The average colour along each edge of the picture, by Side.
    std::array<ArgbColor, 4> m_edges{};
    bool m_announcing = false;
};
