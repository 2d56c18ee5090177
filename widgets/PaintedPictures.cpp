#include "widgets/PaintedPictures.h"

#include "widgets/BuiltinFonts.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace {

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Paints on a 100 × 100 canvas centred in the picture.
void useSquareCanvas(QPainter &p, QSize size)
{
    const qreal side = qMin(size.width(), size.height());
    p.translate((size.width() - side) / 2, (size.height() - side) / 2);
    p.scale(side / 100, side / 100);
    p.setRenderHint(QPainter::Antialiasing);
}

// The waiting animation: six frames in one row, a gap in a ring turning by 60 degrees.
QImage spinner(QSize size)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal frame = size.width() / 6.0;
    const qreal side = qMin(frame, qreal(size.height()));
    const qreal pen = side * 0.1;
    for (int i = 0; i < 6; ++i) {
        const QRectF ring(i * frame + (frame - side) / 2 + pen, (size.height() - side) / 2 + pen,
                          side - 2 * pen, side - 2 * pen);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80, 70), pen));
        p.drawEllipse(ring);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), pen, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, (90 - i * 60) * 16, -100 * 16);
    }
    return image;
}

// One circle on the 100 × 100 canvas: swatches, the empty icon, discs.
QImage circle(QSize size, const QPen &pen, const QBrush &brush, qreal radius)
{
    QImage image = blank(size);
    QPainter p(&image);
    useSquareCanvas(p, size);
    p.setPen(pen);
    p.setBrush(brush);
    p.drawEllipse(QPointF(50, 50), radius, radius);
    return image;
}

// A rounded button face in one colour with a soft top light (thermostat buttons).
QImage buttonFace(const QColor &colour, QSize size)
{
    QImage image = blank(size);
    QPainter p(&image);
    useSquareCanvas(p, size);
    QLinearGradient face(0, 4, 0, 96);
    face.setColorAt(0, colour.lighter(118));
    face.setColorAt(1, colour.darker(112));
    p.setPen(QPen(colour.darker(140), 1.5));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(4, 4, 92, 92), 14, 14);
    return image;
}

// Thermostat dial parts, on the 240 degree track from lower left over the top to
// lower right: the track's shadow, the part above the set point, the part below
// it (cool to warm), and the knob at the top that the dial turns.
QImage dialPart(const QString &part, QSize size)
{
    QImage image = blank(size);
    QPainter p(&image);
    useSquareCanvas(p, size);
    const QRectF ring(12, 12, 76, 76);
    const int start = 210 * 16; // lower left, counter-clockwise angles as drawArc takes them
    const int span = -240 * 16;
    if (part == QLatin1String("track")) {
        p.setPen(QPen(QColor(0, 0, 0, 40), 11, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, start, span);
    } else if (part == QLatin1String("rest")) {
        p.setPen(QPen(QColor(0xdd, 0xe1, 0xe8), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, start, span);
    } else if (part == QLatin1String("fill")) {
        QConicalGradient warmth(50, 50, 330);
        warmth.setColorAt(0.0, QColor(0xf4, 0x43, 0x36));
        warmth.setColorAt(0.33, QColor(0xff, 0xb3, 0x00));
        warmth.setColorAt(0.667, QColor(0x29, 0x9b, 0xe8));
        warmth.setColorAt(1.0, QColor(0x29, 0x9b, 0xe8));
        p.setPen(QPen(QBrush(warmth), 7, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring, start, span);
    } else if (part == QLatin1String("knob") || part == QLatin1String("knobdark")) {
        const bool dark = part == QLatin1String("knobdark");
        p.setPen(QPen(QColor(0, 0, 0, 50), 1));
        p.setBrush(dark ? QColor(0x2b, 0x2e, 0x40) : Qt::white);
        p.drawEllipse(QPointF(50, 12), 7, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(dark ? QColor(0xdc, 0xe3, 0xff) : QColor(0x9e, 0xa4, 0xb0));
        p.drawEllipse(QPointF(50, 12), 2.2, 2.2);
    } else {
        return {};
    }
    return image;
}

// The seek bar tile of the Sonos player: a thin track, repeated across the width.
QImage seekTrack(QSize size)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.fillRect(QRectF(0, size.height() / 2.0 - 2, size.width(), 4), Qt::white);
    return image;
}

// A calendar sheet with the period's letter: chart period buttons.
QImage periodSheet(QSize size)
{
    QImage image = blank(size);
    QPainter p(&image);
    useSquareCanvas(p, size);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(16, 20, 68, 66), 8, 8);
    p.drawLine(QPointF(16, 36), QPointF(84, 36));
    p.drawLine(QPointF(34, 12), QPointF(34, 26));
    p.drawLine(QPointF(66, 12), QPointF(66, 26));
    return image;
}

// The program's logo on the start cell: a roof line over the name.
QImage logo(QSize size)
{
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = size.height();
    const qreal w = size.width();
    QPainterPath roof;
    roof.moveTo(w * 0.5 - h * 0.5, h * 0.38);
    roof.lineTo(w * 0.5, h * 0.06);
    roof.lineTo(w * 0.5 + h * 0.5, h * 0.38);
    p.setPen(QPen(Qt::white, h * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(roof);
    QFont font(BuiltinFonts::displayFamily());
    font.setPixelSize(int(h * 0.5));
    font.setWeight(QFont::Light);
    p.setFont(font);
    p.drawText(QRectF(0, h * 0.36, w, h * 0.6), Qt::AlignCenter, QStringLiteral("orvix"));
    return image;
}

// A small picture of a page in one design: header, three cells with an icon
// dot and two text lines, in the design's colours.
void paintDesignPreview(QPainter &p, const QColor &page, const QColor &cell, const QColor &accent,
                        const QColor &text, qreal w, qreal h)
{
    p.fillRect(QRectF(0, 0, w, h), page);
    p.fillRect(QRectF(0, 0, w, h * 0.16), page.darker(104));
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QRectF(w * 0.05, h * 0.05, h * 0.06, h * 0.06));
    p.fillRect(QRectF(w * 0.35, h * 0.07, w * 0.3, h * 0.03), text);
    for (int i = 0; i < 3; ++i) {
        const QRectF row(w * 0.06, h * (0.22 + i * 0.25), w * 0.88, h * 0.2);
        p.setBrush(cell);
        p.drawRoundedRect(row, h * 0.03, h * 0.03);
        p.setBrush(accent);
        p.drawEllipse(
            QRectF(row.left() + w * 0.04, row.center().y() - h * 0.045, h * 0.09, h * 0.09));
        p.fillRect(QRectF(row.left() + w * 0.22, row.top() + row.height() * 0.3, w * 0.4,
                          row.height() * 0.14),
                   text);
        p.fillRect(QRectF(row.left() + w * 0.22, row.top() + row.height() * 0.58, w * 0.25,
                          row.height() * 0.1),
                   text.lighter(150));
        p.drawRoundedRect(
            QRectF(row.right() - w * 0.16, row.center().y() - h * 0.025, w * 0.11, h * 0.05),
            h * 0.025, h * 0.025);
    }
}

// A small picture of a page in the classic design: a black title bar, rows across the whole
// width on the page's colour with lines between them, a section bar, and round arrow buttons.
void paintClassicPreview(QPainter &p, const QColor &bar, const QColor &page, const QColor &accent,
                         const QColor &text, qreal w, qreal h)
{
    p.fillRect(QRectF(0, 0, w, h), page);
    p.fillRect(QRectF(0, 0, w, h * 0.12), bar);
    p.fillRect(QRectF(w * 0.33, h * 0.05, w * 0.34, h * 0.025), Qt::white);
    const qreal rowHeight = h * 0.12;
    qreal top = h * 0.12;
    for (int i = 0; i < 6; ++i) {
        if (i == 3) {
            p.fillRect(QRectF(0, top, w, h * 0.06), bar);
            p.fillRect(QRectF(w * 0.05, top + h * 0.022, w * 0.2, h * 0.016), Qt::white);
            top += h * 0.06;
        }
        const QRectF row(0, top, w, rowHeight);
        p.fillRect(QRectF(w * 0.05, row.center().y() - h * 0.025, h * 0.05, h * 0.05),
                   text.lighter(250));
        p.fillRect(QRectF(w * 0.22, row.center().y() - h * 0.012, w * 0.42, h * 0.024), text);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(QRectF(w * 0.86, row.center().y() - h * 0.022, h * 0.044, h * 0.044));
        p.fillRect(QRectF(0, row.bottom() - 1, w, 1), page.darker(125));
        top += rowHeight;
    }
}

using PreviewPainter = void (*)(QPainter &, const QColor &, const QColor &, const QColor &,
                                const QColor &, qreal, qreal);

// A preview from its four colours ("#rrggbb" each); null without exactly four.
QImage preview(PreviewPainter paint, const QStringList &colours, QSize size)
{
    if (colours.size() != 4)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, QColor(colours[0]), QColor(colours[1]), QColor(colours[2]), QColor(colours[3]),
          size.width(), size.height());
    return image;
}

} // namespace

void writePeriodLetter(QImage &sheet, const QString &letter)
{
    QPainter p(&sheet);
    useSquareCanvas(p, sheet.size());
    QFont font(BuiltinFonts::classicFamily());
    font.setPixelSize(letter.size() > 1 ? 26 : 34);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(16, 38, 68, 46), Qt::AlignCenter, letter);
}

QImage paintedPicture(const QString &painter, QSize size)
{
    if (size.isEmpty())
        return {};
    const QStringList parts = painter.split(QLatin1Char(':'));
    const QString &kind = parts.first();
    const QStringList args = parts.mid(1);
    if (kind == QLatin1String("texture"))
        return painted::texture(args.value(0), size);
    if (kind == QLatin1String("weather"))
        return painted::weather(args, size);
    if (kind == QLatin1String("blinds"))
        return painted::blinds(args.value(0).toInt(), args.value(1).toInt(), size);
    if (kind == QLatin1String("spinner"))
        return spinner(size);
    // A round swatch with a light rim: schedule action colours.
    if (kind == QLatin1String("swatch"))
        return circle(size, QPen(QColor(255, 255, 255, 220), 6), QColor(args.value(0)), 42);
    if (kind == QLatin1String("button"))
        return buttonFace(QColor(args.value(0)), size);
    if (kind == QLatin1String("dial"))
        return dialPart(args.value(0), size);
    // A dashed ring: the picture shown for an icon that is not given.
    if (kind == QLatin1String("empty"))
        return circle(size, QPen(Qt::white, 5, Qt::DashLine, Qt::RoundCap), Qt::NoBrush, 36);
    if (kind == QLatin1String("disc"))
        return circle(size, Qt::NoPen, Qt::white, 48);
    if (kind == QLatin1String("seektrack"))
        return seekTrack(size);
    if (kind == QLatin1String("period"))
        return periodSheet(size);
    if (kind == QLatin1String("logo"))
        return logo(size);
    if (kind == QLatin1String("season"))
        return painted::season(args.value(0), size);
    if (kind == QLatin1String("tagline"))
        return painted::tagline(args.value(0), size);
    if (kind == QLatin1String("preview"))
        return preview(paintDesignPreview, args, size);
    if (kind == QLatin1String("classicpreview"))
        return preview(paintClassicPreview, args, size);
    return {};
}

QImage paintedPicturePart(const QString &painter, QSize size, const QRect &part)
{
    static const QString seasonPainter = QStringLiteral("season:");
    if (painter.startsWith(seasonPainter) && !size.isEmpty())
        return painted::season(painter.mid(seasonPainter.size()), size, part);
    return paintedPicture(painter, size);
}
