#pragma once

#include <QList>
#include <QString>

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
