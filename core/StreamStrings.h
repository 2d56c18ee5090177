#pragma once

#include <QIODevice>
#include <QString>
#include <stdexcept>

// The settings file's string form: a 32-bit little-endian count of UTF-16 code
// units, then the code units as UTF-16LE.

struct StreamReadError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

void WriteStringToStream(const QString &text, QIODevice &stream);
// Throws StreamReadError when the stream ends early or the count cannot be right.
QString ReadStringFromStream(QIODevice &stream);
