#include "core/ProgramModules.h"

#include "core/OrvixLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>
#include <algorithm>

namespace {

// The modules tried so far, by name: their root objects, nullptr for those that failed.
QHash<QString, QObject *> &triedModules()
{
    static QHash<QString, QObject *> modules;
    return modules;
}

QString modulePath(const QString &folder, const QString &name)
{
    return folder + QStringLiteral("/lib") + name + QStringLiteral(".so");
}

QObject *loadModule(const QString &name)
{
    QStringList reasons;
    for (const QString &folder : programFolders()) {
        const QString path = modulePath(folder, name);
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        if (QObject *root = loader.instance())
            return root;
        reasons.append(loader.errorString());
    }
    Log(QStringLiteral("The module ") + name + QStringLiteral(" could not be loaded: ") +
        (reasons.isEmpty() ? QStringLiteral("not found") : reasons.join(QStringLiteral("; "))));
    return nullptr;
}

} // namespace

QStringList programFolders()
{
    QStringList folders{QCoreApplication::applicationDirPath()};
#ifdef ORVIX_BUILD_DIR
    folders.append(QStringLiteral(ORVIX_BUILD_DIR));
#endif
    return folders;
}

QObject *programModule(const QString &name)
{
    QHash<QString, QObject *> &modules = triedModules();
    const auto tried = modules.constFind(name);
    if (tried != modules.cend())
        return *tried;
    QObject *root = loadModule(name);
    modules.insert(name, root);
    return root;
}

bool programModuleExists(const QString &name)
{
    const QStringList folders = programFolders();
    return std::any_of(folders.cbegin(), folders.cend(), [&name](const QString &folder) {
        return QFileInfo::exists(modulePath(folder, name));
    });
}

bool programModuleLoaded(const QString &name)
{
    return triedModules().value(name) != nullptr;
}
