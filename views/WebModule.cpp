#include "views/WebModule.h"

#include "core/ProgramModules.h"
#include "views/WebSurface.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>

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

void prepareWindowForWebViews(QWidget *window)
{
    if (!window || !programModuleExists(moduleName))
        return;
    static const bool openGL = [] {
        QOpenGLContext probe;
        return probe.create();
    }();
    if (!openGL)
        return;
    // An OpenGL child, never shown, is what makes Qt choose the surface when the window is made.
    auto *holder = new QOpenGLWidget(window);
    holder->setObjectName(QStringLiteral("webViewSurfaceHolder"));
    holder->setGeometry(0, 0, 0, 0);
    holder->hide();
}
