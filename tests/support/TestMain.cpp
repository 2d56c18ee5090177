// Entry of every test program: a QApplication on the offscreen platform,
// with QStandardPaths in test mode so that no test touches the user's files.
#include "core/WebEngineSettings.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    // The views' tests start the web engine.
    applyWebEngineApplicationSettings();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvix"));
    return RUN_ALL_TESTS();
}
