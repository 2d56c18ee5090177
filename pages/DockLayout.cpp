#include "pages/DockLayout.h"

#include <QWidget>

namespace {

constexpr Dock dockOrder[] = {Dock::MostTop,   Dock::MostBottom, Dock::MostLeft,
                              Dock::MostRight, Dock::Top,        Dock::Bottom,
                              Dock::Left,      Dock::Right,      Dock::Client};

// Cuts the item's strip off the free area and returns it.
QRect takeStrip(QRect &free, Dock dock, const QSize &size)
{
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
    case Dock::Client:
    case Dock::None:
        break;
    }
    return strip;
}

} // namespace

QList<QRect> DockRects(const QRect &area, const QList<DockedItem> &items)
{
    QList<QRect> rects(items.size());
    QRect free = area;
    for (const Dock dock : dockOrder) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i).dock == dock)
                rects[i] = takeStrip(free, dock, items.at(i).size);
        }
    }
    return rects;
}

DockLayout::DockLayout(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    setSizeConstraint(QLayout::SetNoConstraint);
}

DockLayout::~DockLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void DockLayout::addWidget(QWidget *widget, Dock dock)
{
    addChildWidget(widget);
    m_entries.append({new QWidgetItem(widget), dock});
    invalidate();
}

void DockLayout::setDock(QWidget *widget, Dock dock)
{
    for (Entry &entry : m_entries) {
        if (entry.item->widget() == widget && entry.dock != dock) {
            entry.dock = dock;
            invalidate();
        }
    }
}

Dock DockLayout::dock(const QWidget *widget) const
{
    for (const Entry &entry : m_entries) {
        if (entry.item->widget() == widget)
            return entry.dock;
    }
    return Dock::None;
}

void DockLayout::addItem(QLayoutItem *item)
{
    m_entries.append({item, Dock::None});
}

QLayoutItem *DockLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

QLayoutItem *DockLayout::takeAt(int index)
{
    return index >= 0 && index < m_entries.size() ? m_entries.takeAt(index).item : nullptr;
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
    QLayout::setGeometry(rect);
    QList<DockedItem> items;
    QList<QLayoutItem *> placed;
    for (const Entry &entry : m_entries) {
        if (entry.item->isEmpty()) // hidden widgets take no room
            continue;
        const QWidget *widget = entry.item->widget();
        items.append({entry.dock, widget ? widget->size() : entry.item->sizeHint()});
        placed.append(entry.item);
    }
    const QList<QRect> rects = DockRects(contentsRect(), items);
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (items.at(i).dock == Dock::None)
            continue;
        if (QWidget *widget = placed.at(i)->widget())
            widget->setGeometry(rects.at(i));
        else
            placed.at(i)->setGeometry(rects.at(i));
    }
}
