#include "shell/DimmedOverlay.h"

#include <QFrame>
#include <QPainter>
#include <algorithm>

DimmedOverlay::DimmedOverlay(QWidget *dialog, QFrame *windowPanel)
    : QWidget(dialog)
    , m_window(windowPanel)
{
    m_window->setParent(this);
}

void DimmedOverlay::showOverDialog()
{
    setGeometry(parentWidget()->rect());
    show();
    raise();
    placeWindow();
}

void DimmedOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeWindow();
}

void DimmedOverlay::placeWindow()
{
    // As wide as its texts ask, but never wider than the dialog it dims.
    m_window->setMaximumWidth(std::max(m_window->minimumWidth(), width() - 8));
    m_window->adjustSize();
    // The part of the layer that its ancestors (a scroll area's view) leave in sight.
    QRect inView = rect();
    for (const QWidget *up = parentWidget(); up; up = up->parentWidget())
        inView &= QRect(mapFrom(up, QPoint(0, 0)), up->size());
    if (inView.isEmpty())
        inView = rect();
    const int top = inView.top() + std::max(0, (inView.height() - m_window->height()) / 2);
    m_window->move((width() - m_window->width()) / 2,
                   std::clamp(top, 0, std::max(0, height() - m_window->height())));
}

void DimmedOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 90));
}
