#include "pages/DockedRows.h"

#include "widgets/DockLayout.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

DockedRows::DockedRows(QScrollArea *area)
    : m_area(area)
    , m_dock(new DockLayout(this))
    , m_parked(new QWidget(this))
{
    m_dock->setPlacedByParent(true);
    m_parked->hide();
    m_parked->installEventFilter(this);
}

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

void DockedRows::park(int index, QWidget *row, QLayoutItem *room)
{
    delete m_dock->replaceAt(index, room);
    row->hide();
    // A layout that is on would look for the leaving child among all its items.
    const bool enabled = m_dock->isEnabled();
    m_dock->setEnabled(false);
    row->setParent(m_parked);
    m_dock->setEnabled(enabled);
}

QLayoutItem *DockedRows::unpark(int index, QWidget *row, const QMargins &margins)
{
    // The layout takes the row back into the content.
    return m_dock->replaceAt(index, row, margins);
}

QList<const QWidget *> DockedRows::childrenUnderAll() const
{
    if (m_underlay)
        return {m_underlay.data()};
    return {};
}

bool DockedRows::event(QEvent *event)
{
    // A row that changed asks for a new layout: the content follows first.
    if (event->type() == QEvent::LayoutRequest)
        layOut();
    return QWidget::event(event);
}

bool DockedRows::eventFilter(QObject *watched, QEvent *event)
{
    // A parked row changed its height: the rows below it move now.
    if (watched == m_parked && event->type() == QEvent::LayoutRequest) {
        m_dock->itemsChanged();
        layOut();
    }
    return QWidget::eventFilter(watched, event);
}
