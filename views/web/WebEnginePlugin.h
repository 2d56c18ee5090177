#pragma once

#include "views/WebSurface.h"

#include <QObject>

// The web engine module's entry, loaded by webEngineModule(). The first surface starts the
// engine with the program's profile settings.
class WebEnginePlugin : public QObject, public IWebEngineModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IWebEngineModule_iid)
    Q_INTERFACES(IWebEngineModule)
public:
    IWebSurface *createSurface(QWidget *parent, IWebSurface::Events events) override;

private:
    void startEngine();

    bool m_started = false;
};
