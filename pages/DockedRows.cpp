#include "pages/DockedRows.h"

#include "widgets/DockLayout.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

DockedRows::DockedRows(QScrollArea *area)
    : m_area(area)
    , m_dock(new DockLayout(this))
{}

void DockedRows::fitHeight()
{
    // A row the layout squashed before the content grew still needs its height.
    const int needed = m_dock->wantedExtent(Dock::Top);
    const QSize fitted(m_area->viewport()->width(), qMax(needed, m_area->viewport()->height()));
    if (fitted == size())
        return;
    // Rows built at the end can be higher than their room was: a view at the end stays there,
    // so that the last row is shown whole.
    QScrollBar *scroll = m_area->verticalScrollBar();
    const bool atEnd = scroll->maximum() > 0 && scroll->value() >= scroll->maximum();
    resize(fitted);
    if (atEnd)
        scroll->setValue(scroll->maximum());
}

void DockedRows::layOut()
{
    fitHeight();
    // Not through activate(), which visits every row.
    if (m_dock->isEnabled())
        m_dock->setGeometry(rect());
}

bool DockedRows::event(QEvent *event)
{
    // A row that changed its height asks for a new layout: the content follows first.
    if (event->type() == QEvent::LayoutRequest)
        fitHeight();
    return QWidget::event(event);
}
