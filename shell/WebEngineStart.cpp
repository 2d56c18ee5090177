#include "shell/WebEngineStart.h"

#include "shell/ProgramEntry.h"

#include <QWebEngineProfile>

void startWebEngine()
{
    applyWebEngineEnvironment();
    // The default profile brings the engine up now rather than at the first web view.
    QWebEngineProfile::defaultProfile();
}
