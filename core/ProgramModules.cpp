/*
 * Finds, loads and remembers the program's plugin modules. programModule() looks a name up among
 * the modules tried before and calls loadModule() for a new one, which goes through
 * programFolders() in order. The tables of tried and missing names are shared by all threads and
 * used under one mutex.
 */
#include "core/ProgramModules.h"

#include "core/OrvixLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPluginLoader>
#include <QSet>
#include <algorithm>

namespace {

// The modules tried so far, by name: their root objects, nullptr for those that failed.
QHash<QString, QObject *> &triedModules()
{
    static QHash<QString, QObject *> modules;
    return modules;
}

QSet<QString> &missingModules()
{
    static QSet<QString> names;
    return names;
}

// Guards triedModules() and missingModules(): a worker thread may load a module (the first TLS
// connection).
QMutex &modulesMutex()
{
    static QMutex mutex;
    return mutex;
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
        // A folder without the file adds no reason; if no folder has it, the log says "not found".
        if (!QFileInfo::exists(path))
            continue;
        // Destroying the loader does not unload the plugin, so the root stays usable after this
        // returns.
        QPluginLoader loader(path);
        if (QObject *root = loader.instance()) {
            // The root lives as long as the program, not as the thread that loaded it.
            if (QCoreApplication *application = QCoreApplication::instance())
                root->moveToThread(application->thread());
            return root;
        }
        // A file that does not load does not end the search: the next folder may hold one that
        // does.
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
    // Held during the load too, so two threads asking for one module load it once. The mutex is
    // not recursive: code that runs during the load must not call these functions.
    const QMutexLocker lock(&modulesMutex());
    if (missingModules().contains(name))
        return nullptr;
    QHash<QString, QObject *> &modules = triedModules();
    const auto tried = modules.constFind(name);
    if (tried != modules.cend())
        return *tried;
    QObject *root = loadModule(name);
    // A failure is stored as nullptr, so it is neither tried nor logged again.
    modules.insert(name, root);
    return root;
}

bool programModuleExists(const QString &name)
{
    // The lock ends with this if statement; the file checks below run without it.
    if (const QMutexLocker lock(&modulesMutex()); missingModules().contains(name))
        return false;
    const QStringList folders = programFolders();
    return std::any_of(folders.cbegin(), folders.cend(), [&name](const QString &folder) {
        return QFileInfo::exists(modulePath(folder, name));
    });
}

bool programModuleLoaded(const QString &name)
{
    const QMutexLocker lock(&modulesMutex());
    return triedModules().value(name) != nullptr;
}

void setProgramModuleMissing(const QString &name, bool missing)
{
    const QMutexLocker lock(&modulesMutex());
    if (missing)
        missingModules().insert(name);
    else
        missingModules().remove(name);
}
