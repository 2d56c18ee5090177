#include "views/WebModule.h"

#include "core/ProgramModules.h"
#include "views/WebSurface.h"

namespace {

const QString moduleName = QStringLiteral("orvix_web");
IWebEngineModule *replacement = nullptr;

} // namespace

IWebEngineModule *webEngineModule()
{
    if (replacement)
        return replacement;
    return qobject_cast<IWebEngineModule *>(programModule(moduleName));
}

bool webEngineModuleLoaded()
{
    return programModuleLoaded(moduleName);
}

void useWebEngineModule(IWebEngineModule *module)
{
    replacement = module;
}
