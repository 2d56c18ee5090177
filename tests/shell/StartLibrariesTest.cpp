// The start screen maps none of the large libraries that only some rows need: they come with
// their modules on first use (a chart, a TLS connection, a web row, a camera or sound).
#include "ProgramRun.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

TEST(StartLibrariesTest, TheStartScreenLoadsNoLibraryOfAModule)
{
    ScratchFolder home;
    QProcess program;
    ASSERT_TRUE(startProgram(program, home));
    // The log opens once the main window stands.
    const QString log = programData(home) + QStringLiteral("log.txt");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(log); }, 30000));
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(30000));
    for (const char *library :
         {"/libssl.so", "/libcrypto.so", "/libQt6Charts.so", "/libQt6WebEngineCore.so",
          "/libavformat.so", "/libQt6Multimedia.so", "liborvix_charts.so", "liborvix_tls.so",
          "liborvix_web.so", "liborvix_media.so"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    EXPECT_TRUE(mapped.contains("/libQt6Widgets.so")) << "the maps were read";
}

} // namespace
