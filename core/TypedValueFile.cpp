/*
 * Unpacks a cache file, runs the caller's read over its values and turns damage in frame or values
 * into one FileFormatError.
 */
#include "core/TypedValueFile.h"

#include "core/CompressedFile.h"
#include "core/FileFormatError.h"
#include "core/TypedValueStream.h"

bool LoadTypedValueFile(const QString &path, const std::function<void(TypedValueReader &)> &read)
{
    try {
        qint64 fileBytes = 0;
        const std::optional<QByteArray> content = LoadCompressedFile(path, &fileBytes);
        if (!content)
            return false;
        // Without fileBytes the reader would report the unpacked length, and honestRecords would
        // allow far too many.
        TypedValueReader reader(*content, 0, fileBytes);
        read(reader);
        return true;
    } catch (const CompressedFileError &) {
        throw FileFormatError("Wrong file format");
    } catch (const TypedValueError &) {
        throw FileFormatError("Wrong file format");
    }
}

qint64 honestRecords(const TypedValueReader &reader)
{
    constexpr int fileBytesPerRecord = 2;
    // 101 file bytes allow 50 records.
    return reader.fileBytes() / fileBytesPerRecord;
}
