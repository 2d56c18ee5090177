#include "core/PathExchange.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool exists(const QString &path)
{
    return QFileInfo(path).exists();
}

// Qt's rename never replaces an existing file or folder.
bool move(const QString &from, const QString &to)
{
    return QDir().rename(from, to);
}

} // namespace

bool RemovePath(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    if (!info.exists() && !info.isSymLink())
        return true;
    return QFile::remove(path);
}

bool ExchangePaths(const QString &a, const QString &b, const QString &temp)
{
    if (!RemovePath(temp))
        return false;
    if (exists(a) && !move(a, temp))
        return false;
    if (exists(b) && !move(b, a)) {
        move(temp, a);
        return false;
    }
    return !exists(temp) || move(temp, b);
}

bool KeepAside(const QString &path)
{
    const QString aside = path + QStringLiteral(".broken");
    return RemovePath(aside) && move(path, aside);
}
