/*
 * Builds a picture by parsing the source into glyph names and a colour, turning each glyph into an
 * outline path and filling it. Any part that cannot be resolved ends the work with a null image
 * before painting starts.
 */
#include "widgets/GlyphPicture.h"

#include "widgets/BuiltinFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace {

// The glyph's outline placed so that the font's whole design box (advance
// wide, ascent plus descent high) fills the square box: icon fonts keep their
// own padding inside that box, so every glyph gets the same margins.
QPainterPath glyphPath(const QString &glyph, const QRectF &box)
{
    QFont font(BuiltinFonts::iconFamily());
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const qreal designWidth = metrics.horizontalAdvance(glyph);
    const qreal designHeight = metrics.ascent() + metrics.descent();
    QPainterPath path;
    path.addText(0, metrics.ascent(), font, glyph);
    // The scale applies to the path first and the move second, so the box's offset is not scaled.
    // Both axes scale separately: a glyph whose advance differs from its height is stretched to
    // fill the box.
    QTransform transform;
    transform.translate(box.left(), box.top());
    transform.scale(box.width() / designWidth, box.height() / designHeight);
    return transform.map(path);
}

} // namespace

QImage glyphPicture(const QString &source, int size)
{
    const qsizetype at = source.indexOf(QLatin1Char('@'));
    const QColor colour = at < 0 ? QColor(Qt::white) : QColor(source.mid(at + 1));
    // Without "@" the index is -1, and left(-1) returns the whole string.
    const QStringList names = source.left(at).split(QLatin1Char('+'));
    if (!colour.isValid())
        return {};
    if (size <= 0 || names.size() > 2)
        return {};
    QStringList glyphs;
    for (const QString &name : names) {
        glyphs.append(BuiltinFonts::iconGlyph(name));
        if (glyphs.last().isEmpty())
            return {};
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(glyphPath(glyphs[0], QRectF(0, 0, size, size)));
    if (glyphs.size() == 2) {
        const qreal side = size * 0.52;
        const QRectF badge(size - side, size - side, side, side);
        const qreal gap = size * 0.06;
        // Clear erases the first glyph's pixels under the ellipse, so the badge stays legible once
        // tinted. At size 100 the badge spans 48 to 100 and the ellipse 47.2 to 106, running off
        // the corner.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.drawEllipse(badge.adjusted(-gap + side * 0.1, -gap + side * 0.1, gap, gap));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawPath(glyphPath(glyphs[1], badge));
    }
    return image;
}
