#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <optional>

// The slat ring of the shutter popup: a ring sector on the right of its touch area
// along which the user drags the slat angle, and three slats that turn with it.
// The ring value runs from 0 (top end, slats tilted -90 degrees) to 100 (bottom end,
// +90 degrees).

// Where a point of the touch area lies on the ring: nothing for the left half;
// otherwise its angle in degrees from the centre (positive below the centre) and
// whether it is inside the band the user drags along.
struct RingHit
{
    bool inBand = false;
    double angle = 0;
};
std::optional<RingHit> ringHitAt(QPointF point, QSizeF area);
// The ring value for an angle, clamped to the ring's ends (-50 to +50 degrees).
int ringValueForAngle(double angle);
// The slat tilt for an angle (-90 to 90 degrees), clamped like the ring value.
int tiltForAngle(double angle);
// The ring value that shows a slat tilt.
int ringValueForTilt(int tilt);
// Turn of the thumb and of the slats, in degrees clockwise, for a ring value.
inline double thumbTurn(int ringValue)
{
    return ringValue - 50;
}
inline double slatTurn(int ringValue)
{
    return ringValue * 1.5 - 75;
}

// Colours and pictures of the ring, chosen by the popup from the theme.
struct RingLook
{
    QColor track;           // the whole ring
    QColor fill;            // the part up to the thumb
    bool roundThumb = true; // classic: a round knob; design one: a bar across the ring
    QImage slat;
};

// The touch area of the ring, designed at 370 × 370 and drawn to the size it is given. It
// paints the track, the filled part, the thumb and the slats, and reports presses, drags
// and releases in its design coordinates; the popup decides what they mean.
class ShutterRingView : public QWidget
{
public:
    enum class Pointer { Press, Move, Release };

    static constexpr QSize designSize{370, 370};

    explicit ShutterRingView(QWidget *parent = nullptr);

    void setRingValue(int value);
    int ringValue() const { return m_value; }
    void setLook(const RingLook &look);

    std::function<void(Pointer, QPointF)> onPointer;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void report(Pointer kind, QMouseEvent *event);

    int m_value = 50;
    RingLook m_look;
};
