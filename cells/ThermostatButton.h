#pragma once

#include "widgets/ClickTracker.h"

#include <QImage>
#include <QRgb>
#include <QWidget>
#include <functional>

// A mode or fan button of the thermostat views: a background (a picture, or a rounded face
// in one colour, optionally with a drop shadow) under a picture, each kept a margin from the
// edge. It reports presses, releases and clicks.
class ThermostatButton : public QWidget
{
public:
    explicit ThermostatButton(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    void setBackgroundPicture(const QImage &background);
    // A rounded face in the colour (0: none) with the corner radius.
    void setFace(QRgb colour, qreal radius);
    QRgb faceColour() const { return m_face; }
    void setShadow(bool on);
    bool hasShadow() const { return m_shadow; }
    void setMargins(int background, int picture);

    std::function<void()> onPress;
    std::function<void()> onRelease;
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    QImage m_background;
    QRgb m_face = 0;
    qreal m_radius = 8;
    bool m_shadow = false;
    int m_backgroundMargin = 0;
    int m_pictureMargin = 0;
    ClickTracker m_click;
};
