/*
 * Decodes image bytes from memory, with QImageReader's allocation limit making read() fail on a
 * picture that is too large.
 */
#include "core/PictureDecode.h"

#include <QBuffer>
#include <QImageReader>

QImage decodePicture(const QByteArray &bytes, int limitMB)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(limitMB);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}
