#pragma once

#include "pages/Backdrop.h"

#include <QImage>
#include <QRectF>
#include <QWidget>
#include <optional>

// Where a list page puts its background picture, in the coordinates of its scrolling
// content. mode 2 fits the picture into the visible area, mode 3 fills it; any other mode
// keeps the picture's page-sized rectangle and only follows the scroll position. visible is
// the visible area (its height raised to pageHeight when that is larger), scrollOffset the
// content's scroll position. None when there is nothing to place.
std::optional<QRectF> PlaceBackgroundPicture(int mode, QSizeF visible, qreal pageHeight,
                                             QSize bitmap, qreal scrollOffset,
                                             const QRectF &current);

// The background picture of a list page: mode 1 stretched over its rectangle, 2 and 3
// stretched (their rectangle is placed by PlaceBackgroundPicture), 4 tiled, 5 centred.
class BackgroundPicture : public QWidget, public BackdropSource
{
    Q_OBJECT
public:
    explicit BackgroundPicture(QWidget *parent = nullptr);

    // The picture's average colour under area, as it is drawn there.
    std::optional<ArgbColor> backdropAt(const QRect &area) const override;

    void setPicture(const QImage &picture, int mode);
    // Puts the picture where its page lays it; what lies under the page's rows may have
    // changed with it (or with the rows' own layout), which the followers then check.
    void place(const QRect &where);
    const QImage &picture() const { return m_picture; }
    int mode() const { return m_mode; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Tells the followers once the present layout pass is over.
    void announceLater();

    QImage m_picture;
    int m_mode = 0;
    bool m_announcing = false;
};
