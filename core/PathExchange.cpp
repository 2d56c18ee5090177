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
    // What an earlier failure kept may be the only copy the user has of it: it moves on to the
    // first free number instead of being replaced.
    const auto taken = [](const QString &place) {
        const QFileInfo info(place);
        return info.exists() || info.isSymLink();
    };
    if (taken(aside)) {
        int number = 2;
        while (taken(aside + QLatin1Char('.') + QString::number(number)))
            ++number;
        if (!move(aside, aside + QLatin1Char('.') + QString::number(number)))
            return false;
    }
    return move(path, aside);
}
