#pragma once

#include <QString>
#include <functional>

class TypedValueReader;

// Runs read over the typed values of a cache file (zlib frame around typed values). False
// when the file does not exist. A file whose frame or values are damaged throws
// FileFormatError("Wrong file format"); so does read when it meets a value it cannot use.
bool LoadTypedValueFile(const QString &path, const std::function<void(TypedValueReader &)> &read);
