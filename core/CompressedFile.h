#pragma once

#include <QByteArray>
#include <QFileDevice>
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
// The mode of every file the program writes into its data folder: the user's alone
// (the files hold credentials, the home's layout and its group addresses).
inline constexpr QFileDevice::Permissions privateFileMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Writes bytes atomically, as above, readable and writable by the user only.
void SaveFileAtomically(const QString &path, const QByteArray &bytes);
// Whether SaveFileAtomically could replace the file (or make it) now; the file is left as it
// is. A read-only or immutable file, or a folder that takes no new file, cannot be.
bool CanReplaceFile(const QString &path);

// std::nullopt when the file does not exist. Throws CompressedFileError when the
// file cannot be read, is not a complete zlib stream or makes more of itself than
// maxExpansion times its size. fileBytes, when given, gets the file's size.
std::optional<QByteArray> LoadCompressedFile(const QString &path, qint64 *fileBytes = nullptr);

QByteArray ZlibCompress(const QByteArray &content, int level = -1);
// No cache file comes near this; a larger stream is damaged or hostile.
inline constexpr qsizetype maxDecompressedSize = 256 * 1024 * 1024;
// The most a file's content is larger than the file: the most regular genuine cache files
// (thousands of rows that differ in a number or two) shrink to about a tenth. A file that
// makes more of itself holds repetition that only damage or a hostile hand writes.
inline constexpr qsizetype maxExpansion = 64;
// Throws CompressedFileError on damaged data or content larger than maxSize.
QByteArray ZlibDecompress(const QByteArray &compressed, qsizetype maxSize = maxDecompressedSize);
