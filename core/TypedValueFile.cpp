#include "core/TypedValueFile.h"

#include "core/CompressedFile.h"
#include "core/FileFormatError.h"
#include "core/TypedValueStream.h"

bool LoadTypedValueFile(const QString &path, const std::function<void(TypedValueReader &)> &read)
{
    try {
        const std::optional<QByteArray> content = LoadCompressedFile(path);
        if (!content)
            return false;
        TypedValueReader reader(*content);
        read(reader);
        return true;
    } catch (const CompressedFileError &) {
        throw FileFormatError("Wrong file format");
    } catch (const TypedValueError &) {
        throw FileFormatError("Wrong file format");
    }
}
