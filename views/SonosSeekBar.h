#pragma once

#include "core/ColorRoutines.h"

#include <QImage>
#include <QWidget>
#include <functional>

// The seek bar of the full-screen player: the thin track picture repeated across the width,
// the elapsed part drawn over its left in the accent colour, and where a knob is asked for, a
// round knob in that colour at the position. A release over it reports the horizontal
// position.
class SonosSeekBar : public QWidget
{
    Q_OBJECT
public:
    explicit SonosSeekBar(QWidget *parent = nullptr);

    void setColors(ArgbColor track, ArgbColor elapsed);
    // A knob with a rim of that colour; 0 for none.
    void setKnobRim(ArgbColor rim);
    // The elapsed part, 0 to 1.
    void setFraction(double fraction);
    int elapsedWidth() const;

    std::function<void(qreal x)> released;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_track;
    QImage m_elapsed;
    ArgbColor m_trackColor = 0;
    ArgbColor m_elapsedColor = 0;
    ArgbColor m_knobRim = 0;
    double m_fraction = 0;
};
