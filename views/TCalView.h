#pragma once

#include "core/ColorRoutines.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QScrollArea;
struct SchedulerTime;

// One coloured entry of the calendar: a time of a schedule at its weekday and hour. The owner
// fills the fields after TCalView::addItem; the view places the entry when it lays out.
class TCalItem
{
public:
    int wday = 0; // column: 1 Monday ... 7 Sunday (the day view has one column)
    int hour = 0; // row 0 to 23
    int minute = 0;
    bool sunset = false;
    bool sunrise = false; // wins over sunset for the icon
    int mindiff = 0;      // offset from the sun time in minutes
    int action = 0;       // 1-based position of the time's action
    ArgbColor color = 0xFFFF0000;
    QString actionname;
    SchedulerTime *stime = nullptr; // not owned; handed back on a click
    // The entry starts a band in this colour up to the next such entry; 0 starts none.
    ArgbColor continues = 0;

    // Set by the view's layout: other entries in the same weekday and hour, and how many of
    // them come first.
    int samecount = 0;
    int samenr = 0;

    // Sizes the entry for a column of a width (a day view's one wide column or a week view's
    // day) and an hour's row, and picks its text place and sun icon.
    void updateLayout(int columnWidth, int hourHeight);

    // Where the layout put the entry: its column (1 to 7) and its place in that column.
    int column() const { return m_column; }
    QRectF geometry() const { return m_geometry; }
    // Where the text and the sun icon go, in the entry's own coordinates.
    QRectF labelRect() const { return m_labelRect; }
    const QImage &icon() const { return m_icon; }

private:
    friend class TCalView;
    int m_column = 1;
    QRectF m_geometry{0, 0, 65, 15};
    QRectF m_labelRect{3, 0, 59, 15};
    QImage m_icon;
};

// The hour grid of the schedule editor: a column of hours beside one day column (day view,
// type 1) or seven weekday columns Monday to Sunday (week view, any other type) in a vertical
// scroll box, with the weekday names above the week view. Entries are coloured; an entry with
// a continuation colour tints the hours from it up to the next such entry, the last band
// wrapping round to the first, so that periods show as bands (the owner adds the entries in
// time order). A release on an entry reports its time, one on an empty hour the weekday ×
// 100 + hour (weekday 0 in the day view). Painted by the view itself. Main thread only.
class TCalView : public QWidget
{
    Q_OBJECT
public:
    // The hours' rows in the design (hourHeight() after setHourHeight).
    static constexpr int designHourHeight = 15;
    static constexpr int headerHeight = 25;
    static constexpr int hourColumnWidth = 40;
    // The columns' widths in the design; a narrower view narrows the week's, a wider one widens
    // the day's (columnWidth()).
    static constexpr int weekColumnWidth = 65;
    static constexpr int dayColumnWidth = 215;

    explicit TCalView(int stype, QWidget *parent = nullptr);
    ~TCalView() override;

    bool isDayView() const { return ftype == 1; }

    // The hours' rows: where they are as high as a line of the view's font, the hours, the
    // weekdays and the entries are written in it, else in a smaller one.
    void setHourHeight(int height);
    int hourHeight() const { return m_hourHeight; }
    int gridHeight() const { return 24 * m_hourHeight; }
    // The font the hours, the weekdays and the entries are written in.
    QFont textFont() const;

    // A new entry, owned by the view, appended to the entries; lay out when all are in.
    TCalItem *addItem();
    void removeAllItems();
    const std::vector<std::unique_ptr<TCalItem>> &items() const { return Items; }
    // Places the columns, the entries and the bands.
    void updateLayout();
    // Brings the middle of the day to the middle of the visible hours, now and at the next
    // resize.
    void setTo8h();

    // The band colour of an hour cell (weekday 1 to 7, hour 0 to 23); 0 when untinted.
    ArgbColor cellColor(int wday, int hour) const;
    // Column 0 (hours) or 1 to 7 (weekdays) in the grid's coordinates; empty when hidden.
    QRect columnRect(int column) const;
    // The width of a day's column now.
    int columnWidth() const;
    // The scrolled widget that holds the hour grid, and its scroll box.
    QWidget *grid() const;
    QScrollArea *scrollBox() const { return sv; }

    // The day's sun times (hours × 100 + minutes), kept for the owner.
    int sunrisetime = 0;
    int sunsettime = 0;
    std::function<void(SchedulerTime *)> onTimeItemClick;
    std::function<void(int)> onTimeClick;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class Grid;
    friend class Grid;

    void placeScrollBox();
    void centreGrid();
    void placeItems();
    void fillBands();
    void paintGrid(QPainter &painter) const;
    void paintItem(QPainter &painter, const TCalItem &item) const;
    // The entry on top at a place of the grid, or nullptr.
    const TCalItem *itemAt(QPointF position) const;
    void gridReleased(QPointF position);
    void ItemMouseUp(const TCalItem &item);
    void ColumnMouseUp(int column, double y);

    bool tocenter = true;
    int ftype;
    int m_hourHeight = designHourHeight;
    std::vector<std::unique_ptr<TCalItem>> Items;
    std::array<ArgbColor, 7 * 24> cells{};
    QScrollArea *sv;
    Grid *m_grid;
};
