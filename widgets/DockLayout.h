#pragma once

#include <QHash>
#include <QLayout>
#include <QList>
#include <QMargins>
#include <QRect>

// Docking of child widgets along the edges of their parent, in the order the views rely on:
// most-top, most-bottom, most-left, most-right, then top, bottom, left, right, then client;
// children with the same docking in the order they were added. A docked child keeps its
// own extent across the edge (its height at the top or bottom, its width at the sides) and
// takes the whole free length along it; a client child takes what is left. Margins keep
// room around a child: its strip is its extent plus the margins across the edge, and the
// child is placed inside the strip less its margins.
enum class Dock {
    None,
    Top,
    Bottom,
    Left,
    Right,
    MostTop,
    MostBottom,
    MostLeft,
    MostRight,
    Client
};

struct DockedItem
{
    Dock dock = Dock::None;
    QSize size; // current size; only the extent across the docking edge counts
    QMargins margins;
};

// The rectangle of each item within area; items docked Dock::None get a null rectangle
// and are left where they are.
QList<QRect> DockRects(const QRect &area, const QList<DockedItem> &items);

class DockLayout : public QLayout
{
    Q_OBJECT
public:
    explicit DockLayout(QWidget *parent = nullptr);
    ~DockLayout() override;

    void addWidget(QWidget *widget, Dock dock, const QMargins &margins = {});
    // Docks a layout item that is no widget (room kept for a widget that comes later); the
    // layout owns it, and it takes no room while it is empty.
    void addSpace(QLayoutItem *space, Dock dock);
    // Puts widget in the place of item index, with its docking and these margins; returns
    // the item taken out, which the caller frees.
    QLayoutItem *replaceAt(int index, QWidget *widget, const QMargins &margins);
    void setDock(QWidget *widget, Dock dock);
    Dock dock(const QWidget *widget) const;
    void setMargins(QWidget *widget, const QMargins &margins);
    QMargins margins(const QWidget *widget) const;
    // The size the child asked for: its own size, unless the layout had to give it less for
    // want of room (it gets its extent back once there is room again).
    QSize wantedSize(const QWidget *widget) const;
    // The extent across the edge that the shown children docked there ask for together,
    // margins included: heights at the top and bottom, widths at the sides.
    int wantedExtent(Dock dock) const;
    // Takes every item out at once (a page dropping all its rows); the widgets stay.
    void takeAll();
    // The first item whose strip reaches below y, as last laid out, when every item docks at
    // the top (a column of rows, searched in logarithmic time); else 0.
    int indexAt(int y) const;
    // The strip of item index as last laid out in a column, margins included.
    QRect strip(int index) const { return m_entries.at(index).strip; }

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry
    {
        QLayoutItem *item;
        Dock dock;
        QMargins margins;
        QSize wanted; // the size the child last gave itself
        QSize placed; // the size the layout last gave it
        // In a column: the strip last given, empty at its place for a child taking no room.
        QRect strip;
    };
    // The child's size when it changed it since the layout placed it, else its wish.
    static QSize wantedOf(const Entry &entry);
    // The entry of a widget, or -1; a page asks for each of thousands of rows.
    qsizetype position(const QWidget *widget) const;
    void countDock(Dock dock, int step);
    void place(Entry &entry, const QRect &rect);
    void placeDocked(const QRect &area);
    // Only top docks: a child already where its strip puts it is not placed again, so one
    // row changing height moves the rows below it and nothing else.
    void placeColumn(const QRect &area);

    QList<Entry> m_entries;
    // Widget to entry, rebuilt after an entry other than the last was taken out.
    mutable QHash<const QWidget *, qsizetype> m_positions;
    mutable bool m_positionsStale = false;
    int m_offColumn = 0; // children docked at another edge or as the client
};
