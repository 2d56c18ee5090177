#include "shell/TCoverLayer.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

TCoverLayer::TCoverLayer(QWidget *parent)
    : QWidget(parent)
{
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    hide();
}

void TCoverLayer::setDimmed(bool dimmed)
{
    m_dimmed = dimmed;
    update();
}

void TCoverLayer::raiseAndShow()
{
    setGeometry(parentWidget()->rect());
    show();
    raise();
    layoutPanel();
}

bool TCoverLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        if (!isHidden())
            layoutPanel();
    }
    return QWidget::eventFilter(watched, event);
}

void TCoverLayer::paintEvent(QPaintEvent *)
{
    if (m_dimmed)
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 110));
}

void TCoverLayer::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // nothing below the layer is reached while it is shown
    // Presses on the panel that its controls leave unused arrive here too.
    if (!childAt(event->position().toPoint()) && onBackgroundClick)
        onBackgroundClick();
}
