/*
 * Appends dated lines to one log file and hands the bare text to an optional sink. The file and
 * the sink share one state behind a single mutex, which each function that touches them takes for
 * itself. Log() writes and flushes under that mutex and passes the text on only after releasing
 * it. While no file is open a line is dropped, and the sink does not get it either.
 */
#include "core/OrvixLog.h"

#include "core/CompressedFile.h"
#include "core/PathExchange.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QPointer>
#include <QThread>

namespace {

struct LogState
{
    QMutex mutex;
    QFile file;
    QPointer<QObject> sinkContext;
    std::function<void(const QString &)> sink;
};

LogState &state()
{
    static LogState log;
    return log;
}

void passToSink(const QString &text)
{
    LogState &log = state();
    QPointer<QObject> context;
    std::function<void(const QString &)> sink;
    {
        // The sink is copied out and called without the mutex: QMutex is not recursive, so a sink
        // that came back into IsLogOpen() or SetLogSink() would deadlock.
        QMutexLocker lock(&log.mutex);
        context = log.sinkContext;
        sink = log.sink;
    }
    if (!context || !sink)
        return;
    // On the context's own thread the sink runs before Log() returns. From another thread the call
    // is queued, and Qt discards it if the context is destroyed first.
    if (QThread::currentThread() == context->thread())
        sink(text);
    else
        QMetaObject::invokeMethod(
            context, [sink, text] { sink(text); }, Qt::QueuedConnection);
}

} // namespace

bool OpenLogFile(const QString &path)
{
    LogState &log = state();
    bool keptAside = false;
    {
        QMutexLocker lock(&log.mutex);
        // A QFile must be closed before it gets another name, so opening again ends the earlier
        // log even if the new one then fails.
        log.file.close();
        // Something other than a file in its place (a pipe would hold the start until a
        // reader came) moves aside like any stored file that cannot be read.
        const QFileInfo info(path);
        if (info.exists() && !info.isFile()) {
            if (!KeepAside(path))
                return false;
            keptAside = true;
        }
        log.file.setFileName(path);
        // A log left readable by others by an earlier run is made private too.
        if (!log.file.open(QIODevice::WriteOnly | QIODevice::Append, privateFileMode) ||
            !log.file.setPermissions(privateFileMode)) {
            log.file.close();
            return false;
        }
        if (log.file.size() == 0) {
            log.file.write("\xEF\xBB\xBF");
            log.file.flush();
        }
    }
    // Log() takes the same mutex, so this has to wait until the block above has released it.
    if (keptAside)
        Log(QStringLiteral("The log %1 was no plain file; it was kept as %1.broken").arg(path));
    return true;
}

void CloseLogFile()
{
    LogState &log = state();
    QMutexLocker lock(&log.mutex);
    log.file.close();
}

bool IsLogOpen()
{
    LogState &log = state();
    QMutexLocker lock(&log.mutex);
    return log.file.isOpen();
}

QString FormatLogLine(const QDateTime &when, const QString &text)
{
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), QLocale::LongFormat) + QStringLiteral(" - ") + text;
}

void Log(const QString &text)
{
    LogState &log = state();
    {
        QMutexLocker lock(&log.mutex);
        if (!log.file.isOpen())
            return;
        log.file.write(
            (FormatLogLine(QDateTime::currentDateTime(), text) + QLatin1Char('\n')).toUtf8());
        log.file.flush();
    }
    passToSink(text);
}

void SetLogSink(QObject *context, std::function<void(const QString &)> sink)
{
    LogState &log = state();
    QMutexLocker lock(&log.mutex);
    log.sinkContext = context;
    log.sink = std::move(sink);
}
