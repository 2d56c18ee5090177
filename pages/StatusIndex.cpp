#include "pages/StatusIndex.h"

#include "pages/StatusLines.h"
#include "pages/TorvixBaseCell.h"
#include "pages/TorvixPageComponent.h"

namespace {

// A cell that names a key twice still sees each line once.
template <typename List> void appendOnce(List &cells, qsizetype order, TorvixBaseCell *cell)
{
    if (cells.isEmpty() || cells.constLast().cell != cell)
        cells.append({order, cell});
}

} // namespace

void StatusIndex::clear()
{
    m_status.clear();
    m_groups.clear();
    m_everyLine.clear();
    m_cells = 0;
}

void StatusIndex::addBindings(TorvixPageComponent *page, int depth)
{
    page->forEachStatusBinding(depth,
                               [this](const QString &key, TorvixPageComponent *node, int tag) {
                                   m_status[key].bindings.append({node, tag});
                               });
}

void StatusIndex::addCell(TorvixBaseCell *cell)
{
    const qsizetype order = m_cells++;
    const CellStatusKeys keys = cell->statusKeys();
    if (keys.everyLine) {
        m_everyLine.append({order, cell});
        return;
    }
    for (const QString &key : keys.status)
        appendOnce(m_status[key].cells, order, cell);
    for (const QString &group : keys.groups)
        appendOnce(m_groups[group], order, cell);
}

template <typename Call>
bool StatusIndex::eachCell(const QList<Cell> *keyed, Call call,
                           const std::function<bool()> &goOn) const
{
    const QList<Cell> none;
    const QList<Cell> &some = keyed ? *keyed : none;
    auto a = some.cbegin();
    auto b = m_everyLine.cbegin();
    while (a != some.cend() || b != m_everyLine.cend()) {
        const bool fromKeyed =
            b == m_everyLine.cend() || (a != some.cend() && a->order < b->order);
        call((fromKeyed ? a++ : b++)->cell);
        if (!goOn())
            return false;
    }
    return true;
}

bool StatusIndex::dispatch(const StatusLine &line, const std::function<bool()> &goOn) const
{
    if (line.kind == QLatin1String("S")) {
        const auto found = m_status.constFind(line.key);
        const Receivers *receivers = found == m_status.cend() ? nullptr : &*found;
        if (receivers) {
            for (const Binding &binding : receivers->bindings) {
                binding.node->setValue(line.value, QString(), binding.tag);
                if (!goOn())
                    return false;
            }
        }
        return eachCell(
            receivers ? &receivers->cells : nullptr,
            [&line](TorvixBaseCell *cell) {
                cell->processStatusString(line.key, line.value, line.type);
            },
            goOn);
    }
    if (line.kind == QLatin1String("G")) {
        const auto found = m_groups.constFind(line.key);
        return eachCell(
            found == m_groups.cend() ? nullptr : &*found,
            [&line](TorvixBaseCell *cell) {
                cell->processGroupString(line.key, line.value, line.type);
            },
            goOn);
    }
    return true;
}
