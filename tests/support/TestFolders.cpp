/*
 * Gives tests a temporary folder, paths into the source tree, and obstacles to put where a plain
 * file is expected. An obstacle is a name and a maker function from a fixed table; placeAt clears
 * the spot first, then runs the maker, whose result tells whether it worked.
 */
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace orvixtest {

ScratchFolder::ScratchFolder()
    : m_dir(QDir::tempPath() + QStringLiteral("/orvix-test-XXXXXX"))
{}

QString sourcePath(const QString &relative)
{
    const QString root =
        qEnvironmentVariable("ORVIX_SOURCE_DIR", QStringLiteral(ORVIX_TEST_SOURCE_DIR));
    return root + QLatin1Char('/') + relative;
}

const QList<NoPlainFile> &noPlainFiles()
{
    static const QList<NoPlainFile> kinds = {
        {"a pipe",
         [](const QString &path) {
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         }},
        {"a folder", [](const QString &path) { return QDir().mkpath(path + "/inside"); }},
        {"a link to nothing",
         [](const QString &path) { return QFile::link(path + ".gone", path); }},
    };
    return kinds;
}

namespace {

void removeAnything(const QString &path)
{
    const QFileInfo info(path);
    // isDir follows links, so without the second test a link to a folder would have its target's
    // contents removed.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

bool NoPlainFile::placeAt(const QString &path) const
{
    removeAnything(path);
    removeAnything(path + QStringLiteral(".broken"));
    return make(path);
}

} // namespace orvixtest
