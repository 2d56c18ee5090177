#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

// One line of pushed status text: kind ("S" a value for a status key, "G" a value for a
// group address, "A" an alert ...), key, type and value, separated by single spaces.
struct StatusLine
{
    QString kind;
    QString key;
    QString type;
    QString value;
};

// The lines of status text that have at least four fields; fields after the fourth are
// ignored.
QList<StatusLine> parseStatusLines(const QString &text);

// Calls f with every line of text, lines ended by CR, LF or CR LF; a final line without
// an end counts too.
void ForEachStatusLine(QStringView text, const std::function<void(QStringView line)> &f);

// parseStatusLines of the last text is kept, so that every page below the layout that gets
// the same text shares one split (a shared copy: a caller may go on using it while another
// text arrives). Main thread only.
QList<StatusLine> sharedStatusLines(const QString &text);
