#pragma once

#include "core/ColorRoutines.h"
#include "pages/ClickTracker.h"

#include <QImage>
#include <QWidget>
#include <optional>

// An image control: shows its picture fitted into its size (aspect kept, centred) and
// reports a click (press and release inside). A fill colour, while set, paints the
// picture's shape in that one colour, as the cells recolour their icons during the press
// feedback.
class ImageControl : public QWidget
{
    Q_OBJECT
public:
    explicit ImageControl(QWidget *parent = nullptr);

    QImage bitmap() const { return m_bitmap; }
    void setBitmap(const QImage &bitmap);
    std::optional<ArgbColor> fillColor() const { return m_fill; }
    void setFillColor(std::optional<ArgbColor> color);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_bitmap;
    QImage m_filled; // m_bitmap in the fill colour, made when the colour changes
    std::optional<ArgbColor> m_fill;
    ClickTracker m_click;
};
