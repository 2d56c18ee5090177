#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class QObject;

// The program's log: one line per call, appended to "log.txt" in UTF-8.
// Log() may be called from any thread. The line is written under a mutex by the
// calling thread itself, so lines never interleave and the caller returns once
// its line is in the file, without ever waiting on the main thread (a worker
// that blocked on the main thread could deadlock against a main thread that is
// joining it at shutdown).

// Opens the file for appending (creating it, with a UTF-8 byte-order mark, when
// it is new or empty). Something other than a file in its place (a pipe, a folder) is kept
// aside first, as KeepAside keeps a stored file that cannot be read, and the new log says so.
// Returns false when it cannot be opened; the log stays closed.
bool OpenLogFile(const QString &path);
void CloseLogFile();
bool IsLogOpen();
// Writes "date time - text" when the log is open; drops the line otherwise.
void Log(const QString &text);
// The line as it goes into the file, without its line feed.
QString FormatLogLine(const QDateTime &when, const QString &text);

// An optional second sink that receives the bare text of every logged line, on
// the main thread (queued), for as long as context lives. An empty function clears it.
void SetLogSink(QObject *context, std::function<void(const QString &)> sink);
