// Background textures for pages and floor plans. Every texture is drawn from a
// fixed seed, so it looks the same on every run, and tiles without seams where
// the page repeats it.
#include "widgets/PaintedPictures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace {

// A woven look: a base colour crossed by faint threads in both directions.
void paintLinen(QPainter &p, QSize size, QColor base, quint32 seed)
{
    p.fillRect(QRect(QPoint(), size), base);
    QRandomGenerator random(seed);
    // Lightness is halfway between the largest and smallest colour channel: linen4 gives 94 and
    // counts as dark, linen5 gives 111 and does not.
    const bool dark = base.lightness() < 110;
    // The first pass lays a horizontal thread on each pixel row, the second a vertical one on each
    // column, blending over the first.
    for (int pass = 0; pass < 2; ++pass) {
        const int length = pass == 0 ? size.height() : size.width();
        const int across = pass == 0 ? size.width() : size.height();
        for (int i = 0; i < length; ++i) {
            QColor thread = random.bounded(2) ? QColor(255, 255, 255) : QColor(0, 0, 0);
            // Alpha runs from 3 to 12 on a dark base and from 3 to 18 on a light one. Colour,
            // alpha and slubs draw from one seeded sequence, so adding or reordering a draw
            // changes the weave that follows.
            thread.setAlpha(int(random.bounded(dark ? 10 : 16)) + 3);
            p.setPen(QPen(thread, 1));
            if (pass == 0)
                p.drawLine(0, i, across, i);
            else
                p.drawLine(i, 0, i, across);
        }
    }
    // Slubs: short thicker threads that make the weave look natural.
    for (int i = 0; i < size.width() * size.height() / 900; ++i) {
        // There is one slub per 900 pixels, so 300 by 300 gives 100. A zero width or height gives
        // none, which keeps zero out of these bounds.
        const int x = random.bounded(size.width());
        const int y = random.bounded(size.height());
        QColor slub = dark ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 18);
        p.setPen(QPen(slub, 1));
        if (random.bounded(2))
            p.drawLine(x, y, x + 6 + random.bounded(14), y);
        else
            p.drawLine(x, y, x, y + 6 + random.bounded(14));
    }
}

// Square floor tiles with grout lines, each tile a slightly different shade.
void paintTiles(QPainter &p, QSize size)
{
    // The minimum of 8 also keeps the loop steps above zero: a width under 8 would otherwise
    // divide to 0 and the loops would not end.
    const int tile = qMax(8, size.width() / 8);
    QRandomGenerator random(31);
    p.fillRect(QRect(QPoint(), size), QColor(0xb8, 0xb2, 0xa8));
    for (int y = 0; y < size.height(); y += tile) {
        for (int x = 0; x < size.width(); x += tile) {
            const int shade = int(random.bounded(18));
            // The face leaves one pixel of the ground bare on each side, so two neighbouring tiles
            // have two pixels of grout between them.
            const QRect face(x + 1, y + 1, tile - 2, tile - 2);
            QLinearGradient gradient(face.topLeft(), face.bottomRight());
            // Shade is 0 to 17, and even the darkest corner (0xca - 17 = 185 in blue) stays
            // lighter than the grout (0xa8 = 168).
            gradient.setColorAt(0, QColor(0xe8 - shade, 0xe4 - shade, 0xdc - shade));
            gradient.setColorAt(1, QColor(0xd8 - shade, 0xd3 - shade, 0xca - shade));
            p.fillRect(face, gradient);
        }
    }
}

// Dark background with curling ornaments that grow from the right edge.
void paintCurls(QPainter &p, QSize size)
{
    QLinearGradient ground(0, 0, size.width(), 0);
    ground.setColorAt(0, QColor(0x1d, 0x1f, 0x24));
    ground.setColorAt(1, QColor(0x2b, 0x2e, 0x36));
    p.fillRect(QRect(QPoint(), size), ground);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator random(7);
    const qreal w = size.width();
    const qreal h = size.height();
    for (int i = 0; i < 9; ++i) {
        // The added 1 keeps the bound above zero for small heights. At a height of 400 the shift
        // is 0 to 16 pixels.
        const qreal cy = h * (0.08 + 0.11 * i) + random.bounded(int(h * 0.04) + 1);
        const qreal r = h * (0.05 + random.bounded(60) / 1000.0);
        const qreal cx = w - r * (1.2 + random.bounded(100) / 100.0);
        QPainterPath curl;
        // The curl enters at the right edge two radii above its centre, swings round the left
        // side, passes below and winds back up to end in the centre.
        curl.moveTo(w, cy - r * 2);
        curl.cubicTo(cx + r * 2, cy - r * 2.2, cx - r * 1.4, cy - r, cx - r, cy);
        curl.cubicTo(cx - r * 0.8, cy + r * 0.9, cx + r * 0.6, cy + r, cx + r * 0.55, cy);
        curl.cubicTo(cx + r * 0.5, cy - r * 0.45, cx, cy - r * 0.4, cx, cy);
        // Opacity climbs from 60 for the top curl to 108 for the bottom one.
        p.setPen(QPen(QColor(0xc9, 0xb2, 0x7c, 60 + i * 6), qMax(1.0, h / 220), Qt::SolidLine,
                      Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curl);
    }
}

// Heavy stage curtains: vertical folds shaded light to dark.
void paintCurtains(QPainter &p, QSize size)
{
    const int folds = 12;
    const qreal fold = qreal(size.width()) / folds;
    for (int i = 0; i < folds; ++i) {
        QLinearGradient gradient(i * fold, 0, (i + 1) * fold, 0);
        gradient.setColorAt(0.0, QColor(0x4a, 0x08, 0x12));
        gradient.setColorAt(0.45, QColor(0x9c, 0x1c, 0x2c));
        gradient.setColorAt(0.6, QColor(0xb2, 0x2a, 0x3a));
        gradient.setColorAt(1.0, QColor(0x4a, 0x08, 0x12));
        // Fold edges can fall between pixels (a width of 100 gives 8.33), so each fold is filled
        // one pixel too wide to leave no gap. The overlap does not show, because a fold ends in
        // the colour the next one starts with.
        p.fillRect(QRectF(i * fold, 0, fold + 1, size.height()), gradient);
    }
    // Laid over the finished folds: darkest at the top, clear a quarter of the way down, then
    // darkening again towards the bottom.
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, QColor(0, 0, 0, 90));
    shade.setColorAt(0.25, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(QRect(QPoint(), size), shade);
}

} // namespace

namespace painted {

QImage texture(const QString &name, QSize size)
{
    static const QHash<QString, QColor> linens = {
        {QStringLiteral("linen1"), QColor(0xe9, 0xe3, 0xd6)},
        {QStringLiteral("linen2"), QColor(0xc9, 0xcb, 0xcc)},
        {QStringLiteral("linen3"), QColor(0x8f, 0xa3, 0xb3)},
        {QStringLiteral("linen4"), QColor(0x5a, 0x5d, 0x62)},
        {QStringLiteral("linen5"), QColor(0x8c, 0x6e, 0x52)},
        {QStringLiteral("linen6"), QColor(0x2a, 0x36, 0x4a)},
        {QStringLiteral("darklinen"), QColor(0x26, 0x27, 0x2a)},
    };
    // The new image's pixels are uninitialised. Each painter below covers the whole area first,
    // and a new one must do the same.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // The seed comes from the name's length and last character, so each linen has its own weave:
    // linen4 gives 6 * 131 + 52 = 838. Being in the table also means the name is not empty, which
    // back() needs.
    if (linens.contains(name))
        paintLinen(p, size, linens.value(name), quint32(name.size() * 131 + name.back().unicode()));
    else if (name == QLatin1String("tiles"))
        paintTiles(p, size);
    else if (name == QLatin1String("curls"))
        paintCurls(p, size);
    else if (name == QLatin1String("curtains"))
        paintCurtains(p, size);
    else
        return {};
    return image;
}

} // namespace painted
