// Entry of every test program: the application object on the offscreen platform (a
// QApplication for the widget layers, a QGuiApplication below them), with QStandardPaths
// in test mode so that no test touches the user's files.
#include "core/OrvixConfig.h"
#include "core/WebEngineSettings.h"

#ifdef ORVIX_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    // The views' tests start the web engine, with the switches of the default configuration.
    applyWebEngineApplicationSettings(webEngineChromiumFlags(
        OrvixConfig().webChromiumFlags.toUtf8(), qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("orvix"));
    return RUN_ALL_TESTS();
}
