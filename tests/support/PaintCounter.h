#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace orvixtest {

// Counts the paint events of a widget and of everything in it from now on.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *root)
    {
        root->installEventFilter(this);
        for (QWidget *child : root->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    int painted = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace orvixtest
