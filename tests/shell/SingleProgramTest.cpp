// One program per data folder, started for real twice: a second start brings the running
// window to the front and ends, or says that orvix is already running, and writes nothing;
// a lock dies with its program, so a crash stops no later start.
#include "ProgramRun.h"
#include "support/ProfileFiles.h"
#include "support/ProgramState.h"
#include "support/StoredFiles.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using namespace orvixtest;

namespace {

// The limit in milliseconds for the waits on a program in these tests. waitForFinished returns as
// soon as the program ends, so a long limit costs time only when a test fails.
constexpr int startMs = 30000;

// Every file of the data folder (but the running program's own log) with its bytes.
QMap<QString, QByteArray> dataFiles(const QString &data)
{
    QMap<QString, QByteArray> files;
    for (const QString &name :
         QDir(data).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The running program may add to its log between two snapshots, so the log would make them
        // differ for no reason. A subfolder is taken in by its name, so one that appears later
        // shows up as a difference too.
        if (name != QLatin1String("log.txt"))
            files.insert(name, fileBytes(data + name));
    }
    return files;
}

bool logSays(const QString &data, const QByteArray &line)
{
    // Reads the log anew at each call, so a test can poll it while the program is still writing.
    return fileBytes(data + QStringLiteral("log.txt")).contains(line);
}

void endBySignal(QProcess &program)
{
    // A program that simply dies of the signal is reported as CrashExit. The two checks below
    // therefore hold only if it takes SIGTERM and leaves through its own exit with code 0.
    kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(startMs));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(SingleProgramTest, ASecondStartBringsTheRunningWindowForwardAndEnds)
{
    const ProgramStateScope state;
    ScratchFolder home;
    const QString data = programData(home);
    QProcess first;
    ASSERT_TRUE(startProgram(first, home, {QStringLiteral("--size=500x600")}));
    // A first start writes its settings once it stands.
    ASSERT_TRUE(
        waitUntil([&] { return QFile::exists(data + QStringLiteral("settings.ocf")); }, startMs));
    // Taken only once settings.ocf exists; otherwise the first program's own first save would
    // count as a change made by the second start.
    const QMap<QString, QByteArray> before = dataFiles(data);

    QProcess second;
    ASSERT_TRUE(startProgram(second, home, {QStringLiteral("--size=700x500")}));
    ASSERT_TRUE(second.waitForFinished(startMs)) << "the second start ends";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(waitUntil(
        [&] { return logSays(data, "Another start of orvix brought this window to the front"); },
        startMs));
    EXPECT_EQ(dataFiles(data), before) << "the second start wrote nothing";

    // The two starts ask for different sizes, so the stored size tells whose window was saved:
    // 500x600 is the first program's, 700x500 would be the second's.
    endBySignal(first);
    const std::optional<StoredSettings> stored =
        readStoredSettings(data + QStringLiteral("settings.ocf"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->windowWidth(), 500) << "the running program's window";
    EXPECT_EQ(stored->windowHeight(), 600);
}

TEST(SingleProgramTest, ALockDiesWithItsProgram)
{
    const ProgramStateScope state;
    ScratchFolder home;
    const QString data = programData(home);
    QProcess crashed;
    ASSERT_TRUE(startProgram(crashed, home));
    ASSERT_TRUE(
        waitUntil([&] { return QFile::exists(data + QStringLiteral("log.txt")); }, startMs));
    // SIGKILL cannot be caught, so the program gets no chance to clean up; its lock can only go
    // with the process.
    kill(pid_t(crashed.processId()), SIGKILL);
    ASSERT_TRUE(crashed.waitForFinished(startMs));
    // Measured after the process has ended, when it can write no more: growth beyond this size
    // comes from the next start.
    const qint64 logged = fileBytes(data + QStringLiteral("log.txt")).size();

    QProcess next;
    ASSERT_TRUE(startProgram(next, home, {QStringLiteral("--size=700x500")}));
    ASSERT_TRUE(waitUntil(
        [&] { return fileBytes(data + QStringLiteral("log.txt")).size() > logged; }, startMs))
        << "the next start runs";
    endBySignal(next);
    const std::optional<StoredSettings> stored =
        readStoredSettings(data + QStringLiteral("settings.ocf"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->windowWidth(), 700);
}

// A running program that does not answer (here: the test holds the lock and never listens).
TEST(SingleProgramTest, AStartThatCannotReachTheRunningProgramSaysSoAndWritesNothing)
{
    const ProgramStateScope state;
    ScratchFolder home;
    const QString data = programData(home);
    ASSERT_TRUE(QDir().mkpath(data));
    // The lock belongs to this open file and is held until close(lock) at the end. O_CLOEXEC keeps
    // the descriptor out of the program started below.
    const int lock = open(QFile::encodeName(data + QStringLiteral("orvix.lock")).constData(),
                          O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    // Taken after the lock file was made, so that file is in both snapshots.
    const QMap<QString, QByteArray> before = dataFiles(data);

    QProcess program;
    ASSERT_TRUE(startProgram(program, home));
    QByteArray said;
    EXPECT_TRUE(waitUntil(
        [&] {
            // Output arrives in pieces, so it is gathered before the search: the sentence may be
            // split over two reads. A program that ended stops the wait as well, which is why its
            // state is checked afterwards.
            said += program.readAllStandardError();
            return said.contains("orvix is already running.") ||
                   program.state() == QProcess::NotRunning;
        },
        startMs));
    EXPECT_EQ(program.state(), QProcess::Running) << "the message waits for the user";
    endBySignal(program);
    EXPECT_EQ(dataFiles(data), before);
    close(lock);
}

} // namespace
