#pragma once

#include <QGuiApplication>
#include <functional>
#include <memory>

namespace orvixtest {

// Makes the application object of a test program (a QApplication for the widget layers, a
// QGuiApplication below them).
using ApplicationMaker = std::function<std::unique_ptr<QGuiApplication>(int &argc, char **argv)>;

// Runs the tests of a program on the offscreen platform, with QStandardPaths in test mode so
// that no test touches the user's files, and a guard that fails a test which leaves the
// process-wide state changed. Each level's main (tests/support/<level>/TestMain.cpp) first sets
// up what its level adds.
int runTests(int argc, char **argv, const ApplicationMaker &makeApplication);

} // namespace orvixtest
