/*
 * Draws a blurred drop shadow for an outline and keeps the finished pixmap in QPixmapCache. When
 * the cache has none, paintSoftShadow has softShadowImage fill the outline, blur its alpha and
 * tint the result. The picture and softShadowOrigin take their padding from the same function, so
 * the shadow stays lined up with the outline.
 */
#include "widgets/SoftShadow.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QtMath>
#include <vector>

namespace {

// Three box passes of this half-width approach a Gaussian of the blur radius.
int boxHalfWidth(qreal blurRadius, qreal dpr)
{
    // In device pixels: a radius of 4 gives 2 at ratio 1 and 3 at ratio 1.5. The lower bound of 1
    // means even radius 0 blurs slightly.
    return qMax(1, qCeil(blurRadius * dpr / 2));
}

int paddingFor(const SoftShadow &shadow, qreal dpr)
{
    // Each of the three passes spreads the shape by one half-width, so radius 4 at ratio 1 needs 3
    // * 2 + 1 = 7 device pixels.
    return 3 * boxHalfWidth(shadow.blurRadius, dpr) + 1;
}

// One box pass along the rows (or the columns) of an alpha plane; outside counts as 0.
void boxPass(std::vector<int> &alpha, int width, int height, int half, bool alongRows)
{
    const int length = alongRows ? width : height;
    const int lines = alongRows ? height : width;
    const int window = 2 * half + 1;
    std::vector<int> line(length);
    for (int l = 0; l < lines; ++l) {
        const auto index = [&](int i) { return alongRows ? l * width + i : i * width + l; };
        // The window reads from this copy, because alpha is overwritten while later pixels still
        // need the old values.
        for (int i = 0; i < length; ++i)
            line[i] = alpha[index(i)];
        // The sum slides along the line, adding the pixel that enters and dropping the one that
        // leaves, so the cost per pixel does not grow with half.
        int sum = 0;
        for (int i = 0; i <= half && i < length; ++i)
            sum += line[i];
        for (int i = 0; i < length; ++i) {
            alpha[index(i)] = sum / window;
            if (i + half + 1 < length)
                sum += line[i + half + 1];
            if (i - half >= 0)
                sum -= line[i - half];
        }
    }
}

QString cacheKey(const QPainterPath &outline, const SoftShadow &shadow, qreal dpr)
{
    // The offset is left out because it is only added when drawing.
    size_t seed = qHashMulti(0, shadow.colour, shadow.blurRadius, shadow.opacity, dpr);
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        seed = qHashMulti(seed, int(element.type), element.x, element.y);
    }
    return QStringLiteral("orvix-shadow-%1").arg(seed, 0, 16);
}

} // namespace

QPointF softShadowOrigin(const QPainterPath &outline, const SoftShadow &shadow, qreal dpr)
{
    const qreal padding = paddingFor(shadow, dpr) / dpr;
    return outline.boundingRect().topLeft() - QPointF(padding, padding);
}

QImage softShadowImage(const QPainterPath &outline, const SoftShadow &shadow, qreal dpr)
{
    const int padding = paddingFor(shadow, dpr);
    const QRectF bounds = outline.boundingRect();
    const int width = qCeil(bounds.width() * dpr) + 2 * padding;
    const int height = qCeil(bounds.height() * dpr) + 2 * padding;
    QImage shape(width, height, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        // The transforms reach the outline in reverse order: moved to the origin, scaled to device
        // pixels, then pushed in by the padding.
        painter.translate(padding, padding);
        painter.scale(dpr, dpr);
        painter.translate(-bounds.topLeft());
        painter.fillPath(outline, Qt::black);
    }
    std::vector<int> alpha(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(shape.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[size_t(y) * width + x] = qAlpha(row[x]);
    }
    const int half = boxHalfWidth(shadow.blurRadius, dpr);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(alpha, width, height, half, true);
        boxPass(alpha, width, height, half, false);
    }
    // An opaque colour at opacity 0.6 brings a full alpha of 255 down to 153.
    const qreal strength = qAlpha(shadow.colour) / 255.0 * shadow.opacity;
    QImage blurred(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(blurred.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = qRound(alpha[size_t(y) * width + x] * strength);
            row[x] = qPremultiply(
                qRgba(qRed(shadow.colour), qGreen(shadow.colour), qBlue(shadow.colour), a));
        }
    }
    blurred.setDevicePixelRatio(dpr);
    return blurred;
}

void paintSoftShadow(QPainter &painter, const QPainterPath &outline, const SoftShadow &shadow)
{
    if (outline.isEmpty() || qAlpha(shadow.colour) == 0)
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString key = cacheKey(outline, shadow, dpr);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(softShadowImage(outline, shadow, dpr));
        QPixmapCache::insert(key, pixmap);
    }
    painter.drawPixmap(softShadowOrigin(outline, shadow, dpr) + shadow.offset, pixmap);
}
