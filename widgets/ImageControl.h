#pragma once

#include "core/ColorRoutines.h"
#include "widgets/Backdrop.h"
#include "widgets/ClickTracker.h"

#include <QImage>
#include <QWidget>
#include <optional>

// A control showing a row's icon, which the press feedback of the row recolours: while a
// fill colour is set, the picture's shape is painted in that one colour.
class IconFill
{
public:
    virtual ~IconFill() = default;
    virtual std::optional<ArgbColor> fillColor() const = 0;
    virtual void setFillColor(std::optional<ArgbColor> color) = 0;
};

// An image control: shows its picture fitted into its size (aspect kept, centred) and
// reports a click (press and release inside). Its fill colour recolours the picture. A
// picture of one colour (an icon glyph) that would not stand out from what lies under it is
// drawn in a contrasting tint (drawReadableIcon).
class ImageControl : public QWidget, public IconFill, public BackdropSource
{
    Q_OBJECT
public:
    explicit ImageControl(QWidget *parent = nullptr);

    QImage bitmap() const { return m_bitmap; }
    void setBitmap(const QImage &bitmap);
    std::optional<ArgbColor> fillColor() const override { return m_fill; }
    void setFillColor(std::optional<ArgbColor> color) override;
    // The picture's average colour under area.
    std::optional<ArgbColor> backdropAt(const QRect &area) const override;

Q_SIGNALS:
    void clicked();

protected:
    // Where the picture is drawn: fitted into the control, aspect kept, centred.
    virtual QRectF pictureRect(QSize picture) const;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_bitmap;
    QImage m_filled; // m_bitmap in the fill colour, made when the colour changes
    std::optional<ArgbColor> m_fill;
    ClickTracker m_click;
};
