/*
 * Checks that decodePicture measures its limit on the decoded pixels, and gives a null image both
 * beyond the limit and for bytes it cannot read.
 */
#include "core/PictureDecode.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // One colour compresses to far less than 1 MiB, so the file's own size cannot explain the
    // refusal.
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(PictureDecodeTest, DecodesWithinTheLimitAndRefusesWhatWouldTakeMore)
{
    // 1024 x 1024 pixels of 4 bytes: 4 MiB once decoded.
    const QByteArray bytes = png(QSize(1024, 1024));
    EXPECT_EQ(decodePicture(bytes, 64).size(), QSize(1024, 1024));
    EXPECT_TRUE(decodePicture(bytes, 1).isNull());
    EXPECT_TRUE(decodePicture("not a picture", 64).isNull());
    EXPECT_TRUE(decodePicture({}, 64).isNull());
}

} // namespace
