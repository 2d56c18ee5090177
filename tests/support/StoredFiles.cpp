/*
 * Reads settings and key=value files back for tests, and packs and unpacks zlib streams. Settings
 * go from file bytes through inflateZlib to a cursor over counted strings, which
 * readStoredSettings consumes strictly in stored order; a missing string ends the read with
 * nullopt, so no partly filled result gets out. The key=value reader works on the raw bytes. A
 * file that can't be opened counts as empty bytes, which both readers turn into their empty
 * result.
 */
#include "support/StoredFiles.h"

#include <QFile>
#include <QtEndian>
#include <zlib.h>

namespace orvixtest {

namespace {

constexpr int globalCount = 21;
constexpr int accountStrings = 29; // "osv13" to the profile count

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The counted strings of a decompressed settings stream, one after the other.
class CountedStrings
{
public:
    explicit CountedStrings(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {}
    // After a refused count m_at already stands past it, so a caller must stop at the first
    // nullopt.
    std::optional<QString> next()
    {
        if (m_bytes.size() - m_at < 4)
            return std::nullopt;
        const qint32 units = qFromLittleEndian<qint32>(m_bytes.constData() + m_at);
        m_at += 4;
        // Halving the bytes left, instead of doubling units, can't overflow on a huge count: with
        // 7 bytes left 3 units fit and 4 don't.
        if (units < 0 || (m_bytes.size() - m_at) / 2 < units)
            return std::nullopt;
        QString text(units, Qt::Uninitialized);
        for (qint32 i = 0; i < units; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(m_bytes.constData() + m_at + 2 * i));
        m_at += 2 * qsizetype(units);
        return text;
    }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

} // namespace

std::optional<QByteArray> inflateZlib(const QByteArray &stream)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.constData()));
    z.avail_in = uInt(stream.size());
    QByteArray out;
    char chunk[65536];
    int result = Z_OK;
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(chunk);
        z.avail_out = sizeof chunk;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - z.avail_out));
    }
    // A cut-off stream leaves the loop with a result other than Z_STREAM_END, and bytes after the
    // stream's end are refused too.
    const bool whole = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole ? std::optional<QByteArray>(out) : std::nullopt;
}

QByteArray deflateZlib(const QByteArray &content)
{
    uLongf size = compressBound(uLong(content.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(content.constData()), uLong(content.size()), 9);
    // compress2 took size as the room available and set it to the length written.
    out.resize(qsizetype(size));
    return out;
}

std::optional<StoredSettings> readStoredSettings(const QString &path)
{
    const std::optional<QByteArray> content = inflateZlib(fileContent(path));
    if (!content)
        return std::nullopt;
    CountedStrings strings(*content);
    if (strings.next() != QStringLiteral("orvixSettingsV1l"))
        return std::nullopt;
    StoredSettings stored;
    for (int i = 0; i < globalCount; ++i) {
        const std::optional<QString> value = strings.next();
        if (!value)
            return std::nullopt;
        stored.globals << *value;
    }
    bool ok = false;
    // A missing string becomes an empty one, which toInt refuses, so it ends at the check below
    // like text that is no number.
    stored.current = strings.next().value_or(QString()).toInt(&ok);
    const int count = ok ? strings.next().value_or(QString()).toInt(&ok) : 0;
    if (!ok || count < 0)
        return std::nullopt;
    for (int account = 0; account < count; ++account) {
        QStringList fields;
        for (int i = 0; i < accountStrings; ++i) {
            const std::optional<QString> field = strings.next();
            if (!field)
                return std::nullopt;
            fields << *field;
        }
        if (fields.first() != QStringLiteral("osv13"))
            return std::nullopt;
        const int profiles = fields.last().toInt(&ok);
        // Ids and names are only checked to be there: 3 profiles skip 6 strings.
        for (int i = 0; ok && i < 2 * profiles; ++i)
            ok = strings.next().has_value();
        if (!ok)
            return std::nullopt;
        stored.accounts << fields.at(1);
    }
    if (!strings.atEnd())
        return std::nullopt;
    return stored;
}

QMap<QString, QString> readStoredValues(const QString &path)
{
    const QByteArray content = fileContent(path);
    const QByteArray mark("\xEF\xBB\xBF");
    QMap<QString, QString> values;
    if (!content.startsWith(mark))
        return values;
    for (const QByteArray &line : content.mid(mark.size()).split('\n')) {
        // Without '=' separator is -1 and the line is dropped, as is one with an empty key;
        // "a=b=c" gives a the value "b=c".
        const qsizetype separator = line.indexOf('=');
        const QString key = QString::fromUtf8(line.left(separator));
        if (separator > 0 && !values.contains(key)) // the first entry of a key counts
            values.insert(key, QString::fromUtf8(line.mid(separator + 1)));
    }
    return values;
}

} // namespace orvixtest
