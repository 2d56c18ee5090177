#include "views/WebModule.h"

#include "core/ProgramModules.h"
#include "views/OpenGlModule.h"
#include "views/WebSurface.h"

#include <QOpenGLContext>
#include <QWidget>

namespace {

const QString moduleName = QStringLiteral("orvix_web");
IWebEngineModule *replacement = nullptr;
const QString holderName = QStringLiteral("webViewSurfaceHolder");
const QString openGlModuleName = QStringLiteral("orvix_opengl");

// The visible windows that window owns, in the order they were made.
QList<QWidget *> ownedWindows(QWidget *window)
{
    QList<QWidget *> owned;
    for (QObject *child : window->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && widget->isWindow() && widget->isVisible())
            owned.append(widget);
    }
    return owned;
}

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

bool windowPreparedForWebViews(const QWidget *window)
{
    return window &&
           window->findChild<QWidget *>(holderName, Qt::FindDirectChildrenOnly) != nullptr;
}

void prepareWindowForWebViews(QWidget *window)
{
    if (!window || windowPreparedForWebViews(window) || !programModuleExists(moduleName))
        return;
    static const bool openGL = [] {
        QOpenGLContext probe;
        return probe.create();
    }();
    auto *module = qobject_cast<IOpenGlModule *>(programModule(openGlModuleName));
    if (!openGL || !module)
        return;
    const bool shown = window->isVisible();
    module->createSurfaceHolder(window)->setObjectName(holderName);
    if (shown) {
        for (QWidget *owned : ownedWindows(window))
            owned->raise();
    }
}
