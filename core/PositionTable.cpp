/*
 * Sizes and rebuilds the slot array, keeping its length a power of two so that masking a hash
 * gives its first slot.
 */
#include "core/PositionTable.h"

#include <utility>

void PositionTable::reset(qsizetype keys)
{
    // Keeps at least half the slots free: 10 keys get 32.
    qsizetype size = 16;
    while (size < 2 * keys)
        size *= 2;
    m_slots = QList<Slot>(size);
    m_keys = 0;
}

void PositionTable::grow()
{
    const QList<Slot> old =
        std::exchange(m_slots, QList<Slot>(qMax<qsizetype>(16, 2 * m_slots.size())));
    const qsizetype mask = m_slots.size() - 1;
    Slot *slots = m_slots.data();
    for (const Slot &slot : old) {
        if (slot.position == 0)
            continue;
        qsizetype at = slot.hash & mask;
        while (slots[at].position != 0)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
}
