// Entry of every test program: the application object on the offscreen platform (a
// QApplication for the widget layers, a QGuiApplication below them), with QStandardPaths
// in test mode so that no test touches the user's files. The levels that have the row kinds'
// table hand it to the model as the program does.
#include "core/OrvixConfig.h"
#include "core/WebEngineSettings.h"
#include "support/GlobalStateGuard.h"

#ifdef ORVIX_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#ifdef ORVIX_TEST_ROW_KINDS
#include "cells/RowKindTable.h"
#endif
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
#ifdef ORVIX_TEST_ROW_KINDS
    setComponentKinds(ComponentKindTable());
#endif
    ::testing::InitGoogleTest(&argc, argv);
    // The views' tests start the web engine, with the switches of the default configuration.
    applyWebEngineApplicationSettings(webEngineChromiumFlags(
        OrvixConfig().webChromiumFlags.toUtf8(), qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("orvix"));
    // After the printer: its end of a test comes after the guard's.
    ::testing::UnitTest::GetInstance()->listeners().Append(new orvixtest::GlobalStateGuard);
    return RUN_ALL_TESTS();
}
