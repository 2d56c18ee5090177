/*
 * Decodes pictures from bytes or files into QImage, and recolours, averages and scales them. Both
 * loaders share one decoding helper and return a null image on failure; the routines that take an
 * image accept a null one, so a failed load can be passed straight on. Inverting and single-colour
 * filling share one walk over the pixels that rewrites the image in place.
 */
#include "pages/BitmapRoutines.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace {

constexpr int largestIconSide = 100;

// Applies change to every pixel's colour, with the alpha kept apart from the colour
// (a premultiplied picture would darken its soft edges).
template <typename Change> void changePixels(QImage &bitmap, Change change)
{
    if (bitmap.isNull())
        return;
    // The walk reads each scan line as QRgb values, which needs this 32-bit layout; the caller's
    // image keeps the format afterwards.
    bitmap.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            line[x] = change(line[x]);
    }
}

// Qt's decoders refuse pictures above QImageReader's allocation limit, so damaged or
// hostile bytes cannot make us allocate without bound.
QImage decode(QIODevice *device)
{
    QImageReader reader(device);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

void invertBitmap(QImage &bitmap)
{
    changePixels(bitmap, [](QRgb pixel) {
        return qRgba(255 - qRed(pixel), 255 - qGreen(pixel), 255 - qBlue(pixel), qAlpha(pixel));
    });
}

void colorBitmap(QImage &bitmap, ArgbColor color)
{
    changePixels(bitmap, [color](QRgb pixel) {
        return qRgba(qRed(color), qGreen(color), qBlue(color), qAlpha(pixel));
    });
}

std::optional<ArgbColor> averageColor(const QImage &bitmap)
{
    if (bitmap.isNull())
        return std::nullopt;
    // A small copy keeps the sum cheap for large pictures; smooth scaling averages as it goes.
    const QImage sample = bitmap
                              .scaled(QSize(32, 32).boundedTo(bitmap.size()), Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    // Colours are weighted by alpha, so the colour hidden in transparent pixels does not count: an
    // opaque red of 200 beside a fully transparent 0 gives 200 / 1 = 200, not 100.
    double red = 0, green = 0, blue = 0, weight = 0;
    for (int y = 0; y < sample.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(sample.constScanLine(y));
        for (int x = 0; x < sample.width(); ++x) {
            const double alpha = qAlpha(line[x]) / 255.0;
            red += qRed(line[x]) * alpha;
            green += qGreen(line[x]) * alpha;
            blue += qBlue(line[x]) * alpha;
            weight += alpha;
        }
    }
    // A fully transparent picture has no weight to divide by, and so no average.
    if (weight <= 0)
        return std::nullopt;
    return qRgb(qRound(red / weight), qRound(green / weight), qRound(blue / weight));
}

int iconSquareSide(QSize size)
{
    // The longer side counts, capped but never raised: 300x50 gives 100, 40x20 gives 40.
    return qMin(largestIconSide, qMax(size.width(), size.height()));
}

QImage scaleBitmap(const QImage &bitmap)
{
    const int side = iconSquareSide(bitmap.size());
    if (bitmap.isNull() || side <= 0)
        return {};
    QImage square(side, side, QImage::Format_ARGB32);
    // A new QImage starts with undefined pixels, which would show through the picture's
    // transparent parts.
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to the whole square without keeping its proportions: 40x20 becomes
    // 40x40.
    painter.drawImage(square.rect(), bitmap);
    return square;
}

QImage parseDataToBitmap(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode(&buffer);
}

QImage loadBitmapFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decode(&file);
}

bool isAnimatedGif(const QString &path)
{
    QImageReader reader(path);
    return reader.format() == "gif" && reader.imageCount() > 1;
}
