#pragma once

#include "widgets/Backdrop.h"

#include <QPointer>
#include <QWidget>

class DockLayout;
class QLayoutItem;
class QScrollArea;

// The scrolling content of a list of rows: the rows docked at the top, together as high as
// they need and at least as high as the visible area of the scroll area that shows it.
// The rows stand one below the other, over the one child laid under them all (a picture).
// Rows far from the view can leave it: parked under a hidden holder, so that drawing, hit
// testing and Qt's walks over the content's children pass them by, while an item keeps their
// room in the column.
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
    // Takes row out of place index, room in its stead (the layout owns it); the row is
    // hidden. A parked row that changes its height tells its holder with a layout request,
    // and the rooms are then looked at again.
    void park(int index, QWidget *row, QLayoutItem *room);
    // Puts row back in place index with these margins, hidden until the caller shows it;
    // returns the room item, which the caller frees.
    QLayoutItem *unpark(int index, QWidget *row, const QMargins &margins);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *m_area;
    DockLayout *m_dock;
    QWidget *m_parked;
    QPointer<QWidget> m_underlay;
};
