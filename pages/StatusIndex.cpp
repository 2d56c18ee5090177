/*
 * Files a page's receivers under their keys while the page is built, then hands each pushed line
 * to those filed under its key. Cells are asked for their keys once, in addCell, so a cell whose
 * keys change later is still reached under the old ones until clear and a new build.
 */
#include "pages/StatusIndex.h"

#include "model/TorvixPageComponent.h"
#include "widgets/StatusLines.h"
#include "widgets/TorvixBaseCell.h"

void StatusIndex::clear()
{
    m_bindings.clear();
    m_status.clear();
    m_groups.clear();
    m_cells = 0;
}

void StatusIndex::addBindings(TorvixPageComponent *page, int depth)
{
    page->forEachStatusBinding(depth,
                               [this](const QString &key, TorvixPageComponent *node, int tag) {
                                   m_bindings.add(key, {0, node, tag});
                               });
}

void StatusIndex::addCell(TorvixBaseCell *cell)
{
    // Each cell takes a number, also one that hears every line, so that both kinds share one
    // display order.
    const Cell entry{m_cells++, cell};
    const CellStatusKeys keys = cell->statusKeys();
    if (keys.everyLine) {
        m_status.addEveryLine(entry);
        m_groups.addEveryLine(entry);
        return;
    }
    for (const QString &key : keys.status)
        m_status.add(key, entry);
    for (const QString &group : keys.groups)
        m_groups.add(group, entry);
}

bool StatusIndex::dispatch(const StatusLine &line, const std::function<bool()> &goOn) const
{
    if (line.isStatus()) {
        if (const QList<Binding> *bindings = m_bindings.find(line.key, line.keyHash)) {
            for (const Binding &binding : *bindings) {
                binding.node->setValue(line.value, QString(), binding.tag);
                // After false neither the list nor the node is touched again, since the page may
                // have rebuilt or deleted them.
                if (!goOn())
                    return false;
            }
        }
        return m_status.forEach(m_status.find(line.key, line.keyHash), [&](const Cell &entry) {
            entry.cell->processStatusString(line.key, line.value, line.type);
            return goOn();
        });
    }
    if (line.isGroup()) {
        return m_groups.forEach(m_groups.find(line.key, line.keyHash), [&](const Cell &entry) {
            entry.cell->processGroupString(line.key, line.value, line.type);
            return goOn();
        });
    }
    // A line without receivers is no reason to stop, so the caller goes on.
    return true;
}
