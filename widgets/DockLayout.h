#pragma once

#include <QHash>
#include <QLayout>
#include <QList>
#include <QMargins>
#include <QRect>
#include <limits>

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
    // Puts widget, or another item the layout then owns, in the place of item index, with
    // its docking and these margins; returns the item taken out, which the caller frees.
    QLayoutItem *replaceAt(int index, QWidget *widget, const QMargins &margins);
    QLayoutItem *replaceAt(int index, QLayoutItem *item, const QMargins &margins = {});
    void setDock(QWidget *widget, Dock dock);
    Dock dock(const QWidget *widget) const;
    void setMargins(QWidget *widget, const QMargins &margins);
    QMargins margins(const QWidget *widget) const;
    // The size the child asked for: its own size, unless the layout had to give it less for
    // want of room (it gets its extent back once there is room again).
    QSize wantedSize(const QWidget *widget) const;
    // The extent across the edge that the shown children docked there ask for together,
    // margins included: heights at the top and bottom, widths at the sides.
    int wantedExtent(Dock dock);
    // Takes every item out at once (a page dropping all its rows); the widgets stay.
    void takeAll();
    // An item that is no widget changed its size or whether it is empty. (The layout sees
    // its widgets resize, show and hide; other items only when they were added or said so.)
    void itemChanged(int index);
    // Items that are no widget may have changed their size unseen (an item that reads it
    // from elsewhere): each is compared with its room.
    void itemsChanged();
    // When every item docks at the top (a column of rows): the first item whose strip reaches
    // below y, found in logarithmic time, and the strip of an item with its margins, both as
    // last laid out. In other layouts the first is 0 and strips are empty.
    int indexAt(int y) const;
    QRect strip(int index) const;
    // The parent widget lays the items out itself on a layout request (a long column of
    // rows): a change then posts it one, instead of having Qt's activation visit every item.
    void setPlacedByParent(bool placed) { m_placedByParent = placed; }

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry
    {
        QLayoutItem *item;
        Dock dock;
        QMargins margins;
        QSize wanted; // the size the child last gave itself
        QSize placed; // the size the layout last gave it
        // In a column: the room of the items above it, and its own (none while empty).
        int top = 0;
        int extent = 0;
    };
    // The child's size when it changed it since the layout placed it, else its wish.
    static QSize wantedOf(const Entry &entry);
    // The entry of a widget, or -1; a page asks for each of thousands of rows.
    qsizetype position(const QWidget *widget) const;
    // Widget to entry, for every widget.
    const QHash<const QWidget *, qsizetype> &positions() const;
    void countDock(Dock dock, int step);
    void place(Entry &entry, const QRect &rect);
    void placeDocked(const QRect &area);
    // A column keeps each item's place and room. A change marks its item; the places are
    // counted again from the first item marked until they meet the places they had after
    // the last item marked, and only the items whose places changed are placed again, so a
    // row built in view moves nothing else and one row changing height moves the rows below.
    void markChanged(qsizetype index);
    void watch(QWidget *widget);
    static bool takesRoom(const Entry &entry);
    static int roomOf(const Entry &entry);
    QRect stripOf(const Entry &entry) const;
    void countColumn();
    void placeColumn(const QRect &area);

    QList<Entry> m_entries;
    // Widget to entry, rebuilt after an entry other than the last was taken out.
    mutable QHash<const QWidget *, qsizetype> m_positions;
    mutable bool m_positionsStale = false;
    int m_offColumn = 0; // children docked at another edge or as the client
    // In a column: the items marked changed, those placed again at the next layout, the
    // area last laid out and the room of all items.
    static constexpr qsizetype none = std::numeric_limits<qsizetype>::max();
    qsizetype m_changedFrom = none;
    qsizetype m_changedTo = 0;
    qsizetype m_placeFrom = none;
    qsizetype m_placeTo = 0;
    QRect m_columnArea;
    int m_columnExtent = 0;
    bool m_placedByParent = false;
};
