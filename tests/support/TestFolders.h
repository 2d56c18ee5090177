#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

namespace orvixtest {

// A fresh folder for one test, removed when the test ends.
class ScratchFolder
{
public:
    ScratchFolder();
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString file(const QString &name) const { return path() + name; }

private:
    QTemporaryDir m_dir;
};

// Path of a file below the source tree (test data, tools).
QString sourcePath(const QString &relative);

// What can stand where a program reads a file of its own and is no plain file: a pipe (opening
// it waits for a writer), a folder, a link to nothing.
struct NoPlainFile
{
    const char *name;
    bool (*make)(const QString &path);
    // Puts it at path, after removing what was there and at path + ".broken".
    bool placeAt(const QString &path) const;
};
const QList<NoPlainFile> &noPlainFiles();

} // namespace orvixtest
