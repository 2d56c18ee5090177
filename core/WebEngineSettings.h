#pragma once

#include <QCoreApplication>

// The application settings the web engine needs before the application object exists, in the
// program and in the helper programs that host the engine's subprocesses alike: the engine
// shares its drawing contexts with the widgets. Change them here for both.
inline void applyWebEngineApplicationSettings()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
