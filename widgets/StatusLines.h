#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <utility>

// One line of pushed status text: kind ("S" a value for a status key, "G" a value for a
// group address, "A" an alert ...), key, type and value, separated by single spaces.
struct StatusLine
{
    StatusLine() = default;
    StatusLine(QString kind, QString key, QString type, QString value)
        : kind(std::move(kind))
        , key(std::move(key))
        , type(std::move(type))
        , value(std::move(value))
        , keyHash(qHash(this->key))
    {}

    // Whether it is an "S" line, a "G" line.
    bool isStatus() const { return kind.size() == 1 && kind.front() == QLatin1Char('S'); }
    bool isGroup() const { return kind.size() == 1 && kind.front() == QLatin1Char('G'); }

    QString kind;
    QString key;
    QString type;
    QString value;
    // qHash(key), worked out once for the key filters of every page (KeyedReceivers).
    size_t keyHash = qHash(QString());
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
