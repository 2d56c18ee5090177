#include "core/OrvixLog.h"

#include "core/CompressedFile.h"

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
        QMutexLocker lock(&log.mutex);
        context = log.sinkContext;
        sink = log.sink;
    }
    if (!context || !sink)
        return;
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
    QMutexLocker lock(&log.mutex);
    log.file.close();
    // Opening a pipe for writing waits for a reader: the start would hang.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return false;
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
