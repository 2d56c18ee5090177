/*
 * Paints the popup's hue ring, its saturation and lightness square and its mode buttons, and
 * passes mouse input on through callbacks. The square keeps the picked point as hue, saturation
 * and lightness, and color() builds the colour from these. Its picture depends on hue and size
 * alone, so setColor, setHue and a resize drop it and the next paint makes it again. The callbacks
 * may be left unset.
 */
#include "cells/ColorWheelViews.h"

#include "cells/ColorLightPolicy.h"

#include <QColor>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

HueRingView::HueRingView(QWidget *parent)
    : QWidget(parent)
    , m_ring(hueRingImage())
{
    resize(m_ring.size());
}

void HueRingView::paintEvent(QPaintEvent *)
{
    // Drawn to the size the popup gives it, which may be less than the picture's.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_ring);
}

// With the 400 pixel picture shown 200 wide, a release at x 50 is reported as 100. The point is
// not tested against the ring, so the receiver also gets releases in the transparent middle.
void HueRingView::mouseReleaseEvent(QMouseEvent *event)
{
    // Reported in the picture's own pixels.
    if (onRelease && width() > 0 && height() > 0)
        onRelease(QPointF(event->position().x() * m_ring.width() / width(),
                          event->position().y() * m_ring.height() / height()));
}

SaturationSquare::SaturationSquare(QWidget *parent)
    : QWidget(parent)
{}

void SaturationSquare::setColor(ArgbColor colour)
{
    const QColor c = QColor::fromRgba(colour);
    // A grey has no hue and Qt reports it as negative; storing that would lose the hue the square
    // is showing.
    if (c.hslHueF() >= 0)
        m_hue = c.hslHueF();
    m_saturation = c.hslSaturationF();
    m_lightness = c.lightnessF();
    m_square = QImage();
    update();
}

void SaturationSquare::setHue(qreal hue)
{
    m_hue = std::clamp(hue, 0.0, 1.0);
    m_square = QImage();
    update();
}

ArgbColor SaturationSquare::color() const
{
    return QColor::fromHslF(float(m_hue), float(m_saturation), float(m_lightness)).rgba();
}

void SaturationSquare::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_square = QImage();
}

void SaturationSquare::paintEvent(QPaintEvent *)
{
    // A dropped picture has size 0 by 0, so it differs from any widget with an area and is rebuilt
    // here.
    if (m_square.size() != size() && width() > 0 && height() > 0) {
        m_square = QImage(size(), QImage::Format_RGB32);
        for (int y = 0; y < height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(m_square.scanLine(y));
            // The divisor is one less than the height so that the last row reaches exactly 0: at
            // height 101, row 25 has lightness 0.75. qMax avoids a division by zero at a height of
            // one pixel.
            const qreal lightness = 1 - qreal(y) / qMax(1, height() - 1);
            for (int x = 0; x < width(); ++x) {
                const qreal saturation = qreal(x) / qMax(1, width() - 1);
                line[x] = QColor::fromHslF(float(m_hue), float(saturation), float(lightness)).rgb();
            }
        }
    }
    QPainter p(this);
    p.drawImage(0, 0, m_square);
    // The point picked: a ring that stands out on light and dark colours.
    const QPointF at(m_saturation * (width() - 1), (1 - m_lightness) * (height() - 1));
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // The thinner white line goes over the black one and leaves 0.75 of black showing on each
    // side.
    p.setPen(QPen(Qt::black, 3));
    p.drawEllipse(at, 7, 7);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawEllipse(at, 7, 7);
}

void SaturationSquare::mousePressEvent(QMouseEvent *event)
{
    pickAt(event->position());
}

void SaturationSquare::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position());
}

// A drag goes on reporting positions outside the widget, so both values are clamped: at width 101,
// x 150 picks saturation 1. The hue stays, which keeps the picture valid. As setColor and setHue
// report nothing, an onPick handler may call them without coming back here.
void SaturationSquare::pickAt(QPointF at)
{
    m_saturation = std::clamp(at.x() / qMax(1, width() - 1), 0.0, 1.0);
    m_lightness = std::clamp(1 - at.y() / qMax(1, height() - 1), 0.0, 1.0);
    update();
    if (onPick)
        onPick(color());
}

ModeButton::ModeButton(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ModeButton::setLook(const QList<QImage> &layers, QRgb background, qreal radius)
{
    m_layers = layers;
    m_background = background;
    m_radius = radius;
    update();
}

void ModeButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QRect area = rect();
    if (m_background) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_background));
        p.drawRoundedRect(area, m_radius, m_radius);
        // A width of 50 gives an inset of 10 on each side and leaves the layers 30 across. Without
        // a background they fill the whole button.
        const int inset = width() / 5;
        area.adjust(inset, inset, -inset, -inset);
    }
    for (const QImage &layer : m_layers)
        p.drawImage(area, layer);
}

void ModeButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (onClick && rect().contains(event->position().toPoint()))
        onClick();
}
