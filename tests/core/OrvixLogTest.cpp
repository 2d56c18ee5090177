/*
 * Exercises the log file and the optional second receiver of its lines. Lines are written only
 * between opening and closing, and a line is in the file by the time Log returns, whichever thread
 * called it. The second receiver works differently: it gets the bare text through the event loop
 * of its context's thread, so tests must run that loop before they look. The log and its sink are
 * process-wide, and the fixture resets both after each test.
 */
#include "core/OrvixLog.h"

#include "support/TestFolders.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

class OrvixLogTest : public ::testing::Test
{
protected:
    // Runs even after a failed assertion. The sink goes first, since it may refer to local
    // variables of the test that has just ended.
    void TearDown() override
    {
        SetLogSink(nullptr, {});
        CloseLogFile();
    }

    // Reads through a handle of its own, so it also works while the log is open; a file that can't
    // be opened reads as empty.
    QByteArray contents() const
    {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    orvixtest::ScratchFolder folder;
    // Initialized from folder, so it must stay declared after it.
    QString logPath = folder.file(QStringLiteral("log.txt"));
};

TEST_F(OrvixLogTest, WritesLinesOnlyWhileOpenAndAppendsAfterReopening)
{
    Log(QStringLiteral("before open"));
    ASSERT_TRUE(OpenLogFile(logPath));
    Log(QStringLiteral("first"));
    CloseLogFile();
    Log(QStringLiteral("after close"));
    ASSERT_TRUE(OpenLogFile(logPath));
    Log(QStringLiteral("second \u00e9"));
    CloseLogFile();

    const QByteArray bytes = contents();
    // The file starts with the three-byte UTF-8 mark, which mid(3) skips below. Reopening must
    // append without a second mark, hence the count of 1 at the end.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3); // two lines, each ending with a line feed
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" - first")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" - second \u00e9")));
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_EQ(bytes.count("\xEF\xBB\xBF"), 1);
}

// The parent folder doesn't exist and isn't created. Logging afterwards must simply drop the line.
TEST_F(OrvixLogTest, OpenFailureLeavesTheLogClosed)
{
    EXPECT_FALSE(OpenLogFile(folder.file(QStringLiteral("missing/log.txt"))));
    EXPECT_FALSE(IsLogOpen());
    Log(QStringLiteral("dropped"));
}

// A pipe in its place would hold the start until a reader came: it is kept aside (an earlier
// one kept moves on), and the new log says where.
TEST_F(OrvixLogTest, APipeInItsPlaceIsKeptAsideAndANewLogOpens)
{
    const QString aside = logPath + QStringLiteral(".broken");
    // Takes the first name for kept files, so the pipe can have it only if this file moves on to
    // ".broken.2".
    ASSERT_TRUE(QFile(aside).open(QIODevice::WriteOnly));
    ASSERT_EQ(::mkfifo(QFile::encodeName(logPath).constData(), 0600), 0);
    ASSERT_TRUE(OpenLogFile(logPath));
    Log(QStringLiteral("after"));
    CloseLogFile();

    // lstat looks at the entry without opening it; opening a pipe for reading would block until a
    // writer came.
    struct stat kept = {};
    ASSERT_EQ(::lstat(QFile::encodeName(aside).constData(), &kept), 0);
    EXPECT_TRUE(S_ISFIFO(kept.st_mode));
    EXPECT_TRUE(QFileInfo(aside + QStringLiteral(".2")).isFile());
    ASSERT_TRUE(QFileInfo(logPath).isFile());
    const QStringList lines = QString::fromUtf8(contents().mid(3)).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(
        QStringLiteral(" - The log %1 was no plain file; it was kept as %1.broken").arg(logPath)));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" - after")));
}

// The date follows the locale's short format, while the time is expected as 05:06:07, with leading
// zeros.
TEST_F(OrvixLogTest, LineStartsWithDateAndTimeOfTheLocale)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString line = FormatLogLine(when, QStringLiteral("text"));
    EXPECT_TRUE(line.startsWith(QLocale().toString(when.date(), QLocale::ShortFormat)));
    EXPECT_TRUE(line.contains(QStringLiteral("05:06:07"))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(" - text")));
}

// The main thread waits for the workers without running its event loop: a log
// that needed the main thread would hang here.
TEST_F(OrvixLogTest, ThreadsLogWholeLinesAndReturnOnceWritten)
{
    ASSERT_TRUE(OpenLogFile(logPath));
    constexpr int threadCount = 8;
    constexpr int linesPerThread = 200;
    // Makes the lines long, so that a line torn or mixed with another thread's shows by its
    // missing end.
    const QString padding(300, QLatin1Char('x'));
    std::vector<std::thread> workers;
    std::atomic<int> linesMissingOnReturn = 0;
    for (int t = 0; t < threadCount; ++t) {
        workers.emplace_back([&, t] {
            for (int n = 0; n < linesPerThread; ++n) {
                const QString text = QStringLiteral("t%1-n%2-").arg(t).arg(n) + padding;
                Log(text);
                // Looks for the thread's last line right after Log returned. Checking just that
                // one avoids reading the growing file 1600 times.
                if (n == linesPerThread - 1 && !contents().contains(text.toUtf8()))
                    ++linesMissingOnReturn;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    CloseLogFile();

    EXPECT_EQ(linesMissingOnReturn, 0);
    QStringList lines = QString::fromUtf8(contents().mid(3)).split(QLatin1Char('\n'));
    ASSERT_TRUE(lines.takeLast().isEmpty());
    ASSERT_EQ(lines.size(), threadCount * linesPerThread);
    QSet<QString> texts;
    for (const QString &line : lines) {
        const qsizetype dash = line.indexOf(QStringLiteral(" - "));
        ASSERT_GT(dash, 0) << line.toStdString();
        const QString text = line.mid(dash + 3);
        ASSERT_TRUE(text.endsWith(padding)) << line.toStdString();
        texts.insert(text);
    }
    // All texts differ, so 8 * 200 = 1600 distinct ones mean that no line was lost or written
    // twice.
    EXPECT_EQ(texts.size(), threadCount * linesPerThread);
}

TEST_F(OrvixLogTest, SecondSinkGetsTheBareTextOnTheMainThreadWhileItsContextLives)
{
    ASSERT_TRUE(OpenLogFile(logPath));
    auto *context = new QObject;
    QStringList received;
    bool allOnMainThread = true;
    SetLogSink(context, [&](const QString &text) {
        received.append(text);
        allOnMainThread = allOnMainThread && QThread::currentThread() == context->thread();
    });

    Log(QStringLiteral("main"));
    std::thread([] { Log(QStringLiteral("worker")); }).join();
    // The worker's line reaches the sink only when this thread runs its event loop.
    ASSERT_TRUE(orvixtest::waitUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, QStringList({QStringLiteral("main"), QStringLiteral("worker")}));
    EXPECT_TRUE(allOnMainThread);

    // The join ensures that the line is already queued when the context is deleted; the queued
    // delivery must then be dropped, leaving two lines.
    std::thread([] { Log(QStringLiteral("late")); }).join();
    delete context;
    orvixtest::runPendingEvents(); // the joined worker's line waits there
    EXPECT_EQ(received.size(), 2);
}

} // namespace
