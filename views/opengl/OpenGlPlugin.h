#pragma once

#include "views/OpenGlModule.h"

#include <QObject>

// The OpenGL module's entry, loaded by prepareWindowForWebViews().
class OpenGlPlugin : public QObject, public IOpenGlModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IOpenGlModule_iid)
    Q_INTERFACES(IOpenGlModule)
public:
    QWidget *createSurfaceHolder(QWidget *window) override;
};
