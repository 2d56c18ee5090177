#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <deque>

// Pushed status lines waiting to be handed to the view tree, in the order they came. A line
// with a value for a status key or a group address (an "S" or "G" line of at least four
// fields) takes the place of one for the same key that still waits: only the newest value of
// a key is handed on, where its newest line came, so the lines of each key keep their order
// and a flood of lines for the same keys waits in as many lines as there are keys. Every other
// line (alerts among them) waits its turn.
class StatusQueue
{
public:
    // The lines of text (ended by CR, LF or CR LF; empty lines are left out).
    void append(QStringView text);
    bool isEmpty() const { return m_waiting == 0; }
    qsizetype size() const { return m_waiting; }
    // At most maxLines waiting lines from the front, each ended by a line feed.
    QString take(qsizetype maxLines);

private:
    struct Line
    {
        QString text; // empty: replaced by a newer line of its key
        QString key;  // the kind and key of an "S" or "G" line; empty for other lines
    };

    std::deque<Line> m_lines;
    quint64 m_firstNumber = 0; // the number of m_lines.front(), counted from the first line
    QHash<QString, quint64> m_newestOfKey;
    qsizetype m_waiting = 0;
};
