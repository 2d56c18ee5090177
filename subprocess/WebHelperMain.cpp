// webhelper (and webhelper_plugin, the same program under a second name): hosts one of the web
// engine's subprocesses (renderer, GPU, utility), started by the engine in the program with the
// kind in the "--type" switch. It has no window and no code of its own beyond the program's
// engine settings; it ends with the engine's exit code as soon as the engine's work is done, so
// it never outlives the work as an orphan.
#include "core/WebEngineSettings.h"

#include <cstdio>
#include <cstring>

namespace QtWebEngineCore {
int processMain(int argc, const char **argv);
}

namespace {

bool startedByEngine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--type=", 7) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (!startedByEngine(argc, argv)) {
        std::fprintf(stderr, "%s hosts the web engine's subprocesses and is started by it only\n",
                     argv[0]);
        return 2;
    }
    // The program hands its engine switches down in the environment.
    applyWebEngineApplicationSettings(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    // The engine reads its switches from the arguments; the application object keeps Qt's
    // own setup (plug-in paths, locale) the way the engine's own helper has it.
    QCoreApplication application(argc, argv);
    return QtWebEngineCore::processMain(argc, const_cast<const char **>(argv));
}
