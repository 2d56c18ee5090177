#pragma once

#include "core/ColorRoutines.h"

#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>

// The painted parts of the colour wheel popup.

// The hue ring (hueRingImage). A click reports the point released on.
class HueRingView : public QWidget
{
public:
    explicit HueRingView(QWidget *parent = nullptr);
    const QImage &ring() const { return m_ring; }

    std::function<void(QPointF at)> onRelease;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_ring;
};

// The saturation and lightness square of one hue: saturation grows to the right, lightness
// to the top. A press or drag picks the colour under the pointer and reports it.
class SaturationSquare : public QWidget
{
public:
    explicit SaturationSquare(QWidget *parent = nullptr);

    // Takes the colour's hue, saturation and lightness (a grey keeps the hue); reports nothing.
    void setColor(ArgbColor colour);
    // Moves to another hue at the same point; reports nothing.
    void setHue(qreal hue);
    ArgbColor color() const;

    std::function<void(ArgbColor)> onPick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void pickAt(QPointF at);

    qreal m_hue = 0;        // 0..1
    qreal m_saturation = 1; // 0..1
    qreal m_lightness = 0.5;
    QImage m_square; // the square of the current hue, made when the hue or size changes
};

// A mode button: pictures stacked on an optional rounded background; a click reports.
class ModeButton : public QWidget
{
public:
    explicit ModeButton(QWidget *parent = nullptr);

    void setLook(const QList<QImage> &layers, QRgb background, qreal radius);

    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<QImage> m_layers;
    QRgb m_background = 0;
    qreal m_radius = 0;
};
