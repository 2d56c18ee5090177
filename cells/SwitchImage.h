#pragma once

#include "widgets/ImageControl.h"

#include <QImage>
#include <QWidget>
#include <functional>

// A picture of a switch row: a state icon, a button or a position icon. It draws its
// picture fitted inside, optionally on a rounded background (the buttons of design
// one). With onPress or onRelease set it takes the pointer itself; otherwise presses
// go on to the row, so a tap on the picture is a tap on the row. The row's press feedback
// recolours a bare icon; a button on its background keeps the button's colours.
class SwitchImage : public QWidget, public IconFill
{
public:
    explicit SwitchImage(QWidget *parent = nullptr);

    std::optional<ArgbColor> fillColor() const override { return m_fill; }
    void setFillColor(std::optional<ArgbColor> color) override;

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // 0: no background.
    void setBackground(QRgb color);
    QRgb background() const { return m_background; }
    // Space between the edge (or background) and the picture.
    void setPictureMargin(int margin);

    std::function<void()> onPress;
    std::function<void()> onRelease;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    std::optional<ArgbColor> m_fill;
    QRgb m_background = 0;
    int m_margin = 0;
};
