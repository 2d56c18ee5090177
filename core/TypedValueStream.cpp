/*
 * Writes and reads a stream of values, each a code byte followed, where needed, by a little-endian
 * payload. The writer picks a form by the value's size or content, and the reader uses the code to
 * choose the decoding. Nothing names or counts the values, so they must be read in the order they
 * were written. A code that does not fit the value asked for raises TypedValueError.
 */
#include "core/TypedValueStream.h"

#include <QtEndian>
#include <algorithm>
#include <limits>
#include <string>

using namespace TypedValueCode;

void TypedValueWriter::writeCode(quint8 code)
{
    m_bytes.append(static_cast<char>(code));
}

template <typename T> void TypedValueWriter::writeLittleEndian(T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    m_bytes.append(raw, sizeof(T));
}

void TypedValueWriter::writeInteger(qint64 value)
{
    // The narrowest signed form wins: 127 takes Int8, 200 takes Int16 and three bytes in all.
    if (value >= -128 && value <= 127) {
        writeCode(Int8);
        writeLittleEndian(static_cast<qint8>(value));
    } else if (value >= -32768 && value <= 32767) {
        writeCode(Int16);
        writeLittleEndian(static_cast<qint16>(value));
    } else if (value >= std::numeric_limits<qint32>::min() &&
               value <= std::numeric_limits<qint32>::max()) {
        writeCode(Int32);
        writeLittleEndian(static_cast<qint32>(value));
    } else {
        writeCode(Int64);
        writeLittleEndian(value);
    }
}

void TypedValueWriter::writeText(const QString &text)
{
    // Most texts are short ASCII: written straight, without a converted copy first.
    const auto isAscii = [](QChar c) { return c.unicode() < 0x80; };
    if (!text.isEmpty() && text.size() <= 255 && std::all_of(text.cbegin(), text.cend(), isAscii)) {
        writeCode(ShortText);
        writeLittleEndian(static_cast<quint8>(text.size()));
        for (const QChar c : text)
            m_bytes.append(char(c.unicode()));
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // UTF-16 is chosen when UTF-8 would be no shorter: "é" is one unit and two UTF-8 bytes, so it
    // goes here, while "éa" with three bytes for two units stays UTF-8. Empty text lands here too,
    // as 0 >= 0, and is written with count 0.
    if (utf8.size() >= 2 * text.size()) {
        writeCode(Utf16Text);
        writeLittleEndian(static_cast<qint32>(text.size()));
        for (const QChar c : text)
            writeLittleEndian(static_cast<quint16>(c.unicode()));
        return;
    }
    const bool ascii =
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return quint8(c) < 0x80; });
    if (!ascii) {
        writeCode(Utf8Text);
        writeLittleEndian(static_cast<qint32>(utf8.size()));
    } else if (utf8.size() <= 255) {
        writeCode(ShortText);
        writeLittleEndian(static_cast<quint8>(utf8.size()));
    } else {
        writeCode(LongText);
        writeLittleEndian(static_cast<qint32>(utf8.size()));
    }
    m_bytes.append(utf8);
}

void TypedValueWriter::writeBoolean(bool value)
{
    writeCode(value ? True : False);
}

// A list carries no item count; its end is a code of its own, so each start needs a matching
// writeListEnd.
void TypedValueWriter::writeListStart()
{
    writeCode(ListStart);
}

void TypedValueWriter::writeListEnd()
{
    writeCode(ListEnd);
}

// A negative fileBytes means that no file size is known, and the length of the bytes stands in. It
// is taken from m_bytes, since the parameter has been moved from; m_bytes must therefore be
// declared before m_fileBytes.
TypedValueReader::TypedValueReader(QByteArray bytes, qsizetype position, qint64 fileBytes)
    : m_bytes(std::move(bytes))
    , m_pos(position)
    , m_fileBytes(fileBytes >= 0 ? fileBytes : m_bytes.size())
{}

void TypedValueReader::throwPastEnd()
{
    throw TypedValueError("value runs past the end of the stream");
}

void TypedValueReader::throwEndOfStream()
{
    throw TypedValueError("stream ends where a value is expected");
}

void TypedValueReader::throwExpected(const char *what)
{
    throw TypedValueError(std::string(what) + " expected");
}

int TypedValueReader::readWideInteger(quint8 code)
{
    switch (code) {
    case Int8:
        return readLittleEndian<qint8>();
    case Int16:
        return readLittleEndian<qint16>();
    case Int32:
        return readLittleEndian<qint32>();
    // Int64 ends here as well, because its value might not fit the int returned.
    default:
        throwExpected("integer");
    }
}

TypedValueReader::EncodedText TypedValueReader::textOf(quint8 code)
{
    switch (code) {
    case ShortText: {
        const quint8 length = readLittleEndian<quint8>();
        return {code, take(length), length};
    }
    case LongText:
    case Utf8Text: {
        const qint32 length = readLittleEndian<qint32>();
        return {code, take(length), length};
    }
    case Utf16Text: {
        const qint32 count = readLittleEndian<qint32>();
        // The count is in UTF-16 units, two bytes each; widening it first keeps the doubling from
        // overflowing 32 bits.
        return {code, take(qint64(count) * 2), count};
    }
    default:
        throwExpected("text");
    }
}

QString TypedValueReader::readTextOf(quint8 code)
{
    const EncodedText text = textOf(code);
    switch (text.code) {
    case Utf8Text:
        return QString::fromUtf8(text.data, text.count);
    case Utf16Text: {
        // Left unfilled because the loop sets each unit.
        QString decoded(text.count, Qt::Uninitialized);
        for (qint64 i = 0; i < text.count; ++i)
            decoded[i] = QChar(qFromLittleEndian<quint16>(text.data + 2 * i));
        return decoded;
    }
    default:
        // ShortText and LongText: the writer puts only ASCII in them, for which Latin-1 decoding
        // gives the same characters.
        return QString::fromLatin1(text.data, text.count);
    }
}

void TypedValueReader::readListStart()
{
    if (readCode() != ListStart)
        throwExpected("list start");
}

void TypedValueReader::readListEnd()
{
    if (readCode() != ListEnd)
        throwExpected("list end");
}
