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
}

void DimmedOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // As wide as its texts ask, but never wider than the dialog it dims.
    m_window->setMaximumWidth(std::max(m_window->minimumWidth(), width() - 8));
    m_window->adjustSize();
    m_window->move((width() - m_window->width()) / 2, qMax(0, (height() - m_window->height()) / 2));
}

void DimmedOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 90));
}
