#pragma once

#include <QString>
#include <functional>

class TypedValueReader;

// Runs read over the typed values of a cache file (zlib frame around typed values). False
// when the file does not exist. A file whose frame or values are damaged throws
// FileFormatError("Wrong file format"); so does read when it meets a value it cannot use.
bool LoadTypedValueFile(const QString &path, const std::function<void(TypedValueReader &)> &read);

// How many records (frames, components, alerts) the file a reader reads can honestly hold: a
// genuine cache file takes three bytes and more for each, however alike its records (rows
// that differ in a number or two). A file that holds more is repetition that only damage or
// a hostile hand writes, and would cost far more than any genuine file of its size.
qint64 honestRecords(const TypedValueReader &reader);
