/*
 * Cuts a byte stream into blocks at their end markers, whatever way the reads split it. feed
 * appends to one buffer and moves two offsets through it, m_start for what is taken and m_searched
 * for what needs no second search. After each marker m_tail remembers what may still follow, and
 * settleTail has to resolve that before the next block is searched for.
 */
#include "core/GatewayFramer.h"

namespace {

// Written in two pieces because "E" is a hex digit and would be read as part of the \xA7 escape.
const QByteArray marker = QByteArrayLiteral("\xC2\xA7"
                                            "ENDRESULT\xC2\xA7");
const QByteArray section = QByteArrayLiteral("\xC2\xA7");
const QByteArray ready = QByteArrayLiteral("NEXTCOMMAND");

// The bytes are too few to tell whether they begin with the word.
bool couldStillBecome(QByteArrayView bytes, const QByteArray &word)
{
    return bytes.size() < word.size() && word.startsWith(bytes);
}

} // namespace

GatewayFramer::GatewayFramer(qsizetype maxBlockBytes)
    : m_maxBlockBytes(maxBlockBytes)
{}

QList<GatewayFramer::Event> GatewayFramer::feed(const QByteArray &bytes)
{
    QList<Event> events;
    if (m_overflowed)
        return events;
    m_buffer += bytes;
    for (;;) {
        if (m_tail != Tail::None && !settleTail(events))
            break;
        // Only bytes not searched before: a marker may still begin in the last few of them.
        const qsizetype at = m_buffer.indexOf(marker, qMax(m_start, m_searched));
        if (at < 0) {
            // The marker has 13 bytes, so the last 12 may be its beginning. With 100 bytes
            // buffered and nothing taken, the next search starts at 88.
            m_searched = qMax(m_start, m_buffer.size() - marker.size() + 1);
            m_overflowed = pendingSize() > m_maxBlockBytes;
            break;
        }
        events.append(Event{Event::Block, m_buffer.sliced(m_start, at - m_start)});
        consume(at + marker.size() - m_start);
        m_tail = Tail::SectionOrReady;
    }
    // What was taken goes once per read, not once per block.
    m_buffer.remove(0, m_start);
    // consume keeps m_searched at or beyond m_start, so this never turns negative.
    m_searched -= m_start;
    m_start = 0;
    return events;
}

void GatewayFramer::consume(qsizetype count)
{
    m_start += count;
    m_searched = qMax(m_searched, m_start);
}

bool GatewayFramer::settleTail(QList<Event> &events)
{
    const QByteArrayView rest = pending();
    if (rest.isEmpty())
        return false;
    if (m_tail == Tail::SectionOrReady) {
        if (rest.startsWith(section)) {
            consume(section.size());
            m_tail = Tail::Ready;
            // Calls itself at most once, since the state is now Ready and the section branch is
            // closed.
            return settleTail(events);
        }
        if (couldStillBecome(rest, section))
            return false;
    }
    if (rest.startsWith(ready)) {
        consume(ready.size());
        events.append(Event{Event::Ready, {}});
        m_tail = Tail::None;
        return true;
    }
    if (couldStillBecome(rest, ready))
        return false;
    // The bytes are neither word, so they stay in the buffer as the start of the next block.
    m_tail = Tail::None;
    return true;
}
