#include "cells/ToggleSwitch.h"

#include <QPainter>

namespace {
constexpr QRgb classicOn = 0xff4cd964;
constexpr QRgb offTrack = 0xffd0d0d4;
} // namespace

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ToggleSwitch::setOnColor(QRgb color)
{
    if (m_onColor == color)
        return;
    m_onColor = color;
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    return QSize(45, 20);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.45);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(isChecked() ? (m_onColor ? m_onColor : classicOn) : offTrack));
    p.drawRoundedRect(track, r, r);
    const qreal knob = track.height() - 4;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
