#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <stdexcept>

// The typed value encoding of the account's cache files: every value starts with
// a type code byte; lists are bracketed by list-start and list-end codes.

struct TypedValueError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

class TypedValueWriter
{
public:
    void writeInteger(qint64 value);
    void writeText(const QString &text);
    void writeBoolean(bool value);
    void writeListStart();
    void writeListEnd();

    const QByteArray &bytes() const { return m_bytes; }

private:
    void writeCode(quint8 code);
    template <typename T> void writeLittleEndian(T value);

    QByteArray m_bytes;
};

namespace TypedValueCode {
constexpr quint8 ListEnd = 0;
constexpr quint8 ListStart = 1;
constexpr quint8 Int8 = 2;
constexpr quint8 Int16 = 3;
constexpr quint8 Int32 = 4;
constexpr quint8 ShortText = 6;
constexpr quint8 False = 8;
constexpr quint8 True = 9;
constexpr quint8 LongText = 12;
constexpr quint8 Utf16Text = 18;
constexpr quint8 Int64 = 19;
constexpr quint8 Utf8Text = 20;
} // namespace TypedValueCode

// Reads what TypedValueWriter wrote; every wrong code or value cut short throws
// TypedValueError, and no length read from the bytes is trusted beyond what remains.
// The usual values (small integers, booleans, empty texts) are read inline, as a cache file
// is read value by value, by the hundred thousand.
class TypedValueReader
{
public:
    // Reads bytes from position on (a value written at that place). fileBytes is the size of
    // the file they were unpacked from; without one, their own size.
    explicit TypedValueReader(QByteArray bytes, qsizetype position = 0, qint64 fileBytes = -1);

    int readInteger()
    {
        const quint8 code = readCode();
        return code == TypedValueCode::Int8 ? readLittleEndian<qint8>() : readWideInteger(code);
    }
    QString readText()
    {
        const quint8 code = readCode();
        if (code == TypedValueCode::Utf16Text && m_pos + 4 <= m_bytes.size() &&
            qFromLittleEndian<qint32>(m_bytes.constData() + m_pos) == 0) {
            m_pos += 4;
            return QString();
        }
        return readTextOf(code);
    }
    // Passes over a text with the same checks as readText, without making it.
    void skipText()
    {
        const quint8 code = readCode();
        if (code == TypedValueCode::Utf16Text && m_pos + 4 <= m_bytes.size() &&
            qFromLittleEndian<qint32>(m_bytes.constData() + m_pos) == 0) {
            m_pos += 4;
            return;
        }
        if (code == TypedValueCode::ShortText && m_pos < m_bytes.size()) {
            take(1 + qint64(quint8(m_bytes.at(m_pos))));
            return;
        }
        textOf(code);
    }
    bool readBoolean()
    {
        switch (readCode()) {
        case TypedValueCode::True:
            return true;
        case TypedValueCode::False:
            return false;
        default:
            throwExpected("boolean");
        }
    }
    void readListStart();
    void readListEnd();
    // True when the next code is a list end (not consumed).
    bool endOfList() const { return nextValue() == TypedValueCode::ListEnd; }
    // The next type code, not consumed.
    quint8 nextValue() const
    {
        if (atEnd())
            throwEndOfStream();
        return static_cast<quint8>(m_bytes.at(m_pos));
    }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    // Where the next value starts, and the bytes read: a reader made of both reads on there.
    qsizetype position() const { return m_pos; }
    const QByteArray &bytes() const { return m_bytes; }
    // The size of the file the values come from: how much it can honestly hold.
    qint64 fileBytes() const { return m_fileBytes; }

private:
    quint8 readCode() { return readLittleEndian<quint8>(); }
    const char *take(qint64 count)
    {
        if (count < 0 || count > m_bytes.size() - m_pos)
            throwPastEnd();
        const char *at = m_bytes.constData() + m_pos;
        m_pos += count;
        return at;
    }
    template <typename T> T readLittleEndian() { return qFromLittleEndian<T>(take(sizeof(T))); }
    // The integer and text of that code, once its code is read.
    int readWideInteger(quint8 code);
    QString readTextOf(quint8 code);
    // The encoded characters of a text of that code, taken from the stream.
    struct EncodedText
    {
        quint8 code;
        const char *data;
        qint64 count; // characters for UTF-16, bytes for the others
    };
    EncodedText textOf(quint8 code);
    [[noreturn]] static void throwPastEnd();
    [[noreturn]] static void throwEndOfStream();
    [[noreturn]] static void throwExpected(const char *what);

    QByteArray m_bytes;
    qsizetype m_pos = 0;
    qint64 m_fileBytes;
};
