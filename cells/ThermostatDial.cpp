/*
 * Draws the ring from pictures cut into pie sectors and hands the mouse events to a single
 * callback. The full track is cut once at construction, while the parts above and below the set
 * point are cut again whenever the fraction changes, so painting only draws stored images and
 * turns the knob. Pointer events do not move the dial by themselves: the callback's owner has to
 * set a new fraction.
 */
#include "cells/ThermostatDial.h"

#include "cells/ThermostatRing.h"
#include "widgets/TLocalImages.h"

#include <QMouseEvent>
#include <QPainter>

QImage maskAlpha(const QImage &a, const QImage &b)
{
    QImage result(a.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    if (a.isNull() || a.size() != b.size())
        return result;
    // Format_ARGB32 is not premultiplied, so the alpha can be replaced below without rescaling the
    // colours.
    const QImage colours = a.convertToFormat(QImage::Format_ARGB32);
    const QImage mask = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(colours.constScanLine(y));
        const auto *by = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(result.scanLine(y));
        // Opacity 200 under a mask of 128 gives 200 * 128 / 255 = 100; a mask of 255 keeps the
        // pixel's opacity and 0 clears it.
        for (int x = 0; x < a.width(); ++x)
            to[x] = (from[x] & 0x00FFFFFF) | (uint(qAlpha(from[x]) * qAlpha(by[x]) / 255) << 24);
    }
    return result;
}

QImage ringArcBitmap(const QImage &picture, double start, double sweep)
{
    if (picture.isNull())
        return {};
    QImage mask(picture.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    // An empty sector leaves the mask transparent, so the result has the picture's size but shows
    // nothing, as the fill does at fraction 0.
    if (sweep > 0) {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Qt counts angles anticlockwise in sixteenths of a degree.
        p.drawPie(QRectF(QPointF(0, 0), QSizeF(picture.size())), qRound(-start * 16),
                  qRound(-sweep * 16));
    }
    return maskAlpha(picture, mask);
}

ThermostatDial::ThermostatDial(QWidget *parent)
    : QWidget(parent)
    , m_track(ringArcBitmap(TLocalImages::getResourceImage(QStringLiteral("rtcdesign01-r1")),
                            ringStartAngle, ringSweep))
{
    // Without tracking, moves arrive only while a button is held, so a reported Move is a drag.
    setMouseTracking(false);
    setFraction(0);
}

// Expects 0 to 1. At 0.25 the fill covers 60 degrees from 150 and the rest 180 degrees from 210.
void ThermostatDial::setFraction(double f)
{
    m_fraction = f;
    const double filled = ringSweep * f;
    m_rest = ringArcBitmap(TLocalImages::getResourceImage(QStringLiteral("rtcdesign01-r2")),
                           ringStartAngle + filled, ringSweep - filled);
    m_fill = ringArcBitmap(TLocalImages::getResourceImage(QStringLiteral("rtcdesign01-r3")),
                           ringStartAngle, filled);
    update();
}

void ThermostatDial::setKnob(const QImage &knob)
{
    m_knob = knob;
    update();
}

void ThermostatDial::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    for (const QImage *layer : {&m_track, &m_rest, &m_fill})
        p.drawImage(area, *layer);
    // The knob is drawn at the top; at fraction 0 it stands at the lower left end.
    p.translate(area.center());
    // Turns from -120 degrees at fraction 0 over none at 0.5 to 120 at 1; the translations around
    // it make the widget's centre the pivot.
    p.rotate(ringSweep * m_fraction - ringSweep / 2);
    p.translate(-area.center());
    p.drawImage(area, m_knob);
}

void ThermostatDial::report(Pointer kind, QPointF at)
{
    if (onPointer)
        onPointer(kind, at);
}

void ThermostatDial::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    report(Pointer::Press, event->position());
}

void ThermostatDial::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    report(Pointer::Move, event->position());
}

void ThermostatDial::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    report(Pointer::Release, event->position());
}

void ThermostatDial::leaveEvent(QEvent *)
{
    report(Pointer::Leave, {});
}
