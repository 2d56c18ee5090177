#pragma once

#include <QByteArray>
#include <QList>

// Splits the byte stream of a persistent gateway connection into blocks.
// Every reply and status block ends with the marker "§ENDRESULT§" (maybe
// followed by one more "§"); "NEXTCOMMAND" right after a marker says that the
// gateway takes the next command. Framing works on bytes, so a marker or a
// "§" split across reads is still found; bytes are only decoded per block.
class GatewayFramer
{
public:
    struct Event
    {
        enum Kind { Block, Ready };
        Kind kind = Block;
        QByteArray block; // the bytes before the marker (Block only)
    };

    // Adds what arrived and returns the blocks and ready signals now complete.
    QList<Event> feed(const QByteArray &bytes);
    // Bytes held for an incomplete block.
    qsizetype pendingSize() const { return m_buffer.size(); }

private:
    enum class Tail { None, SectionOrReady, Ready };
    // Looks at the bytes right after a marker; false when more bytes are needed.
    bool settleTail(QList<Event> &events);

    QByteArray m_buffer;
    Tail m_tail = Tail::None;
};
