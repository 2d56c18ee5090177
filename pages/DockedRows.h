#pragma once

#include "widgets/Backdrop.h"

#include <QPointer>
#include <QWidget>

class DockLayout;
class QScrollArea;

// The scrolling content of a list of rows: the rows docked at the top, together as high as
// they need and at least as high as the visible area of the scroll area that shows it.
// The rows stand one below the other, over the one child laid under them all (a picture).
class DockedRows : public QWidget, public SideBySideChildren
{
public:
    explicit DockedRows(QScrollArea *area);

    void setUnderlay(QWidget *underlay) { m_underlay = underlay; }
    QList<const QWidget *> childrenUnderAll() const override;

    // As high as the rows need; a view scrolled to the end stays at the end.
    void fitHeight();
    // Fits the height and places the rows that moved or changed now (unless the layout is
    // held): the rows' places are then current.
    void layOut();
    DockLayout *dock() const { return m_dock; }

protected:
    bool event(QEvent *event) override;

private:
    QScrollArea *m_area;
    DockLayout *m_dock;
    QPointer<QWidget> m_underlay;
};
