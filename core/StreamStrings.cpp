/*
 * Writes a QString as a 32-bit count followed by its UTF-16LE code units, and reads it back after
 * checking the count against what the stream still holds.
 */
#include "core/StreamStrings.h"

#include <QtEndian>

void WriteStringToStream(const QString &text, QIODevice &stream)
{
    const qint32 count = qToLittleEndian(static_cast<qint32>(text.size()));
    stream.write(reinterpret_cast<const char *>(&count), sizeof count);
    // Two bytes per code unit: "ab" has a count of 2 and takes 4 bytes here, 61 00 62 00.
    QByteArray units(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian(text.at(i).unicode(), units.data() + i * 2);
    stream.write(units);
}

QString ReadStringFromStream(QIODevice &stream)
{
    qint32 count = 0;
    if (stream.read(reinterpret_cast<char *>(&count), sizeof count) != sizeof count)
        throw StreamReadError("stream ends inside a string length");
    count = qFromLittleEndian(count);
    // A hostile or broken count must not make us allocate more than is there.
    if (count < 0 || qint64(count) * 2 > stream.bytesAvailable())
        throw StreamReadError("string length does not fit the stream");
    // Widened before doubling, because twice a count above 1073741823 would overflow 32 bits.
    const QByteArray units = stream.read(qint64(count) * 2);
    if (units.size() != qsizetype(count) * 2)
        throw StreamReadError("stream ends inside a string");
    QString text(count, Qt::Uninitialized);
    for (qint32 i = 0; i < count; ++i)
        text[i] = QChar(qFromLittleEndian<char16_t>(units.constData() + i * 2));
    return text;
}
