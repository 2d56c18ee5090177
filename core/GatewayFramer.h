#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <limits>

// Splits the byte stream of a persistent gateway connection into blocks.
// Every reply and status block ends with the marker "§ENDRESULT§" (maybe
// followed by one more "§"); "NEXTCOMMAND" right after a marker says that the
// gateway takes the next command. Framing works on bytes, so a marker or a
// "§" split across reads is still found; bytes are only decoded per block.
// Each byte is searched once, so a block that never ends costs time in
// proportion to its size; beyond maxBlockBytes it is refused.
class GatewayFramer
{
public:
    struct Event
    {
        enum Kind { Block, Ready };
        Kind kind = Block;
        QByteArray block; // the bytes before the marker (Block only)
    };

    explicit GatewayFramer(qsizetype maxBlockBytes = std::numeric_limits<qsizetype>::max());

    // Adds what arrived and returns the blocks and ready signals now complete.
    // Once overflowed, nothing more is taken.
    QList<Event> feed(const QByteArray &bytes);
    // Bytes held for an incomplete block.
    qsizetype pendingSize() const { return m_buffer.size() - m_start; }
    // A block grew past maxBlockBytes without its end marker: the stream cannot be
    // framed any further and the connection has to go.
    bool overflowed() const { return m_overflowed; }
    qsizetype maxBlockBytes() const { return m_maxBlockBytes; }

private:
    enum class Tail { None, SectionOrReady, Ready };
    // Looks at the bytes right after a marker; false when more bytes are needed.
    bool settleTail(QList<Event> &events);
    QByteArrayView pending() const { return QByteArrayView(m_buffer).sliced(m_start); }
    void consume(qsizetype count);

    QByteArray m_buffer;
    qsizetype m_start = 0;    // the bytes before it are taken
    qsizetype m_searched = 0; // from m_start up to here the marker cannot begin
    qsizetype m_maxBlockBytes;
    bool m_overflowed = false;
    Tail m_tail = Tail::None;
};
