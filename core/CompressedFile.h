#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

// The file frame of the account's cache files: a zlib stream (RFC 1950, default
// level) around the file's content.

struct CompressedFileError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Writes the file atomically: the old file stays whole when the save fails.
// Throws CompressedFileError when the file cannot be written.
void SaveCompressedFile(const QString &path, const QByteArray &content, int level = -1);

// std::nullopt when the file does not exist. Throws CompressedFileError when the
// file cannot be read or is not a complete zlib stream.
std::optional<QByteArray> LoadCompressedFile(const QString &path);

QByteArray ZlibCompress(const QByteArray &content, int level = -1);
// Throws CompressedFileError on damaged data or content larger than the limit.
QByteArray ZlibDecompress(const QByteArray &compressed);
