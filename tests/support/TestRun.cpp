#include "support/TestRun.h"

#include "core/OrvixConfig.h"
#include "core/WebEngineSettings.h"
#include "support/GlobalStateGuard.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

namespace orvixtest {

int runTests(int argc, char **argv, const ApplicationMaker &makeApplication)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    // The views' tests start the web engine, with the switches of the default configuration.
    applyWebEngineApplicationSettings(webEngineChromiumFlags(
        OrvixConfig().webChromiumFlags.toUtf8(), qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    const std::unique_ptr<QGuiApplication> app = makeApplication(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orvix"));
    // After the printer: its end of a test comes after the guard's.
    ::testing::UnitTest::GetInstance()->listeners().Append(new GlobalStateGuard);
    return RUN_ALL_TESTS();
}

} // namespace orvixtest
