#include "widgets/BitmapRoutines.h"

#include "core/Contrast.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QThread>
#include <algorithm>

namespace {

constexpr int largestIconSide = 100;

// Applies change to every pixel's colour, with the alpha kept apart from the colour
// (a premultiplied picture would darken its soft edges).
template <typename Change> void changePixels(QImage &bitmap, Change change)
{
    if (bitmap.isNull())
        return;
    bitmap.convertTo(QImage::Format_ARGB32);
    const int width = bitmap.width();
    const int height = bitmap.height();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = change(line[x]);
    }
}

// The pictures colorBitmap tinted, by their source's data and the colour. One that only this
// table holds any longer is dropped at the next picture tinted anew.
class TintedPictures
{
public:
    static TintedPictures *onThisThread()
    {
        static TintedPictures table;
        const QCoreApplication *application = QCoreApplication::instance();
        return application && application->thread() == QThread::currentThread() ? &table : nullptr;
    }

    const QImage *find(qint64 source, ArgbColor color) const
    {
        const auto found = m_tinted.constFind({source, color});
        return found == m_tinted.cend() ? nullptr : &found.value();
    }

    void keep(qint64 source, ArgbColor color, const QImage &tinted)
    {
        m_tinted.removeIf([](const auto &entry) { return entry.value().isDetached(); });
        m_tinted.insert({source, color}, tinted);
    }

private:
    QHash<QPair<qint64, ArgbColor>, QImage> m_tinted;
};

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
    if (bitmap.isNull())
        return;
    TintedPictures *table = TintedPictures::onThisThread();
    const qint64 source = bitmap.cacheKey();
    if (const QImage *tinted = table ? table->find(source, color) : nullptr) {
        bitmap = *tinted;
        return;
    }
    changePixels(bitmap, [color](QRgb pixel) {
        return qRgba(qRed(color), qGreen(color), qBlue(color), qAlpha(pixel));
    });
    if (table)
        table->keep(source, color, bitmap);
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
    if (weight <= 0)
        return std::nullopt;
    return qRgb(qRound(red / weight), qRound(green / weight), qRound(blue / weight));
}

namespace {

// The average of a grid of samples over region, each point read where place puts it in the
// picture (with the average opacity as alpha).
template <typename Place>
std::optional<ArgbColor> sampledAverage(const QImage &bitmap, const QRect &region, Place place)
{
    if (region.isEmpty())
        return std::nullopt;
    // A grid of samples keeps the cost small whatever the region's size.
    constexpr int samples = 64;
    const int stepX = qMax(1, region.width() / samples);
    const int stepY = qMax(1, region.height() / samples);
    double red = 0, green = 0, blue = 0, weight = 0;
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); y += stepY) {
        for (int x = region.left(); x <= region.right(); x += stepX) {
            const QRgb pixel = bitmap.pixel(place(x, y));
            const double alpha = qAlpha(pixel) / 255.0;
            red += qRed(pixel) * alpha;
            green += qGreen(pixel) * alpha;
            blue += qBlue(pixel) * alpha;
            weight += alpha;
            ++count;
        }
    }
    if (weight <= 0)
        return ArgbColor(0);
    const int alpha = qRound(weight * 255 / count);
    return qRgba(qRound(red / weight), qRound(green / weight), qRound(blue / weight), alpha);
}

} // namespace

std::optional<ArgbColor> averageColorIn(const QImage &bitmap, const QRect &region)
{
    return sampledAverage(bitmap, region.intersected(bitmap.rect()),
                          [](int x, int y) { return QPoint(x, y); });
}

std::optional<ArgbColor> averageColorDrawn(const QImage &bitmap, const QRectF &target,
                                           const QRect &region)
{
    if (bitmap.isNull() || target.isEmpty())
        return std::nullopt;
    const qreal sx = bitmap.width() / target.width();
    const qreal sy = bitmap.height() / target.height();
    return averageColorIn(bitmap,
                          QRectF((region.x() - target.x()) * sx, (region.y() - target.y()) * sy,
                                 region.width() * sx, region.height() * sy)
                              .toAlignedRect());
}

std::optional<ArgbColor> averageColorInTiles(const QImage &bitmap, const QRect &region)
{
    if (bitmap.isNull())
        return std::nullopt;
    const int w = bitmap.width();
    const int h = bitmap.height();
    return sampledAverage(bitmap, region, [w, h](int x, int y) {
        return QPoint(((x % w) + w) % w, ((y % h) + h) % h);
    });
}

std::optional<ArgbColor> monochromeInk(const QImage &bitmap)
{
    if (bitmap.isNull())
        return std::nullopt;
    // Read with straight alpha: in premultiplied pixels a glyph's soft edges look darker than
    // its ink, and a glyph of thin strokes, mostly edges, would not count as one colour.
    const QImage sample = (bitmap.width() * bitmap.height() > 64 * 64
                               ? bitmap.scaled(64, 64, Qt::KeepAspectRatio, Qt::FastTransformation)
                               : bitmap)
                              .convertToFormat(QImage::Format_ARGB32);
    QList<double> brightness;
    double red = 0, green = 0, blue = 0;
    int transparent = 0;
    for (int y = 0; y < sample.height(); ++y) {
        for (int x = 0; x < sample.width(); ++x) {
            const QRgb pixel = sample.pixel(x, y);
            if (qAlpha(pixel) < 128) {
                ++transparent;
                continue;
            }
            brightness.append(RelativeLuminance(pixel));
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    }
    const qsizetype visible = brightness.size();
    // A glyph leaves much of its square free; a photo, a filled disc or a badge does not.
    if (visible == 0 || transparent * 100 < (visible + transparent) * 35)
        return std::nullopt;
    const ArgbColor average =
        qRgb(qRound(red / visible), qRound(green / visible), qRound(blue / visible));
    const double middle = RelativeLuminance(average);
    const auto alike = std::count_if(brightness.begin(), brightness.end(), [middle](double l) {
        return (qMax(l, middle) + 0.05) / (qMin(l, middle) + 0.05) < 1.5;
    });
    if (alike * 10 < visible * 9)
        return std::nullopt;
    return average;
}

int iconSquareSide(QSize size)
{
    return qMin(largestIconSide, qMax(size.width(), size.height()));
}

QImage scaleBitmap(const QImage &bitmap)
{
    const int side = iconSquareSide(bitmap.size());
    if (bitmap.isNull() || side <= 0)
        return {};
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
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
