/*
 * Docks child widgets to the edges of an area, each item cutting a strip off what the earlier ones
 * left. The arithmetic stands apart from the QLayout part: a layout pass collects the items that
 * are not hidden, has their rectangles worked out together, then applies them. Each entry keeps
 * the size it wants and the size it was last given, so that being squeezed by the layout is not
 * mistaken for a resize from outside. Changing a dock or margins only invalidates the layout; the
 * widgets move with the next pass.
 */
#include "pages/DockLayout.h"

#include <QWidget>

namespace {

// The kind of dock goes before the order of the items: a Top item added after a Left one still
// gets the full width. Client comes last and takes what remains. None is absent, so such items get
// no strip.
constexpr Dock dockOrder[] = {Dock::MostTop,   Dock::MostBottom, Dock::MostLeft,
                              Dock::MostRight, Dock::Top,        Dock::Bottom,
                              Dock::Left,      Dock::Right,      Dock::Client};

// Cuts the item's strip off the free area and returns it.
QRect takeStrip(QRect &free, Dock dock, QSize size)
{
    QRect strip = free;
    switch (dock) {
    case Dock::Top:
    case Dock::MostTop:
        // QRect's bottom() is the last row inside it, hence the steps of one. With 80 free rows
        // from 0, a height of 30 takes rows 0 to 29 and the free area then starts at 30.
        strip.setHeight(qMin(size.height(), free.height()));
        free.setTop(strip.bottom() + 1);
        break;
    case Dock::Bottom:
    case Dock::MostBottom:
        // Counted back from the far edge: with free rows 0 to 79 and a height of 20, the strip
        // starts at 79 + 1 - 20 = 60 and the free area ends at 59.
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
    // The strip is the whole free area, which is not reduced, so several Client items lie on top
    // of each other.
    case Dock::Client:
    case Dock::None:
        break;
    }
    return strip;
}

// The strip less the child's margins; never a negative size when the strip is too small.
QRect insideMargins(const QRect &strip, const QMargins &margins)
{
    QRect inside = strip.marginsRemoved(margins);
    // A strip 10 wide with margins of 8 on both sides would come out at -6; it becomes 0.
    inside.setWidth(qMax(0, inside.width()));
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
                // The strip is asked for with the margins added, so that the child gets its full
                // wanted size once they are taken off again.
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
    // Otherwise Qt could impose the layout's minimum size on the parent widget.
    setSizeConstraint(QLayout::SetNoConstraint);
}

DockLayout::~DockLayout()
{
    // The layout owns its items; deleting a widget item leaves the widget itself alive.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void DockLayout::addWidget(QWidget *widget, Dock dock, const QMargins &margins)
{
    addChildWidget(widget);
    m_entries.append({new QWidgetItem(widget), dock, margins, widget->size(), {}});
    invalidate();
}

void DockLayout::setDock(QWidget *widget, Dock dock)
{
    const int index = indexOf(widget);
    if (index >= 0 && m_entries[index].dock != dock) {
        m_entries[index].dock = dock;
        invalidate();
    }
}

Dock DockLayout::dock(const QWidget *widget) const
{
    const int index = indexOf(widget);
    return index >= 0 ? m_entries.at(index).dock : Dock::None;
}

void DockLayout::setMargins(QWidget *widget, const QMargins &margins)
{
    const int index = indexOf(widget);
    if (index >= 0 && m_entries[index].margins != margins) {
        m_entries[index].margins = margins;
        invalidate();
    }
}

QMargins DockLayout::margins(const QWidget *widget) const
{
    const int index = indexOf(widget);
    return index >= 0 ? m_entries.at(index).margins : QMargins();
}

QSize DockLayout::wantedSize(const QWidget *widget) const
{
    const int index = indexOf(widget);
    return index >= 0 ? wantedOf(m_entries.at(index)) : QSize();
}

QSize DockLayout::wantedOf(const Entry &entry)
{
    const QWidget *widget = entry.item->widget();
    if (!widget)
        return entry.item->sizeHint();
    // A size other than the one last given was set from outside and becomes the new wish. A widget
    // wanting 50 but squeezed to 30 still has its placed size of 30, so it gets 50 back when there
    // is room; resized to 40 by someone else, it wants 40 from then on.
    return widget->size() != entry.placed ? widget->size() : entry.wanted;
}

void DockLayout::addItem(QLayoutItem *item)
{
    m_entries.append({item, Dock::None, {}, {}, {}});
}

QLayoutItem *DockLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

QLayoutItem *DockLayout::takeAt(int index)
{
    // The entry goes but the item is not deleted: it passes to the caller.
    return index >= 0 && index < m_entries.size() ? m_entries.takeAt(index).item : nullptr;
}

int DockLayout::count() const
{
    return int(m_entries.size());
}

QSize DockLayout::sizeHint() const
{
    // Hinting at the size the parent already has keeps the layout from asking for another.
    return parentWidget() ? parentWidget()->size() : QSize();
}

QSize DockLayout::minimumSize() const
{
    return QSize(0, 0);
}

void DockLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    QList<DockedItem> items;
    QList<Entry *> placed;
    for (Entry &entry : m_entries) {
        if (entry.item->isEmpty()) // hidden widgets take no room
            continue;
        // Must be settled before the widget is moved below, while its size can still be compared
        // with the last placed one.
        entry.wanted = wantedOf(entry);
        items.append({entry.dock, entry.wanted, entry.margins});
        // These pointers reach into m_entries, so no entry may be added or taken until the pass
        // ends. The list runs parallel to items and rects.
        placed.append(&entry);
    }
    const QList<QRect> rects = DockRects(contentsRect(), items);
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (items.at(i).dock == Dock::None)
            continue;
        Entry &entry = *placed.at(i);
        if (QWidget *widget = entry.item->widget()) {
            widget->setGeometry(rects.at(i));
            // Read back instead of taken from the rectangle, because the widget's own minimum or
            // maximum size may have changed it; the difference would later pass for a resize from
            // outside.
            entry.placed = widget->size();
        } else {
            entry.item->setGeometry(rects.at(i));
        }
    }
}
