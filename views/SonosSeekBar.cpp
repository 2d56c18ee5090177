/*
 * Draws a track with its elapsed part and an optional knob, and reports where a release lands. The
 * setters only store values and ask for a repaint; elapsedWidth turns the fraction into pixels for
 * both the coloured part and the knob. The bar does not move itself on a release: its owner has to
 * call setFraction.
 */
#include "views/SonosSeekBar.h"

#include "widgets/TLocalImages.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

SonosSeekBar::SonosSeekBar(QWidget *parent)
    : QWidget(parent)
{}

void SonosSeekBar::setColors(ArgbColor track, ArgbColor elapsed)
{
    m_trackColor = track;
    m_elapsedColor = elapsed;
    m_track = TLocalImages::imageNamedOfColor(QStringLiteral("sonosseekbarm"), track);
    m_elapsed = TLocalImages::imageNamedOfColor(QStringLiteral("sonosseekbarm"), elapsed);
    update();
}

void SonosSeekBar::setKnobRim(ArgbColor rim)
{
    m_knobRim = rim;
    update();
}

void SonosSeekBar::setFraction(double fraction)
{
    // Limited here so that elapsedWidth stays within the bar: 0.25 of a width of 200 gives 50.
    m_fraction = std::clamp(fraction, 0.0, 1.0);
    update();
}

int SonosSeekBar::elapsedWidth() const
{
    return qRound(width() * m_fraction);
}

void SonosSeekBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const auto tile = [&](const QImage &picture, ArgbColor color, int w) {
        if (picture.isNull() || w <= 0)
            return;
        // The tint keeps the picture's own alpha; the colour's alpha fades the whole track.
        painter.setOpacity(color ? qAlpha(color) / 255.0 : 1.0);
        // Only the height is stretched; the picture's width stays, so the tiles keep their
        // pattern.
        const QImage scaled = picture.scaled(picture.width(), height());
        painter.drawTiledPixmap(QRect(0, 0, w, height()), QPixmap::fromImage(scaled));
    };
    tile(m_track, m_trackColor, width());
    tile(m_elapsed, m_elapsedColor, elapsedWidth());
    if (!m_knobRim)
        return;
    // The knob as the volume slider's beside it: 20 across with a rim of 2, kept inside the bar.
    constexpr qreal radius = 11;
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(m_knobRim), 2));
    painter.setBrush(QColor::fromRgba(m_elapsedColor));
    // The qMax keeps the upper limit from falling below the lower one, which std::clamp forbids. A
    // width of 200 allows 11 to 189; a width of 10 puts the knob at 11.
    const qreal x = std::clamp<qreal>(elapsedWidth(), radius, qMax(radius, width() - radius));
    painter.drawEllipse(QPointF(x, height() / 2.0), radius - 1, radius - 1);
}

void SonosSeekBar::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this widget the one that receives the release.
    event->accept();
}

void SonosSeekBar::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the bar before the release reports nothing.
    if (released && rect().contains(event->position().toPoint()))
        released(event->position().x());
}
