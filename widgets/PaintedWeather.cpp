// Weather pictures, drawn in colour because the weather view shows them as they
// are. Codes are the two digits and day/night letter of the gateway's forecast
// ("01d" clear sky, "02" few clouds, "03" scattered, "04" broken clouds,
// "09" showers, "10" rain, "11" thunderstorm, "13" snow, "50" mist). The dark
// variant draws lighter clouds for the dark colour schemes.
#include "widgets/PaintedPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const QColor sunColour(0xff, 0xc1, 0x07);
const QColor moonColour(0xf2, 0xe6, 0xb8);
const QColor rainColour(0x3b, 0x9c, 0xe8);
const QColor boltColour(0xff, 0xd5, 0x4f);

// The colours that differ between the light and the dark variant; sun, moon, rain and bolt look
// the same in both.
struct Palette
{
    QColor lightCloud;
    QColor darkCloud;
    QColor snow;
};

Palette palette(bool dark)
{
    if (dark)
        return {QColor(0xf0, 0xf3, 0xf6), QColor(0xb4, 0xbe, 0xc8), QColor(0xff, 0xff, 0xff)};
    return {QColor(0xb8, 0xc2, 0xcc), QColor(0x7d, 0x88, 0x94), QColor(0xa9, 0xd4, 0xf5)};
}

// All shapes are drawn on a 100 × 100 canvas that the painter scales.
QPainterPath polygon(std::initializer_list<QPointF> corners)
{
    // Corners are joined in the order given, and the path is closed explicitly because addPolygon
    // leaves it open.
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(corners)));
    path.closeSubpath();
    return path;
}

// Leaves its pen and brush set on the painter, so a shape drawn afterwards has to set its own.
void fillShape(QPainter &p, const QPainterPath &shape, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(shape);
}

// Eight rays, 45 degrees apart, run from 1.35 to 1.8 radii, and their round caps add another 0.11.
// The centre must therefore lie at least 1.91 radii from the canvas edge: a radius of 22 at (50,
// 50) reaches about 42 units out.
void sun(QPainter &p, QPointF centre, qreal radius)
{
    p.setPen(QPen(sunColour, radius * 0.22, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        const QPointF dir(qCos(a), qSin(a));
        p.drawLine(centre + dir * radius * 1.35, centre + dir * radius * 1.8);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(sunColour);
    p.drawEllipse(centre, radius, radius);
}

// A crescent: the disc less a slightly smaller circle moved right and up (y grows downwards), so
// the opening faces the upper right.
void moon(QPainter &p, QPointF centre, qreal radius)
{
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    QPainterPath bite;
    bite.addEllipse(centre + QPointF(radius * 0.55, -radius * 0.35), radius * 0.85, radius * 0.85);
    fillShape(p, disc.subtracted(bite), moonColour);
}

// The rounded base fills the lower 55% of the box and gives the flat underside. Both puffs end
// above the bottom of the box and dip into the base, so the union is a single outline.
void cloud(QPainter &p, QRectF box, const QColor &colour)
{
    const qreal w = box.width();
    const qreal h = box.height();
    QPainterPath base;
    base.addRoundedRect(QRectF(box.left(), box.top() + h * 0.45, w, h * 0.55), h * 0.27, h * 0.27);
    QPainterPath left;
    left.addEllipse(QRectF(box.left() + w * 0.12, box.top() + h * 0.2, w * 0.42, h * 0.62));
    QPainterPath right;
    right.addEllipse(QRectF(box.left() + w * 0.36, box.top(), w * 0.5, h * 0.8));
    fillShape(p, base.united(left).united(right), colour);
}

void drops(QPainter &p, int count, qreal length)
{
    p.setPen(QPen(rainColour, 4.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        // Drops spread evenly from 32 to 68: three stand at 32, 50 and 68. The qMax avoids
        // dividing by zero for a single drop, which stands at 32. They start at 72, just below the
        // clouds they are used with, whose undersides are at 62 and 68.
        const qreal x = 32 + i * (36.0 / qMax(1, count - 1));
        p.drawLine(QPointF(x, 72), QPointF(x - length * 0.35, 72 + length));
    }
}

void flakes(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF c : {QPointF(33, 82), QPointF(50, 88), QPointF(67, 82)}) {
        for (int i = 0; i < 3; ++i) {
            // Three strokes through the centre, 60 degrees apart, make a star with six arms.
            const qreal a = i * M_PI / 3;
            const QPointF d(qCos(a) * 6, qSin(a) * 6);
            p.drawLine(c - d, c + d);
        }
    }
}

// The top edge at 62 sits just under the thunderstorm cloud, which ends at 58.
void bolt(QPainter &p)
{
    fillShape(p, polygon({{52, 62}, {40, 82}, {50, 82}, {44, 98}, {62, 74}, {52, 74}, {58, 62}}),
              boltColour);
}

void mist(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const qreal y = 34 + i * 14;
        // The inset alternates between 0 and 10, so lines run from 16 to 74 and from 26 to 84 in
        // turn: equally long, but staggered.
        const qreal inset = (i % 2) * 10;
        p.drawLine(QPointF(16 + inset, y), QPointF(84 - (10 - inset), y));
    }
}

void sky(QPainter &p, bool night, QPointF centre, qreal radius)
{
    if (night)
        moon(p, centre, radius);
    else
        sun(p, centre, radius);
}

// Returns true once a picture is drawn. Each false return comes before any drawing, and the caller
// turns it into a null image.
bool forecast(QPainter &p, const QString &code, bool dark)
{
    // The length is tested first, so that code[2] exists. A bare "10" is refused, as the day or
    // night letter is required.
    if (code.size() != 3 || (code[2] != QLatin1Char('d') && code[2] != QLatin1Char('n')))
        return false;
    const bool night = code[2] == QLatin1Char('n');
    const Palette colours = palette(dark);
    // Two characters that are not a number convert to 0, which ends in the default case.
    const int kind = code.left(2).toInt();
    const QRectF mainCloud(14, 24, 72, 48);
    // Later shapes cover earlier ones, so the sun or moon comes before its cloud and the dark
    // cloud before the light one. Night matters only where sky is called: "04d" and "04n" give the
    // same picture.
    switch (kind) {
    case 1:
        sky(p, night, QPointF(50, 50), 22);
        return true;
    case 2:
        sky(p, night, QPointF(36, 36), 17);
        cloud(p, QRectF(30, 42, 58, 38), colours.lightCloud);
        return true;
    case 3:
        cloud(p, mainCloud, colours.lightCloud);
        return true;
    case 4:
        cloud(p, QRectF(30, 16, 58, 38), colours.darkCloud);
        cloud(p, QRectF(10, 34, 68, 44), colours.lightCloud);
        return true;
    case 9:
        cloud(p, QRectF(14, 14, 72, 48), colours.darkCloud);
        drops(p, 3, 16);
        return true;
    case 10:
        sky(p, night, QPointF(34, 30), 15);
        cloud(p, QRectF(18, 22, 70, 46), colours.lightCloud);
        drops(p, 3, 14);
        return true;
    case 11:
        cloud(p, QRectF(14, 10, 72, 48), colours.darkCloud);
        bolt(p);
        return true;
    case 13:
        cloud(p, QRectF(14, 14, 72, 48), colours.lightCloud);
        flakes(p, colours.snow);
        return true;
    case 50:
        mist(p, colours.lightCloud);
        return true;
    default:
        return false;
    }
}

// A grey dashed cloud: the forecast has no picture for this slot.
void noData(QPainter &p)
{
    QPainterPath base;
    base.addRoundedRect(QRectF(14, 46, 72, 28), 14, 14);
    QPainterPath left;
    left.addEllipse(QRectF(24, 32, 30, 32));
    QPainterPath right;
    right.addEllipse(QRectF(42, 24, 36, 40));
    // The outline is stroked, not filled, so the parts have to be united first; drawn one by one
    // they would show dashes inside the cloud.
    p.setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 3, Qt::DashLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(base.united(left).united(right));
}

// White pictures that the weather view tints itself.
void errorSign(QPainter &p)
{
    // The exclamation mark is cut out of the triangle rather than painted on it, so it stays
    // transparent whatever the tint.
    QPainterPath mark;
    mark.addRoundedRect(QRectF(45, 36, 10, 30), 4, 4);
    mark.addEllipse(QRectF(45, 70, 10, 10));
    fillShape(p, polygon({{50, 12}, {92, 86}, {8, 86}}).subtracted(mark), Qt::white);
}

void rainDrop(QPainter &p)
{
    QPainterPath drop;
    drop.moveTo(50, 10);
    drop.cubicTo(62, 32, 78, 48, 78, 64);
    // The arc starts exactly where the first curve ends, at (78, 64), and sweeps clockwise under
    // the drop to (22, 64). The last curve mirrors the first back to the tip.
    drop.arcTo(QRectF(22, 36, 56, 56), 0, -180);
    drop.cubicTo(22, 48, 38, 32, 50, 10);
    fillShape(p, drop, Qt::white);
}

// A ring with a pointer at its top; the view turns it to the wind direction. Its middle stays
// empty: the view writes the wind force there.
void windVane(QPainter &p)
{
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 38, 38);
    // The tip is 50 units from the canvas centre, so the pointer stays within the canvas at any
    // angle when turned about that point.
    fillShape(p, polygon({{50, 0}, {62, 14}, {38, 14}}), Qt::white);
}

} // namespace

namespace painted {

QImage weather(const QStringList &args, QSize size)
{
    if (args.isEmpty() || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The shapes leave much of the canvas untouched, and a new image holds undefined pixels until
    // filled.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QString &what = args.first();
    // Handled before the canvas is scaled, so the line is two real pixels wide and runs the full
    // height, even of a picture that is not square.
    if (what == QLatin1String("line")) {
        // The separator between the present and the forecast columns.
        p.fillRect(QRectF(size.width() / 2.0 - 1, 0, 2, size.height()), QColor(255, 255, 255, 160));
        return image;
    }
    const qreal side = qMin(size.width(), size.height());
    // Centres the square canvas in the picture. The shift comes before the scale, so it counts in
    // pixels: 200 by 120 gives a side of 120, a shift of (40, 0) and a scale of 1.2, which puts
    // canvas point (50, 50) at (100, 60).
    p.translate((size.width() - side) / 2, (size.height() - side) / 2);
    p.scale(side / 100, side / 100);
    // Fixed names are tried first and anything else must be a forecast code. Only forecasts look
    // at the second argument; without "dark" there they use the light variant.
    if (what == QLatin1String("nodata"))
        noData(p);
    else if (what == QLatin1String("error"))
        errorSign(p);
    else if (what == QLatin1String("rain"))
        rainDrop(p);
    else if (what == QLatin1String("wind"))
        windVane(p);
    else if (!forecast(p, what, args.value(1) == QLatin1String("dark")))
        return {};
    return image;
}

} // namespace painted
