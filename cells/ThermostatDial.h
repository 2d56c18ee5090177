#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <functional>

// A copy of a with its colours, each pixel's opacity multiplied by b's; a transparent
// picture of a's size when the sizes differ.
QImage maskAlpha(const QImage &a, const QImage &b);
// The part of picture inside the pie sector from start over sweep (degrees, clockwise from
// the positive x axis, y pointing down) of the ellipse that fills the picture; the rest is
// transparent. No picture gives none.
QImage ringArcBitmap(const QImage &picture, double start, double sweep);

// The set-point ring of the thermostat popup: the whole track, the track above the set
// point, the track up to it and the knob, turned to the set point. It reports presses,
// drags, releases and leaving in its own coordinates; the popup decides what they mean.
class ThermostatDial : public QWidget
{
public:
    enum class Pointer { Press, Move, Release, Leave };

    explicit ThermostatDial(QWidget *parent = nullptr);

    // The track pictures are cut again for the fill; the knob only turns.
    void setFraction(double f);
    double fraction() const { return m_fraction; }
    void setKnob(const QImage &knob);

    std::function<void(Pointer, QPointF)> onPointer;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void report(Pointer kind, QPointF at);

    double m_fraction = 0;
    QImage m_track; // the whole track, cut once
    QImage m_rest;  // the track above the set point
    QImage m_fill;  // the track up to the set point
    QImage m_knob;
};
