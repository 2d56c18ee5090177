#include "core/DataFolderLock.h"
#include "core/OrvixBase.h"
#include "core/OrvixConfig.h"
#include "core/OrvixLog.h"
#include "core/OutsidePrograms.h"
#include "core/WebEngineSettings.h"
#include "shell/AlreadyRunningNotice.h"
#include "shell/CommandLineOptions.h"
#include "shell/DialogForms.h"
#include "shell/ProgramEntry.h"
#include "shell/TMainForm.h"
#include "shell/TerminationSignals.h"

#include <QApplication>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

// A start on the data folder of a running program: the running one brings its window to the
// front, or, when it does not answer, the user is told. Either way this start writes nothing
// and ends.
int leaveToRunningProgram(const QString &folder)
{
    if (DataFolderLock::knock(folder, OrvixConfig::get().runningAnswerMs))
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(AlreadyRunningNotice::message));
    AlreadyRunningNotice notice(folder);
    notice.show();
    return QApplication::exec();
}

} // namespace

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

    // One program per data folder; the main form comes first, the dialog forms follow it.
    std::unique_ptr<DataFolderLock> lock;
    std::unique_ptr<TMainForm> window;
    try {
        const QString folder = GetAppDataFolder();
        lock = std::make_unique<DataFolderLock>(folder);
        if (lock->state() == DataFolderLock::State::HeldElsewhere)
            return leaveToRunningProgram(folder);
        lock->listen([] {
            Log(QStringLiteral("Another start of orvix brought this window to the front"));
            BringAppToFront();
        });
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
