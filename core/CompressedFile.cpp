#include "core/CompressedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <limits>
#include <zlib.h>

QByteArray ZlibCompress(const QByteArray &content, int level)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw CompressedFileError("compressor could not start");
    QByteArray out(qsizetype(deflateBound(&stream, uLong(content.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.constData()));
    stream.avail_in = uInt(content.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw CompressedFileError("compression failed");
    return out;
}

QByteArray ZlibDecompress(const QByteArray &compressed, qsizetype maxSize)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15) != Z_OK)
        throw CompressedFileError("decompressor could not start");
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    // Inflated straight into the result, first as large as the stream is likely to grow
    // (cache files shrink to a fifth or so), then doubled whenever it fills up, so a large
    // file is neither copied piece by piece nor moved more than a few times.
    constexpr qsizetype firstSize = 64 * 1024;
    constexpr qsizetype likelyRatio = 8;
    QByteArray out;
    out.resize(qMin(qMax(firstSize, compressed.size() * likelyRatio), maxSize + 1));
    int result = Z_OK;
    while (result == Z_OK) {
        if (qsizetype(stream.total_out) == out.size()) {
            if (out.size() > maxSize) {
                result = Z_MEM_ERROR;
                break;
            }
            out.resize(qMin(out.size() * 2, maxSize + 1));
        }
        const qsizetype room = out.size() - qsizetype(stream.total_out);
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + stream.total_out);
        stream.avail_out = uInt(qMin<qsizetype>(room, std::numeric_limits<uInt>::max()));
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        if (qsizetype(stream.total_out) > maxSize) {
            result = Z_MEM_ERROR;
            break;
        }
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            result = Z_BUF_ERROR; // input ends before the stream does
            break;
        }
    }
    out.resize(qsizetype(stream.total_out));
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw CompressedFileError("not a complete zlib stream");
    out.squeeze();
    return out;
}

void SaveFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered: a write that fails (a full disk) fails here and the commit with it. Buffered,
    // the bytes reach the disk only as the commit closes the file, which does not see that
    // failure and puts the empty or cut file in the old one's place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw CompressedFileError(file.errorString().toStdString());
    // Set on the temporary file before anything is written, so the content is
    // never readable with wider rights.
    if (!file.setPermissions(privateFileMode))
        throw CompressedFileError(file.errorString().toStdString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw CompressedFileError(file.errorString().toStdString());
}

bool CanReplaceFile(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.cancelWriting();
    return true;
}

void SaveCompressedFile(const QString &path, const QByteArray &content, int level)
{
    SaveFileAtomically(path, ZlibCompress(content, level));
}

std::optional<QByteArray> LoadCompressedFile(const QString &path, qint64 *fileBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    // A pipe in the file's place would hold the reader, and no stream of the largest content
    // we take is longer than this: neither is read.
    if (!info.isFile())
        throw CompressedFileError("not a plain file");
    if (info.size() > qint64(compressBound(uLong(maxDecompressedSize))))
        throw CompressedFileError("file too large");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CompressedFileError(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (fileBytes)
        *fileBytes = bytes.size();
    return ZlibDecompress(bytes, qMin(maxDecompressedSize, maxExpansion * bytes.size()));
}
