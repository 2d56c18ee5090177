#include "core/GatewayFramer.h"

namespace {

const QByteArray marker = QByteArrayLiteral("\xC2\xA7"
                                            "ENDRESULT\xC2\xA7");
const QByteArray section = QByteArrayLiteral("\xC2\xA7");
const QByteArray ready = QByteArrayLiteral("NEXTCOMMAND");

// The buffer is too short to tell whether it begins with the word.
bool couldStillBecome(const QByteArray &buffer, const QByteArray &word)
{
    return buffer.size() < word.size() && word.startsWith(buffer);
}

} // namespace

QList<GatewayFramer::Event> GatewayFramer::feed(const QByteArray &bytes)
{
    QList<Event> events;
    m_buffer += bytes;
    for (;;) {
        if (m_tail != Tail::None && !settleTail(events))
            return events;
        const qsizetype at = m_buffer.indexOf(marker);
        if (at < 0)
            return events;
        events.append(Event{Event::Block, m_buffer.left(at)});
        m_buffer.remove(0, at + marker.size());
        m_tail = Tail::SectionOrReady;
    }
}

bool GatewayFramer::settleTail(QList<Event> &events)
{
    if (m_buffer.isEmpty())
        return false;
    if (m_tail == Tail::SectionOrReady) {
        if (m_buffer.startsWith(section)) {
            m_buffer.remove(0, section.size());
            m_tail = Tail::Ready;
            return settleTail(events);
        }
        if (couldStillBecome(m_buffer, section))
            return false;
    }
    if (m_buffer.startsWith(ready)) {
        m_buffer.remove(0, ready.size());
        events.append(Event{Event::Ready, {}});
        m_tail = Tail::None;
        return true;
    }
    if (couldStillBecome(m_buffer, ready))
        return false;
    m_tail = Tail::None;
    return true;
}
