#include "core/OrvixConfig.h"
#include "core/WebEngineSettings.h"
#include "shell/CommandLineOptions.h"
#include "shell/DialogForms.h"
#include "shell/ProgramEntry.h"
#include "shell/TMainForm.h"
#include "shell/TerminationSignals.h"

#include <QApplication>
#include <exception>
#include <memory>

int main(int argc, char **argv)
{
    // The configuration decides what the engine needs before the application object exists.
    OrvixConfig::load(OrvixConfig::defaultPath());
    applyWebEngineApplicationSettings(webEngineChromiumFlags(
        OrvixConfig::get().webChromiumFlags.toUtf8(), qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvix"));
    QApplication::setApplicationVersion(QStringLiteral(ORVIX_VERSION));
    // The kiosk code leaves the process's arguments before anything else reads them.
    MainFormStart start{QCoreApplication::arguments().mid(1), true};
    hideKioskCodes(argc, argv);
    publishVideoLibraryLocation();
    prepareWebEngine();

    // A logout, a shutdown or Ctrl+C ends the loop as Quit does: the main form saves what it
    // keeps when the application is about to quit, even in kiosk mode.
    const TerminationSignals termination([](int) { QCoreApplication::exit(0); });

    // The main form comes first; the dialog forms follow it.
    std::unique_ptr<TMainForm> window;
    try {
        window = std::make_unique<TMainForm>(start);
        start.arguments.clear();
        createDialogForms(*window);
    } catch (const std::exception &error) {
        qCritical("orvix cannot start: %s", error.what());
        return 1;
    }
    window->showInStoredState();
    return app.exec();
}
