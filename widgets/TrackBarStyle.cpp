#include "widgets/TrackBarStyle.h"

#include "core/ColorRoutines.h"
#include "core/Contrast.h"
#include "widgets/oDesign.h"

#include <QColor>

namespace {

QString name(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexArgb);
}

QString gradient(QRgb left, QRgb right)
{
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2)")
        .arg(name(left), name(right));
}

// A groove of the given background with the part left of the knob in fill; size scales the
// knob and the groove, never below a knob of 8 pixels.
QString sheet(const QString &groove, const QString &fill, QRgb knob, QRgb knobRim, qreal size)
{
    const qreal s = qMax(size, 8.0 / 24);
    const auto px = [s](qreal length) { return QString::number(qMax(1, qRound(length * s))); };
    return QStringLiteral(
               "QSlider { background: transparent; }"
               "QSlider::groove:horizontal { height: %5px; border-radius: %6px; background: %1; }"
               "QSlider::sub-page:horizontal { border-radius: %6px; background: %2; }"
               "QSlider::add-page:horizontal { border-radius: %6px; background: transparent; }"
               "QSlider::handle:horizontal { width: %7px; height: %7px; margin: -%8px 0; "
               "border-radius: %9px; border: 2px solid %4; background: %3; }")
        .arg(groove, fill, name(knob), name(knobRim), px(6), px(3), px(20), px(9), px(12));
}

} // namespace

QRgb classicTrackOn(QRgb under)
{
    constexpr int grey = 0xB0;
    if (under == 0)
        return qRgb(grey, grey, grey);
    // Darker on a light ground, lighter on a dark one, as far as needed and no further.
    const bool lightGround = RelativeLuminance(under) > RelativeLuminance(qRgb(grey, grey, grey));
    for (int v = grey; v >= 0 && v <= 255; v += lightGround ? -1 : 1) {
        if (ContrastRatio(qRgb(v, v, v), under) >= largeContrast)
            return qRgb(v, v, v);
    }
    return lightGround ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

QString trackBarStyle(TrackBarLook look, bool enabled, QRgb tint, qreal size, QRgb under)
{
    constexpr QRgb white = 0xFFFFFFFF;
    constexpr QRgb rim = 0xFF9A9A9A;
    const QString temperature = gradient(ColorTempToColor(6500), ColorTempToColor(2100));
    const QRgb track = isColoredScheme() ? 0xFF505058 : 0xFFD4D4D8;
    switch (look) {
    case TrackBarLook::Classic:
        return sheet(name(classicTrackOn(under)), name(enabled ? 0xFF2F7FD0 : 0xFF8A8A8A), white,
                     rim, size);
    case TrackBarLook::ClassicTemperature:
    case TrackBarLook::Temperature:
        return sheet(temperature, QStringLiteral("transparent"), white, rim, size);
    case TrackBarLook::Scheme: {
        // The part left of the knob shows the level: it must stand out from the track, which
        // the bare accent of some schemes (slate on a dark grey) hardly does.
        const QRgb wanted = enabled && getIconColor() ? getIconColor() : 0xFFA0A0A0;
        const QRgb accent = enabled ? ContrastingColor(wanted, track, largeContrast) : wanted;
        return sheet(name(track), name(accent), accent, white, size);
    }
    case TrackBarLook::Red:
        return sheet(gradient(0xFF000000, 0xFFFF0000), QStringLiteral("transparent"), white, rim,
                     size);
    case TrackBarLook::Green:
        return sheet(gradient(0xFF000000, 0xFF00FF00), QStringLiteral("transparent"), white, rim,
                     size);
    case TrackBarLook::Blue:
        return sheet(gradient(0xFF000000, 0xFF0000FF), QStringLiteral("transparent"), white, rim,
                     size);
    case TrackBarLook::Saturation:
        return sheet(gradient(0xFF808080, tint | 0xFF000000), QStringLiteral("transparent"), white,
                     rim, size);
    }
    return QString();
}
