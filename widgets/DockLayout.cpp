/*
 * Places docked items in one of two ways, chosen by m_offColumn. While that count is zero the
 * items form a column: countColumn() turns the marked entries into tops and extents, and
 * placeColumn() moves just the entries in the range still waiting to be placed. Otherwise
 * placeDocked() measures the items afresh and has DockRects() cut the area up strip by strip.
 * Changes are gathered by markChanged(), also from the event filter, and worked off at a later
 * count or layout. m_entries holds the order, and m_positions leads from a widget back to its
 * index in it.
 */
#include "widgets/DockLayout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace {

// Strips are cut in this order, so an earlier docking gets the longer strip and a later one what
// is left. A docking missing here, as Dock::None is, never gets a strip and its items keep a null
// rectangle.
constexpr Dock dockOrder[] = {Dock::MostTop,   Dock::MostBottom, Dock::MostLeft,
                              Dock::MostRight, Dock::Top,        Dock::Bottom,
                              Dock::Left,      Dock::Right,      Dock::Client};

// Cuts the item's strip off the free area and returns it.
QRect takeStrip(QRect &free, Dock dock, QSize size)
{
    // From a free area with rows 0 to 99, a top item 30 high takes rows 0 to 29 and leaves 30 to
    // 99. The steps of one below are needed because bottom() and right() of a QRect are the last
    // pixel inside it.
    QRect strip = free;
    switch (dock) {
    case Dock::Top:
    case Dock::MostTop:
        strip.setHeight(qMin(size.height(), free.height()));
        free.setTop(strip.bottom() + 1);
        break;
    case Dock::Bottom:
    case Dock::MostBottom:
        strip.setTop(free.bottom() + 1 - qMin(size.height(), free.height()));
        free.setBottom(strip.top() - 1);
        break;
    case Dock::Left:
    case Dock::MostLeft:
        strip.setWidth(qMin(size.width(), free.width()));
        free.setLeft(strip.right() + 1);
        break;
    case Dock::Right:
    case Dock::MostRight:
        strip.setLeft(free.right() + 1 - qMin(size.width(), free.width()));
        free.setRight(strip.left() - 1);
        break;
    // Nothing is cut off for a client, so several client items get the same rectangle and lie over
    // one another.
    case Dock::Client:
    case Dock::None:
        break;
    }
    return strip;
}

// The strip less the child's margins; never a negative size when the strip is too small.
QRect insideMargins(const QRect &strip, const QMargins &margins)
{
    if (margins.isNull())
        return strip;
    QRect inside = strip.marginsRemoved(margins);
    inside.setWidth(qMax(0, inside.width()));
    // A strip 10 high with margins of 8 above and below comes to -6 and is held at 0.
    inside.setHeight(qMax(0, inside.height()));
    return inside;
}

} // namespace

QList<QRect> DockRects(const QRect &area, const QList<DockedItem> &items)
{
    QList<QRect> rects(items.size());
    QRect free = area;
    for (const Dock dock : dockOrder) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            const DockedItem &item = items.at(i);
            if (item.dock == dock) {
                // The margins are added for the cut and taken off again for the child: 30 high
                // with margins of 5 above and below cuts a strip of 40, and the child is placed 30
                // high.
                const QRect strip = takeStrip(free, dock, item.size.grownBy(item.margins));
                rects[i] = insideMargins(strip, item.margins);
            }
        }
    }
    return rects;
}

DockLayout::DockLayout(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // Keeps Qt from setting size limits on the parent widget from what the layout reports.
    setSizeConstraint(QLayout::SetNoConstraint);
}

DockLayout::~DockLayout()
{
    // Deleting a QWidgetItem leaves its widget alone; the widgets belong to their parent.
    for (const Entry &entry : std::as_const(m_entries))
        delete entry.item;
}

void DockLayout::countDock(Dock dock, int step)
{
    // An undocked item takes no room, so it does not spoil a column. Every docking must be counted
    // in once and out once, since a sum that drifts from zero would choose the wrong way of
    // layout.
    if (dock != Dock::Top && dock != Dock::None)
        m_offColumn += step;
}

void DockLayout::watch(QWidget *widget)
{
    addChildWidget(widget);
    widget->installEventFilter(this);
}

bool DockLayout::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        // The layout's own placing of a visible child comes through here too. That mark changes
        // nothing: at the next count the child's size equals the size it was given, so its wish
        // stands.
        if (const qsizetype index = position(static_cast<QWidget *>(watched)); index >= 0)
            markChanged(index);
        break;
    default:
        break;
    }
    return false;
}

void DockLayout::addWidget(QWidget *widget, Dock dock, const QMargins &margins)
{
    watch(widget);
    countDock(dock, 1);
    // A stale map is built anew at the next lookup, so it is not worth adding to. The index is
    // read before the append, while the count is still the index of the new entry.
    if (!m_positionsStale)
        m_positions.insert(widget, m_entries.size());
    // The last size given starts out invalid, so wantedOf() takes the widget's present size as its
    // wish until the first placing.
    m_entries.append({new QWidgetItem(widget), dock, margins, widget->size(), {}});
    markChanged(m_entries.size() - 1);
    invalidate();
}

void DockLayout::addSpace(QLayoutItem *space, Dock dock)
{
    countDock(dock, 1);
    m_entries.append({space, dock, {}, {}, {}});
    markChanged(m_entries.size() - 1);
    invalidate();
}

QLayoutItem *DockLayout::replaceAt(int index, QWidget *widget, const QMargins &margins)
{
    return replaceAt(index, new QWidgetItem(widget), margins);
}

QLayoutItem *DockLayout::replaceAt(int index, QLayoutItem *item, const QMargins &margins)
{
    // The index must be that of an existing entry. The docking stays as it is, so m_offColumn
    // needs no change.
    Entry &entry = m_entries[index];
    QLayoutItem *taken = std::exchange(entry.item, item);
    if (QWidget *old = taken->widget()) {
        old->removeEventFilter(this);
        m_positions.remove(old);
    }
    if (QWidget *widget = item->widget()) {
        watch(widget);
        if (!m_positionsStale)
            m_positions.insert(widget, index);
        entry.wanted = widget->size();
    }
    entry.margins = margins;
    // Forgets the size given to the item before, or a new widget that happens to have that same
    // size would be taken for one the layout had sized.
    entry.placed = {};
    markChanged(index);
    invalidate();
    return taken;
}

const QHash<const QWidget *, qsizetype> &DockLayout::positions() const
{
    // Waiting for a lookup lets a run of takeAt() calls share one rebuild.
    if (m_positionsStale) {
        m_positions.clear();
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (const QWidget *docked = m_entries.at(i).item->widget())
                m_positions.insert(docked, i);
        }
        m_positionsStale = false;
    }
    return m_positions;
}

qsizetype DockLayout::position(const QWidget *widget) const
{
    return positions().value(widget, -1);
}

void DockLayout::setDock(QWidget *widget, Dock dock)
{
    const qsizetype index = position(widget);
    if (index >= 0 && m_entries[index].dock != dock) {
        countDock(m_entries[index].dock, -1);
        countDock(dock, 1);
        m_entries[index].dock = dock;
        markChanged(index);
        invalidate();
    }
}

Dock DockLayout::dock(const QWidget *widget) const
{
    const qsizetype index = position(widget);
    return index >= 0 ? m_entries.at(index).dock : Dock::None;
}

void DockLayout::setMargins(QWidget *widget, const QMargins &margins)
{
    const qsizetype index = position(widget);
    if (index >= 0 && m_entries[index].margins != margins) {
        m_entries[index].margins = margins;
        markChanged(index);
        invalidate();
    }
}

QMargins DockLayout::margins(const QWidget *widget) const
{
    const qsizetype index = position(widget);
    return index >= 0 ? m_entries.at(index).margins : QMargins();
}

QSize DockLayout::wantedSize(const QWidget *widget) const
{
    const qsizetype index = position(widget);
    return index >= 0 ? wantedOf(m_entries.at(index)) : QSize();
}

QSize DockLayout::wantedOf(const Entry &entry)
{
    const QWidget *widget = entry.item->widget();
    if (!widget)
        return entry.item->sizeHint();
    // A child that wants 40 and was squeezed to 25 still has the size it was given, so its wish of
    // 40 counts. Once it makes itself 60 high the two sizes differ, and 60 is the new wish.
    return widget->size() != entry.placed ? widget->size() : entry.wanted;
}

void DockLayout::addItem(QLayoutItem *item)
{
    if (item->widget())
        item->widget()->installEventFilter(this);
    if (item->widget() && !m_positionsStale)
        m_positions.insert(item->widget(), m_entries.size());
    // Items added through Qt's own interface start undocked: they take no room, and countDock()
    // would not count them.
    m_entries.append({item, Dock::None, {}, {}, {}});
    markChanged(m_entries.size() - 1);
}

QLayoutItem *DockLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

QLayoutItem *DockLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    const Entry taken = m_entries.takeAt(index);
    countDock(taken.dock, -1);
    QLayoutItem *item = taken.item;
    if (item->widget())
        item->widget()->removeEventFilter(this);
    // The items below move up.
    markChanged(index);
    // The items waiting to be placed have moved up by one, so their range must start here at the
    // latest. Its end may now lie past the last entry; placeColumn() cuts it off.
    m_placeFrom = qMin(m_placeFrom, qsizetype(index));
    if (index < m_entries.size())
        m_positionsStale = true; // the entries after it moved up
    else if (item->widget())
        m_positions.remove(item->widget());
    return item;
}

void DockLayout::takeAll()
{
    for (const Entry &entry : std::exchange(m_entries, {})) {
        if (entry.item->widget())
            entry.item->widget()->removeEventFilter(this);
        delete entry.item;
    }
    m_positions.clear();
    m_positionsStale = false;
    m_offColumn = 0;
    // m_columnArea may stay as it is: items added later are marked, and so are placed even if the
    // area is the same.
    m_changedFrom = m_placeFrom = none;
    m_changedTo = m_placeTo = 0;
    m_columnExtent = 0;
    invalidate();
}

void DockLayout::itemChanged(int index)
{
    markChanged(index);
    invalidate();
}

void DockLayout::itemsChanged()
{
    for (qsizetype index = 0; index < m_entries.size(); ++index) {
        const Entry &entry = m_entries.at(index);
        if (!entry.item->widget() && roomOf(entry) != entry.extent)
            markChanged(index);
    }
    invalidate();
}

int DockLayout::indexAt(int y) const
{
    if (m_offColumn > 0)
        return 0;
    // The search by halves needs bottoms that never decrease, which running tops and extents of
    // zero for hidden items ensure. With rows 20, 30 and 10 high from 0, y = 20 gives index 1; a y
    // below the last strip gives the number of entries.
    const auto above = [this, y](const Entry &entry) { return stripOf(entry).bottom() < y; };
    return int(std::partition_point(m_entries.cbegin(), m_entries.cend(), above) -
               m_entries.cbegin());
}

QRect DockLayout::strip(int index) const
{
    return m_offColumn > 0 ? QRect() : stripOf(m_entries.at(index));
}

int DockLayout::wantedExtent(Dock dock)
{
    // This can count a column long before the next layout. The entries it counts lose their marks,
    // so they are remembered in m_placeFrom and m_placeTo until placeColumn() runs.
    if (dock == Dock::Top && m_offColumn == 0) {
        countColumn();
        return m_columnExtent;
    }
    const bool across = dock == Dock::Top || dock == Dock::Bottom || dock == Dock::MostTop ||
                        dock == Dock::MostBottom;
    int extent = 0;
    for (const Entry &entry : m_entries) {
        if (entry.dock != dock || entry.item->isEmpty())
            continue;
        const QSize room = wantedOf(entry).grownBy(entry.margins);
        extent += across ? room.height() : room.width();
    }
    return extent;
}

int DockLayout::count() const
{
    return int(m_entries.size());
}

QSize DockLayout::sizeHint() const
{
    return parentWidget() ? parentWidget()->size() : QSize();
}

QSize DockLayout::minimumSize() const
{
    return QSize(0, 0);
}

void DockLayout::setGeometry(const QRect &rect)
{
    // Has to come first, as contentsRect() is worked out from the geometry stored here.
    QLayout::setGeometry(rect);
    if (m_offColumn > 0) {
        placeDocked(contentsRect());
        m_columnArea = {}; // a column again is placed whole
    } else
        placeColumn(contentsRect());
}

void DockLayout::invalidate()
{
    if (m_placedByParent && parentWidget())
        QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
    else
        QLayout::invalidate();
}

void DockLayout::place(Entry &entry, const QRect &rect)
{
    if (QWidget *widget = entry.item->widget()) {
        widget->setGeometry(rect);
        // Read back instead of taken from rect, because the widget's minimum or maximum size may
        // have changed it. Otherwise wantedOf() would take that difference for a wish of the
        // child.
        entry.placed = widget->size();
    } else {
        entry.item->setGeometry(rect);
    }
}

void DockLayout::placeDocked(const QRect &area)
{
    QList<DockedItem> items;
    QList<Entry *> placed;
    items.reserve(m_entries.size());
    placed.reserve(m_entries.size());
    for (Entry &entry : m_entries) {
        if (entry.item->isEmpty()) // hidden widgets take no room
            continue;
        // Kept before place() changes the widget's size, from which the wish could not be read
        // afterwards.
        entry.wanted = wantedOf(entry);
        items.append({entry.dock, entry.wanted, entry.margins});
        // These pointers hold only while no entry is added or taken out until the placing below is
        // done.
        placed.append(&entry);
    }
    const QList<QRect> rects = DockRects(area, items);
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (items.at(i).dock != Dock::None)
            place(*placed.at(i), rects.at(i));
    }
}

void DockLayout::markChanged(qsizetype index)
{
    m_changedFrom = qMin(m_changedFrom, index);
    m_changedTo = qMax(m_changedTo, index + 1);
}

bool DockLayout::takesRoom(const Entry &entry)
{
    return entry.dock != Dock::None && !entry.item->isEmpty(); // hidden widgets take none
}

int DockLayout::roomOf(const Entry &entry)
{
    return takesRoom(entry) ? wantedOf(entry).grownBy(entry.margins).height() : 0;
}

QRect DockLayout::stripOf(const Entry &entry) const
{
    // As DockRects stacks top docks: a strip never reaches below the area.
    const int height = m_columnArea.height();
    // In an area 100 high, an item with top 90 and extent 30 gets a strip 10 high, and one with
    // top 120 an empty strip at the lower edge.
    const int top = qMin(entry.top, height);
    return {m_columnArea.left(), m_columnArea.top() + top, m_columnArea.width(),
            qMin(entry.top + entry.extent, height) - top};
}

void DockLayout::countColumn()
{
    // The children of a hidden widget get their resize events only when it is shown.
    if (parentWidget() && !parentWidget()->isVisible()) {
        for (const qsizetype index : positions()) {
            const Entry &entry = m_entries.at(index);
            if (roomOf(entry) != entry.extent ||
                (takesRoom(entry) && wantedOf(entry) != entry.wanted))
                markChanged(index);
        }
    }
    if (m_changedFrom >= m_changedTo)
        return;
    // After the last item was taken out the mark lies at or past the count. The loop then has
    // nothing to visit if no earlier item is marked, and just the total is renewed.
    const qsizetype first = qMin(m_changedFrom, m_entries.size());
    qsizetype i = first;
    // Take rows 20, 30 and 10 high, the middle one growing to 45: counting starts at top 20, the
    // third row moves from 50 to 65 and the total becomes 75. Had the middle row kept its 30, the
    // third would still be at 50 and the loop would stop there.
    int top = i > 0 ? m_entries.at(i - 1).top + m_entries.at(i - 1).extent : 0;
    for (; i < m_entries.size(); ++i) {
        Entry &entry = m_entries[i];
        if (i >= m_changedTo && entry.top == top)
            break; // the items from here keep their places
        entry.top = top;
        if (i < m_changedTo) {
            entry.extent = roomOf(entry);
            // A hidden child keeps its last wish for when it is shown again.
            if (takesRoom(entry))
                entry.wanted = wantedOf(entry);
        }
        top += entry.extent;
    }
    // A loop that stopped early met unchanged places, so the total still holds.
    if (i == m_entries.size())
        m_columnExtent = top;
    m_placeFrom = qMin(m_placeFrom, first);
    m_placeTo = qMax(m_placeTo, i);
    m_changedFrom = none;
    m_changedTo = 0;
}

void DockLayout::placeColumn(const QRect &area)
{
    countColumn();
    // Every strip depends on the area, so a new one places all entries, and it must be stored
    // before stripOf() reads it.
    if (area != m_columnArea) {
        m_columnArea = area;
        m_placeFrom = 0;
        m_placeTo = m_entries.size();
    }
    const qsizetype end = qMin(m_placeTo, m_entries.size());
    for (qsizetype i = m_placeFrom; i < end; ++i) {
        Entry &entry = m_entries[i];
        if (!takesRoom(entry))
            continue;
        const QRect rect = insideMargins(stripOf(entry), entry.margins);
        const QWidget *widget = entry.item->widget();
        const QRect now = widget ? widget->geometry() : entry.item->geometry();
        // The size is noted even if nothing moves. Say a child placed 40 high makes itself 30 and
        // then 40 again: with the old 40 still noted, the second change would look like the
        // layout's doing and the wish would stay 30.
        if (now != rect)
            place(entry, rect);
        else if (widget)
            entry.placed = now.size();
    }
    m_placeFrom = none;
    m_placeTo = 0;
}
