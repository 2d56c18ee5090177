#pragma once

#include <QWidget>

class DockLayout;
class QScrollArea;

// The scrolling content of a list of rows: the rows docked at the top, together as high as
// they need and at least as high as the visible area of the scroll area that shows it.
class DockedRows : public QWidget
{
public:
    explicit DockedRows(QScrollArea *area);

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
};
