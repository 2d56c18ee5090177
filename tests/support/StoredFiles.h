#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvixtest {

// What the program left on disk, read by the files' formats and not through the classes that
// write them, so that a check does not share their mistakes.

// "settings.ocf": one zlib stream of counted UTF-16 strings (a signed 32-bit little-endian
// count of code units, then the units): the header "orvixSettingsV1l", the 21 global values
// (device name to language), the current account's index, the account count and the accounts,
// each "osv13" and 28 more strings, the last the number of its profiles, followed by an id and
// a name per profile. Only the newest form, the one the program writes, is read.
struct StoredSettings
{
    QStringList globals; // the 21 values after the header, as stored
    int current = -1;
    QStringList accounts; // the accounts' names, in order
    QString language() const { return globals.value(20); }
    int windowWidth() const { return globals.value(6).toInt(); }
    int windowHeight() const { return globals.value(7).toInt(); }
};
// Empty when the file is missing or departs from the format.
std::optional<StoredSettings> readStoredSettings(const QString &path);

// "status.olf": UTF-8 with a byte-order mark, one "key=value" line per value, the first line
// of a key counting. The entries by key; empty when the file is missing or has no mark.
QMap<QString, QString> readStoredValues(const QString &path);

// The decompressed content of a zlib stream; empty when it is none.
std::optional<QByteArray> inflateZlib(const QByteArray &stream);
// The zlib stream (best compression) of content, for files a test writes by their format.
QByteArray deflateZlib(const QByteArray &content);

} // namespace orvixtest
