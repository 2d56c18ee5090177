#include "pages/StatusQueue.h"

#include "widgets/StatusLines.h"

namespace {

// "S <key>" or "G <key>" for a line the pages take as a value (four fields or more), else
// empty. A line with a quoted field keeps its turn: its fields are not split here.
QString keyOf(QStringView line)
{
    if (line.size() < 2 || (line.front() != QLatin1Char('S') && line.front() != QLatin1Char('G')) ||
        line.at(1) != QLatin1Char(' ') || line.contains(QLatin1Char('"')))
        return {};
    const qsizetype keyEnd = line.indexOf(QLatin1Char(' '), 2);
    if (keyEnd < 0)
        return {};
    const qsizetype typeEnd = line.indexOf(QLatin1Char(' '), keyEnd + 1);
    if (typeEnd < 0)
        return {};
    return line.first(keyEnd).toString();
}

} // namespace

void StatusQueue::append(QStringView text)
{
    ForEachStatusLine(text, [this](QStringView line) {
        if (line.isEmpty())
            return;
        QString key = keyOf(line);
        if (!key.isEmpty()) {
            const quint64 number = m_firstNumber + m_lines.size();
            const auto older = m_newestOfKey.find(key);
            if (older != m_newestOfKey.end()) {
                m_lines[std::size_t(*older - m_firstNumber)].text.clear();
                --m_waiting;
                *older = number;
            } else {
                m_newestOfKey.insert(key, number);
            }
        }
        m_lines.push_back({line.toString(), std::move(key)});
        ++m_waiting;
    });
}

QString StatusQueue::take(qsizetype maxLines)
{
    QString text;
    for (qsizetype taken = 0; taken < maxLines && !m_lines.empty();) {
        Line line = std::move(m_lines.front());
        m_lines.pop_front();
        ++m_firstNumber;
        if (line.text.isEmpty())
            continue;
        if (!line.key.isEmpty())
            m_newestOfKey.remove(line.key);
        text += line.text;
        text += QLatin1Char('\n');
        --m_waiting;
        ++taken;
    }
    return text;
}
