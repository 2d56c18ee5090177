/*
 * Checks the picture routines on images built in memory: inverting, tinting, averaging, scaling to
 * an icon square, decoding and telling animated GIFs apart. Inverting and tinting change the image
 * they are given, so the tests work on copies. Copies of a QImage share their pixels until one of
 * them is written, and cacheKey shows whether two still do. Expected values are exact except for
 * the average colour, which has a small tolerance.
 */
#include "widgets/BitmapRoutines.h"
#include "support/TestFolders.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(BitmapRoutines, InvertAndTintKeepTransparency)
{
    struct Case
    {
        QRgb pixel;
        QRgb inverted;
        QRgb tinted; // with 0x80ff8000: the colour's own alpha does not count
    };
    // Inverting takes each colour channel from 255 and keeps alpha: 10, 20, 30 at 128 becomes 245,
    // 235, 225 at 128. Tinting replaces the colour outright, even in a fully transparent pixel,
    // and keeps the pixel's alpha.
    const Case cases[] = {
        {qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 255), qRgba(255, 128, 0, 255)},
        {qRgba(10, 20, 30, 128), qRgba(245, 235, 225, 128), qRgba(255, 128, 0, 128)},
        {qRgba(0, 0, 0, 0), qRgba(255, 255, 255, 0), qRgba(255, 128, 0, 0)},
    };
    for (const Case &c : cases) {
        QImage inverted(1, 1, QImage::Format_ARGB32);
        inverted.setPixel(0, 0, c.pixel);
        // Copied before the inversion, so both routines start from the same pixel.
        QImage tinted = inverted;
        invertBitmap(inverted);
        colorBitmap(tinted, 0x80ff8000u);
        EXPECT_EQ(inverted.pixel(0, 0), c.inverted) << std::hex << c.pixel;
        EXPECT_EQ(tinted.pixel(0, 0), c.tinted) << std::hex << c.pixel;
    }
}

TEST(BitmapRoutines, PremultipliedPictureIsTintedWithoutDarkEdges)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Premultiplied, white at alpha 64 is stored as 64 in each channel. pixelColor divides the
    // alpha out again, so full red must read 255; a tint worked out from the stored 64 could come
    // out dark.
    image.fill(QColor(255, 255, 255, 64));
    colorBitmap(image, 0xffff0000u);
    const QColor pixel = image.pixelColor(0, 0);
    EXPECT_EQ(pixel.red(), 255);
    EXPECT_EQ(pixel.alpha(), 64);
}

// Rows that tint the same picture in the same colour share one tinted picture; in another
// colour, or changed afterwards by its row, a picture is one of its own.
TEST(BitmapRoutines, ThePictureTintedAlikeIsOneSharedPicture)
{
    const QImage icon = filled(QSize(8, 8), QColor(255, 255, 255, 200));
    QImage first = icon;
    QImage second = icon;
    QImage other = icon;
    colorBitmap(first, 0xff336699u);
    colorBitmap(second, 0xff336699u);
    colorBitmap(other, 0xff993366u);
    // Equal keys mean the two images share the same pixel data, not merely equal colours.
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_NE(first.cacheKey(), other.cacheKey());
    EXPECT_EQ(first.pixel(3, 3), qRgba(0x33, 0x66, 0x99, 200));
    EXPECT_EQ(other.pixel(3, 3), qRgba(0x99, 0x33, 0x66, 200));
    EXPECT_EQ(icon.pixel(3, 3), qRgba(255, 255, 255, 200)) << "the source stays as it was";
    // Writing detaches second from the shared data first.
    second.setPixel(0, 0, qRgba(0, 0, 0, 0));
    EXPECT_EQ(first.pixel(0, 0), qRgba(0x33, 0x66, 0x99, 200)) << "a row changes its own copy";
}

TEST(BitmapRoutines, NoPictureStaysNoPicture)
{
    QImage none;
    invertBitmap(none);
    colorBitmap(none, 0xffffffffu);
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(scaleBitmap(none).isNull());
}

TEST(BitmapRoutines, AverageColourWeighsPixelsByTheirOpacity)
{
    QImage halves(200, 100, QImage::Format_ARGB32);
    halves.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 100; ++y) {
        for (int x = 100; x < 200; ++x)
            halves.setPixel(x, y, qRgb(200, 100, 50));
    }
    // Half black and half 200, 100, 50 average to 100, 50, 25; the tolerance of 2 leaves room for
    // rounding.
    const std::optional<ArgbColor> mixed = averageColor(halves);
    ASSERT_TRUE(mixed);
    EXPECT_NEAR(qRed(*mixed), 100, 2);
    EXPECT_NEAR(qGreen(*mixed), 50, 2);
    EXPECT_NEAR(qBlue(*mixed), 25, 2);
    EXPECT_EQ(qAlpha(*mixed), 255);

    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // With no opacity there is nothing to weigh, so the result is empty rather than black.
    EXPECT_FALSE(averageColor(clear));
    EXPECT_FALSE(averageColor(QImage()));
}

TEST(BitmapRoutines, IconSquareIsTheLargerSideUpToHundred)
{
    struct Case
    {
        QSize size;
        int side;
    };
    // The larger side, capped at 100: 300 × 150 gives 100, while 20 × 60 gives 60.
    const Case cases[] = {{{300, 150}, 100}, {{40, 20}, 40}, {{20, 60}, 60}, {{100, 100}, 100}};
    for (const Case &c : cases)
        EXPECT_EQ(iconSquareSide(c.size), c.side) << c.size.width() << "x" << c.size.height();
}

TEST(BitmapRoutines, ScaleStretchesTheWholePictureIntoTheSquare)
{
    QImage wide = filled({300, 150}, Qt::red);
    // The temporary painter ends with this statement, so the blue half is complete before the
    // picture is scaled.
    QPainter(&wide).fillRect(150, 0, 150, 150, Qt::blue);
    const QImage icon = scaleBitmap(wide);
    ASSERT_EQ(icon.size(), QSize(100, 100));
    // Fitted with its proportions kept, the picture would cover only rows 25 to 75, and both of
    // these points would be empty.
    EXPECT_EQ(icon.pixelColor(10, 90), QColor(Qt::red));
    EXPECT_EQ(icon.pixelColor(90, 10), QColor(Qt::blue));
}

TEST(BitmapRoutines, DecodesGoodBytesAndRefusesBadOnes)
{
    const QImage picture = filled({8, 6}, Qt::green);
    const QByteArray png = encoded(picture, "PNG");
    const QByteArray jpeg = encoded(picture, "JPG");
    EXPECT_EQ(parseDataToBitmap(png).size(), QSize(8, 6));
    EXPECT_EQ(parseDataToBitmap(jpeg).size(), QSize(8, 6));

    // The half PNG still has a header that names its size, yet a picture that decodes only in part
    // must be refused as well. The first 8 bytes are just the PNG signature.
    const QByteArray bad[] = {
        QByteArray(),
        QByteArray("<html>404 Not Found</html>"),
        png.left(png.size() / 2),
        png.left(8),
        QByteArray(4096, '\xff'),
    };
    for (const QByteArray &bytes : bad)
        EXPECT_TRUE(parseDataToBitmap(bytes).isNull()) << bytes.left(16).toHex().toStdString();
}

TEST(BitmapRoutines, OnlyAGifWithSeveralFramesIsAnimated)
{
    orvixtest::ScratchFolder folder;
    QFile animation(QStringLiteral(":/Images/ocpp07.gif"));
    ASSERT_TRUE(animation.open(QIODevice::ReadOnly));
    // The .dat ending tells nothing about the type, so it has to be found from the contents.
    const QString gif = folder.file(QStringLiteral("p1i1.dat"));
    QFile out(gif);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(animation.readAll());
    // Closing flushes the bytes to disk before the file is read again by its path.
    out.close();
    const QString still = folder.file(QStringLiteral("p1i2.dat"));
    ASSERT_TRUE(filled({4, 4}, Qt::red).save(still, "PNG"));

    EXPECT_TRUE(isAnimatedGif(gif));
    EXPECT_FALSE(isAnimatedGif(still));
    EXPECT_FALSE(isAnimatedGif(folder.file(QStringLiteral("missing.dat"))));
    EXPECT_FALSE(loadBitmapFile(gif).isNull());
    EXPECT_TRUE(loadBitmapFile(folder.file(QStringLiteral("missing.dat"))).isNull());
}
