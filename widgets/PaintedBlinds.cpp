// Position pictures of the five shutter families, white on transparent for the
// switch cell to tint. Level 1 is closed (position 86 % and more), level 5 open.
#include "widgets/PaintedPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int levels = 5;

// How much of the opening the shutter covers, 1 at level 1 and 0 at level 5.
qreal cover(int level)
{
    return qreal(levels - level) / (levels - 1);
}

void windowFrame(QPainter &p)
{
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(18, 22, 64, 66));
    p.drawLine(QPointF(50, 22), QPointF(50, 88));
    p.drawLine(QPointF(18, 55), QPointF(82, 55));
}

// Family 1: roller shutter coming down from its box.
void rollerShutter(QPainter &p, int level)
{
    windowFrame(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(12, 8, 76, 12));
    const qreal bottom = 20 + 70 * cover(level);
    for (qreal y = 22; y + 4 <= bottom; y += 7)
        p.drawRect(QRectF(14, y, 72, 5));
}

// Family 2: venetian blind, slats on cords, tilted half open.
void venetianBlind(QPainter &p, int level)
{
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(30, 14), QPointF(30, 92));
    p.drawLine(QPointF(70, 14), QPointF(70, 92));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(10, 8, 80, 8), 2, 2);
    const qreal bottom = 18 + 72 * cover(level);
    qreal y = 20;
    for (; y + 4 <= bottom; y += 8) {
        QPainterPath slat;
        slat.moveTo(12, y + 4);
        slat.lineTo(88, y);
        slat.lineTo(88, y + 3);
        slat.lineTo(12, y + 7);
        slat.closeSubpath();
        p.drawPath(slat);
    }
    p.drawRoundedRect(QRectF(10, qMax(y, 20.0), 80, 5), 2, 2); // bottom rail
}

// Family 3: awning seen from the side, rolled out over a window.
void awning(QPainter &p, int level)
{
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(14, 10), QPointF(14, 92));
    p.drawRect(QRectF(22, 50, 20, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(10, 14, 14, 14));
    const qreal reach = 8 + 72 * cover(level);
    QPainterPath cloth;
    cloth.moveTo(17, 16);
    cloth.lineTo(17 + reach, 16 + reach * 0.35);
    cloth.lineTo(17 + reach, 24 + reach * 0.35);
    cloth.lineTo(17, 26);
    cloth.closeSubpath();
    p.drawPath(cloth);
    for (qreal x = 26; x < 17 + reach - 4; x += 12)
        p.drawRect(QRectF(x, 22 + (x - 17) * 0.35, 6, 8)); // scalloped fringe
}

// Family 4: curtains drawn together from both sides on a rail.
void curtain(QPainter &p, int level)
{
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 12), QPointF(92, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal width = 10 + 30 * cover(level);
    for (const int side : {0, 1}) {
        QPainterPath panel;
        const qreal outer = side == 0 ? 10 : 90;
        const qreal inner = side == 0 ? 10 + width : 90 - width;
        panel.moveTo(outer, 16);
        panel.lineTo(inner, 16);
        panel.cubicTo(inner, 50, inner + (side == 0 ? -4 : 4), 80, inner, 92);
        panel.lineTo(outer, 92);
        panel.closeSubpath();
        p.drawPath(panel);
        p.setPen(QPen(QColor(0, 0, 0, 0), 0));
    }
    // Folds: thin gaps that keep the panels readable when tinted.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, 1.5));
    for (qreal f = 0.33; f < 1; f += 0.33) {
        p.drawLine(QPointF(10 + width * f, 20), QPointF(10 + width * f, 88));
        p.drawLine(QPointF(90 - width * f, 20), QPointF(90 - width * f, 88));
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Family 5: sectional garage door rising into the ceiling.
void garageDoor(QPainter &p, int level)
{
    QPainterPath house;
    house.moveTo(8, 40);
    house.lineTo(50, 10);
    house.lineTo(92, 40);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(house);
    p.drawLine(QPointF(18, 36), QPointF(18, 92));
    p.drawLine(QPointF(82, 36), QPointF(82, 92));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal bottom = 42 + 50 * cover(level);
    for (qreal y = 42; y + 6 <= bottom; y += 10)
        p.drawRect(QRectF(24, y, 52, 8));
}

} // namespace

namespace painted {

QImage blinds(int family, int level, QSize size)
{
    if (family < 1 || family > 5 || level < 1 || level > levels || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const qreal side = qMin(size.width(), size.height());
    p.translate((size.width() - side) / 2, (size.height() - side) / 2);
    p.scale(side / 100, side / 100);
    p.setRenderHint(QPainter::Antialiasing);
    switch (family) {
    case 1:
        rollerShutter(p, level);
        break;
    case 2:
        venetianBlind(p, level);
        break;
    case 3:
        awning(p, level);
        break;
    case 4:
        curtain(p, level);
        break;
    default:
        garageDoor(p, level);
        break;
    }
    return image;
}

} // namespace painted
