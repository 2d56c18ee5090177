/*
 * Writes broken library files beside the test program and checks that asking for each as a module
 * gives nullptr and a logged reason. The log lines come in through a sink that fills a list. Scope
 * guards remove the sink, the log file and each library again, even when an ASSERT leaves the test
 * early.
 */
#include "core/ProgramModules.h"
#include "core/OrvixLog.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// A module file that is not one (empty, text, cut short, a library without a root object)
// is not loaded: the caller gets nullptr and the log says which module and why.
TEST(ProgramModules, ABrokenModuleFileIsNotLoadedAndItsReasonIsLogged)
{
    QFile real(programFolders().last() + QStringLiteral("/liborvix_tls.so"));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly)) << real.fileName().toStdString();
    // A genuine module, read only to be cut to a sixteenth of its length for one of the cases.
    const QByteArray library = real.readAll();
    QFile plain(QLibraryInfo::path(QLibraryInfo::LibrariesPath) +
                QStringLiteral("/libQt6Core.so.6"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("not a library\n")},
        {"a module cut short in its code", library.left(library.size() / 16)},
        {"a library that is no module", plain.readAll()},
    };
    orvixtest::ScratchFolder folder;
    ASSERT_TRUE(OpenLogFile(folder.file(QStringLiteral("log.txt"))));
    QObject context;
    QStringList logged;
    SetLogSink(&context, [&logged](const QString &line) { logged.append(line); });
    // Declared after logged and context, so it runs before they are destroyed and the sink is gone
    // before the list it writes to.
    const auto unsink = qScopeGuard([] {
        SetLogSink(nullptr, {});
        CloseLogFile();
    });
    int n = 0;
    for (const auto &c : cases) {
        // The answer for a name is remembered, so each case needs a new name to be tried at all.
        const QString name = QStringLiteral("orvix_broken%1").arg(++n);
        QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/lib") + name +
                   QStringLiteral(".so"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const auto removed = qScopeGuard([&file] { file.remove(); });
        EXPECT_TRUE(programModuleExists(name)) << c.what;
        EXPECT_EQ(programModule(name), nullptr) << c.what;
        EXPECT_EQ(programModule(name), nullptr) << c.what; // tried once, answered again
        EXPECT_FALSE(programModuleLoaded(name)) << c.what;
        // The wait allows for a line that reaches the sink after the call has returned. The total
        // must be n, one line per case, although each module was asked for twice.
        ASSERT_TRUE(orvixtest::waitUntil([&] { return logged.size() == n; })) << c.what;
        EXPECT_TRUE(logged.last().startsWith(QStringLiteral("The module ") + name +
                                             QStringLiteral(" could not be loaded: ")))
            << c.what << ": " << logged.last().toStdString();
        // The file does exist here, so "not found" would hide the real reason.
        EXPECT_FALSE(logged.last().endsWith(QStringLiteral("not found"))) << c.what;
    }
}

} // namespace
