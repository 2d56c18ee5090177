// SIGTERM and SIGINT: the handler hands them to the main loop, and the program ends on them as
// Quit ends it, with its settings, window place and value cache saved.
#include "shell/TerminationSignals.h"
#include "ProgramRun.h"
#include "gateway/SettingsFile.h"
#include "support/ProgramState.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

bool hasDefaultHandling(int signal)
{
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler == SIG_DFL;
}

TEST(TerminationSignalsTest, EachSignalReachesTheMainLoopOnce)
{
    QList<int> received;
    {
        const TerminationSignals handler([&received](int signal) { received.append(signal); });
        raise(SIGTERM);
        raise(SIGINT);
        EXPECT_TRUE(waitUntil([&] { return received.size() == 2; }));
        EXPECT_EQ(received, (QList<int>{SIGTERM, SIGINT}));
    }
    EXPECT_TRUE(hasDefaultHandling(SIGTERM));
    EXPECT_TRUE(hasDefaultHandling(SIGINT));
}

TEST(TerminationSignalsTest, TheProgramSavesWhatQuitSavesOnEachSignal)
{
    // Reading the stored settings takes their language for the whole process.
    const ProgramStateScope program;
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ScratchFolder home;
        const QString data = programData(home);
        QProcess program;
        ASSERT_TRUE(startProgram(program, home, {QStringLiteral("--size=500x600")}));
        // The log opens once the main window stands.
        ASSERT_TRUE(
            waitUntil([&] { return QFile::exists(data + QStringLiteral("log.txt")); }, 30000));
        kill(pid_t(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(QFile::exists(data + QStringLiteral("status.olf")));
        KanzoSettingsValues stored;
        loadSettingsFile(data + QStringLiteral("settings.ocf"), stored);
        EXPECT_EQ(stored.WinWidth, 500);
        EXPECT_EQ(stored.WinHeight, 600);
    }
}

} // namespace
