#pragma once

#include <QList>
#include <QtGlobal>

// Finds entries of a list by key in constant time: an open-addressing table (linear probing)
// of the hash and position of one entry per key. The owner keeps the list and says which
// entries have the same key; the table holds only positions, so it stays valid as long as
// the entries keep their places. For lists read from large files at start: a few bytes per
// entry, and a slot can be fetched ahead of its use.
class PositionTable
{
public:
    // Empties the table, with room for that many keys before it grows.
    void reset(qsizetype keys);
    // The position entered under hash for which sameKey(position) holds, or -1.
    template <typename SameKey> qsizetype find(quint32 hash, SameKey sameKey) const
    {
        if (m_slots.isEmpty())
            return -1;
        const qsizetype mask = m_slots.size() - 1;
        for (qsizetype at = hash & mask;; at = (at + 1) & mask) {
            const Slot &slot = m_slots.at(at);
            if (slot.position == 0)
                return -1;
            if (slot.hash == hash && sameKey(slot.position - 1))
                return slot.position - 1;
        }
    }
    // Enters position under hash. Where a position of the same key is entered already, the
    // first stays, or the new one takes its place when replace is set.
    template <typename SameKey>
    void enter(quint32 hash, qsizetype position, SameKey sameKey, bool replace)
    {
        if (2 * (m_keys + 1) > m_slots.size())
            grow();
        const qsizetype mask = m_slots.size() - 1;
        Slot *slots = m_slots.data();
        for (qsizetype at = hash & mask;; at = (at + 1) & mask) {
            Slot &slot = slots[at];
            if (slot.position == 0) {
                slot = {hash, qint32(position + 1)};
                ++m_keys;
                return;
            }
            if (slot.hash == hash && sameKey(slot.position - 1)) {
                if (replace)
                    slot.position = qint32(position + 1);
                return;
            }
        }
    }
    // Brings the slot of that hash into the processor's cache ahead of a find or enter.
    void prefetch(quint32 hash) const
    {
        if (!m_slots.isEmpty())
            __builtin_prefetch(m_slots.constData() + (hash & (m_slots.size() - 1)));
    }

    // A well spread 32-bit hash of a 64-bit one, whose low bits may repeat for keys alike.
    static quint32 mixed(quint64 hash)
    {
        hash ^= hash >> 33;
        hash *= 0xff51afd7ed558ccdULL;
        hash ^= hash >> 33;
        hash *= 0xc4ceb9fe1a85ec53ULL;
        return quint32(hash ^ (hash >> 33));
    }

private:
    struct Slot
    {
        quint32 hash = 0;
        qint32 position = 0; // counted from 1; 0 is a free slot
    };
    friend class QTypeInfo<Slot>;
    // Doubles the table; the slots' hashes place them again, the list is not read.
    void grow();

    QList<Slot> m_slots; // a power of two, at least twice the keys
    qsizetype m_keys = 0;
};
Q_DECLARE_TYPEINFO(PositionTable::Slot, Q_PRIMITIVE_TYPE);
