#pragma once

#include "core/ColorRoutines.h"

#include <QWidget>
#include <functional>

// A patch of one colour: a disc filling the widget, or a rounded rectangle. A faint rim
// keeps a colour that matches its background visible. With onClick set it takes clicks;
// otherwise they go through to the widget below.
class ColorSwatch : public QWidget
{
public:
    enum class Shape { Disc, Rounded };

    explicit ColorSwatch(Shape shape, QWidget *parent = nullptr, qreal radius = 5);

    ArgbColor color() const { return m_color; }
    void setColor(ArgbColor color);
    void setRim(bool on);
    // A mark whose fill may be faint or empty: a ring in ring's colour inside an outline in
    // outline's (which stands out from what lies under the swatch), so it always shows.
    void setRing(ArgbColor ring, ArgbColor outline);

    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Shape m_shape;
    qreal m_radius;
    ArgbColor m_color = 0xFF000000;
    bool m_rim = true;
    ArgbColor m_ring = 0; // none
    ArgbColor m_outline = 0;
    bool m_pressed = false;
};
