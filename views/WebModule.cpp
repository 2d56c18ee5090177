#include "views/WebModule.h"

#include "core/OrvixLog.h"
#include "views/WebSurface.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>

namespace {

IWebEngineModule *replacement = nullptr;

QStringList moduleCandidates()
{
    const QString name = QStringLiteral("/liborvix_web.so");
    QStringList candidates{QCoreApplication::applicationDirPath() + name};
#ifdef ORVIX_BUILD_DIR
    candidates.append(QStringLiteral(ORVIX_BUILD_DIR) + name);
#endif
    return candidates;
}

struct LoadedModule
{
    IWebEngineModule *module = nullptr;
    bool tried = false;
};

LoadedModule &loaded()
{
    static LoadedModule state;
    return state;
}

IWebEngineModule *loadModule()
{
    QStringList reasons;
    for (const QString &path : moduleCandidates()) {
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        if (auto *module = qobject_cast<IWebEngineModule *>(loader.instance()))
            return module;
        reasons.append(loader.errorString());
    }
    Log(QStringLiteral("The web engine module could not be loaded: ") +
        (reasons.isEmpty() ? QStringLiteral("not found") : reasons.join(QStringLiteral("; "))));
    return nullptr;
}

} // namespace

IWebEngineModule *webEngineModule()
{
    if (replacement)
        return replacement;
    LoadedModule &state = loaded();
    if (!state.tried) {
        state.tried = true;
        state.module = loadModule();
    }
    return state.module;
}

bool webEngineModuleLoaded()
{
    return loaded().module != nullptr;
}

void useWebEngineModule(IWebEngineModule *module)
{
    replacement = module;
}
