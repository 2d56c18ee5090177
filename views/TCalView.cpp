/*
 * Shows timed entries on a scrolled grid of hours, as one day or as a week of seven columns, and
 * reports clicks through callbacks. After the entries change, updateLayout must run: it gives each
 * entry its column, row and share of the width, and fills cells with the band colour of each hour.
 * The inner Grid widget holds no data of its own; it passes painting, clicks and tooltips to the
 * view, which draws and hit-tests with the same geometry. The view itself paints only the week's
 * header, above the scroll box.
 */
#include "views/TCalView.h"

#include "core/Localisation.h"
#include "core/LocalisedNames.h"
#include "model/ThemeChoice.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QToolTip>
#include <algorithm>

namespace {

constexpr int iconSize = 15;
constexpr int textInset = 3;
// Leaves a gap of 3 pixels after the 15-pixel icon.
constexpr int iconTextX = 18;
constexpr int hoursPerLine = 3;
// The text of the design's rows.
constexpr int smallTextPixels = 11;
// Entries bring their own fill colour, so their text and icons stay black in both designs.
constexpr ArgbColor entryTextColor = 0xFF000000;

// The weekday a column shows: 0 counts as Sunday, values outside 1 to 7 as the nearest end.
int weekColumn(int wday)
{
    // Has to come before the clamp, which would turn 0 into 1, the Monday column.
    if (wday == 0)
        return 7;
    return std::clamp(wday, 1, 7);
}

// Keeps an hour outside the day on the first or last row, so that rows and the indexes into cells
// stay in range.
int rowOf(int hour)
{
    return std::clamp(hour, 0, 23);
}

// Columns count from 1, right of the hour labels: with a width of 100, column 3 starts 200 pixels
// after them.
int columnX(int column, int columnWidth)
{
    return TCalView::hourColumnWidth + (column - 1) * columnWidth;
}

QColor argb(ArgbColor color)
{
    return QColor::fromRgba(color);
}

// Moves each channel from base towards over by share: 0 gives base, 1 gives over. The alpha of
// both is dropped and the result is opaque.
QColor blend(const QColor &base, const QColor &over, double share)
{
    return QColor::fromRgbF(base.redF() + (over.redF() - base.redF()) * share,
                            base.greenF() + (over.greenF() - base.greenF()) * share,
                            base.blueF() + (over.blueF() - base.blueF()) * share);
}

// The grid's own colours: white hours and header over light grey days in the classic look,
// the theme's card and text colours in design one. Entries and bands keep their colours.
struct GridColors
{
    // Ground of the header and of the hour labels.
    QColor face;
    // Ground of the day columns, on which the bands are painted.
    QColor day;
    QColor text;
    // Translucent, so that the lines let bands and entries show through.
    QColor line;
};

GridColors gridColors()
{
    if (getDesign() != 1)
        return {QColor(Qt::white), argb(0xFFCCCCCC), QColor(Qt::black), argb(0x60000000)};
    const QColor face = argb(getCellBGColor());
    const QColor text = argb(getTextColor());
    QColor line = text;
    line.setAlpha(0x50);
    return {face, blend(face, text, 0.12), text, line};
}

// The weekdays' full names Monday to Sunday, or all their short names when a full one is
// wider than its column.
QStringList weekdayCaptions(const QFontMetrics &metrics, int columnWidth)
{
    static const char *const names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                        "Friday", "Saturday", "Sunday"};
    QStringList captions;
    bool fit = true;
    for (const char *name : names) {
        captions.append(Translate(QLatin1String(name)));
        // Keeps 4 pixels free in the column. One name that is too wide switches all seven to short
        // names, so the header does not mix both forms.
        fit = fit && metrics.horizontalAdvance(captions.last()) <= columnWidth - 4;
    }
    if (fit)
        return captions;
    captions.clear();
    // Maps Monday, column 1, to 2 and Sunday, column 7, to 1.
    for (int column = 1; column <= 7; ++column)
        captions.append(ShortDayName(column % 7 + 1)); // short names run from Sunday
    return captions;
}

// The entry's text with its time, which the grid shows by the hour only.
QString itemToolTip(const TCalItem &item)
{
    QString text = item.actionname.isEmpty() ? QString() : item.actionname + QStringLiteral(": ");
    // The minute is padded to two digits and the hour is not, as in "7:05".
    text += QStringLiteral("%1:%2").arg(item.hour).arg(item.minute, 2, 10, QLatin1Char('0'));
    // Sunrise wins if both flags are set. The offset is handed on with 128 added: 15 minutes goes
    // as 143, minus 30 as 98.
    if (item.sunrise || item.sunset) {
        text += QStringLiteral(" (") +
                Translate(item.sunrise ? QStringLiteral("Sunrise") : QStringLiteral("Sunset")) +
                (item.mindiff != 0 ? TimeOffsetText(item.mindiff + 128) : QString()) +
                QLatin1Char(')');
    }
    return text;
}

} // namespace

// Sets the entry's size, icon and label area; placeItems sets its position afterwards and must
// have counted samecount before. In a column 90 wide, an entry with a samecount of 2 becomes 30
// wide. The label area is relative to the entry's own corner, and its width stops at 0 in very
// narrow columns.
void TCalItem::updateLayout(int columnWidth, int hourHeight)
{
    double width = columnWidth;
    if (samecount > 0)
        width /= samecount + 1;
    m_geometry.setSize({width, double(hourHeight)});
    const bool sun = sunrise || sunset;
    if (sun) {
        m_labelRect = QRectF(iconTextX, 0, std::max(0.0, width - iconTextX - 1), hourHeight);
        m_icon = TLocalImages::imageNamedOfColor(sunrise ? QStringLiteral("sunriseicon2")
                                                         : QStringLiteral("sunseticon2"),
                                                 entryTextColor);
    } else {
        m_labelRect = QRectF(textInset, 0, std::max(0.0, width - 2 * textInset), hourHeight);
        m_icon = QImage();
    }
}

// The scrolled hour grid; the view paints it and answers its clicks.
class TCalView::Grid : public QWidget
{
public:
    explicit Grid(TCalView *view)
        : m_view(view)
    {
        // The scroll area resizes its widget to fit, so the height is fixed here and only the
        // width follows the box.
        setFixedHeight(view->gridHeight());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_view->paintGrid(painter);
    }
    // The columns follow the grid's width (see columnWidth), and the entries their columns.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The bands are kept by hour and need no new layout for a new width. The header does need
        // a repaint, as the view draws it with the same column width.
        m_view->placeItems();
        m_view->update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
            m_view->gridReleased(event->position());
    }
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QWidget::event(event);
        auto *help = static_cast<QHelpEvent *>(event);
        if (const TCalItem *item = m_view->itemAt(help->pos()))
            QToolTip::showText(help->globalPos(), itemToolTip(*item), this);
        else
            QToolTip::hideText();
        // Reports the tooltip event as handled, also between entries, where any tip still showing
        // is hidden.
        return true;
    }

private:
    TCalView *m_view;
};

TCalView::TCalView(int stype, QWidget *parent)
    : QWidget(parent)
    , ftype(stype)
    , sv(new QScrollArea(this))
    , m_grid(new Grid(this))
{
    sv->setFrameShape(QFrame::NoFrame);
    sv->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sv->setWidgetResizable(true);
    // The scroll area takes ownership of the grid, which was made without a parent.
    sv->setWidget(m_grid);
    placeScrollBox();
}

TCalView::~TCalView() = default;

// The grid gets its new height before the layout and the centring, since centreGrid works out the
// scroll range from it.
void TCalView::setHourHeight(int height)
{
    if (height == m_hourHeight)
        return;
    m_hourHeight = height;
    m_grid->setFixedHeight(gridHeight());
    tocenter = true;
    updateLayout();
    centreGrid();
}

QFont TCalView::textFont() const
{
    // The widget's own font serves as long as one line of it fits into an hour row.
    if (QFontMetrics(font()).height() <= m_hourHeight)
        return font();
    QFont small = font();
    small.setPixelSize(smallTextPixels);
    return small;
}

QWidget *TCalView::grid() const
{
    return m_grid;
}

// Each entry is allocated on its own, so the returned pointer stays valid while more are added,
// until removeAllItems. The caller fills in the fields and then calls updateLayout.
TCalItem *TCalView::addItem()
{
    Items.push_back(std::make_unique<TCalItem>());
    return Items.back().get();
}

void TCalView::removeAllItems()
{
    // Pointers from addItem and itemAt end here. The band colours stay in cells until updateLayout
    // fills them anew.
    Items.clear();
    m_grid->update();
}

void TCalView::placeScrollBox()
{
    // The day view has no header, so its scroll box starts at the top.
    const int top = isDayView() ? 0 : headerHeight;
    sv->setGeometry(0, top, width(), std::max(0, height() - top));
}

void TCalView::updateLayout()
{
    // Comes first because a new box size can change the grid's width, from which placeItems takes
    // the column width.
    placeScrollBox();
    placeItems();
    fillBands();
    update();
    m_grid->update();
}

// Entries with the same weekday and hour share the column side by side. samecount is the number of
// others in that slot, samenr the number of those earlier in the list: three entries in a column
// 90 wide get samenr 0, 1 and 2 and stand at 0, 30 and 60.
void TCalView::placeItems()
{
    const bool day = isDayView();
    for (size_t index = 0; index < Items.size(); ++index) {
        TCalItem &item = *Items[index];
        item.samecount = 0;
        item.samenr = 0;
        for (size_t other = 0; other < Items.size(); ++other) {
            if (other == index || Items[other]->wday != item.wday ||
                Items[other]->hour != item.hour)
                continue;
            ++item.samecount;
            if (other < index)
                ++item.samenr;
        }
        item.updateLayout(columnWidth(), m_hourHeight);
        item.m_column = day ? 1 : weekColumn(item.wday);
        const int slotWidth = columnWidth() / (item.samecount + 1);
        // The position is relative to the entry's column; paintItem and itemAt add the column's
        // left edge.
        item.m_geometry.moveTo(item.samenr * slotWidth, rowOf(item.hour) * m_hourHeight);
    }
}

// Each entry with a colour in continues tints the hours from its own up to the next such entry, in
// list order, and the last one wraps round to the first. A single such entry on Wednesday at 8
// therefore colours the whole week: Wednesday from 8, Thursday to Sunday, Monday and Tuesday, then
// Wednesday up to 8.
void TCalView::fillBands()
{
    cells.fill(0);
    const bool day = isDayView();
    const auto tint = [this](int wday, int from, int to, ArgbColor colour) {
        // The end hour is excluded. Tuesday at 5 has the index 24 + 5 = 29.
        for (int hour = std::max(from, 0); hour < std::min(to, 24); ++hour)
            cells[(wday - 1) * 24 + hour] = colour;
    };
    const auto weekdayOf = [day](const TCalItem &item) { return day ? 1 : weekColumn(item.wday); };
    // The hours from one entry up to another (that one's hour excluded).
    const auto band = [&](const TCalItem &from, const TCalItem &to, ArgbColor colour) {
        const int fromDay = weekdayOf(from);
        const int toDay = weekdayOf(to);
        const int fromHour = rowOf(from.hour);
        const int toHour = rowOf(to.hour);
        if (fromDay == toDay) {
            tint(fromDay, fromHour, toHour, colour);
            return;
        }
        // From Monday 22 to Wednesday 6 this tints Monday 22 and 23, all of Tuesday and Wednesday
        // 0 to 5.
        tint(fromDay, fromHour, 24, colour);
        for (int wday = fromDay + 1; wday < toDay; ++wday)
            tint(wday, 0, 24, colour);
        tint(toDay, 0, toHour, colour);
    };

    const TCalItem *first = nullptr;
    const TCalItem *previous = nullptr;
    for (const auto &item : Items) {
        // An entry without a band colour does not end a band; the one before runs on through it.
        if (item->continues == 0)
            continue;
        if (previous)
            band(*previous, *item, previous->continues);
        else
            first = item.get();
        previous = item.get();
    }
    if (!previous)
        return;
    // The last band runs on past the end of the day or week into the first one.
    const int lastDay = weekdayOf(*previous);
    tint(lastDay, rowOf(previous->hour), 24, previous->continues);
    for (int wday = lastDay + 1; wday <= 7 && !day; ++wday)
        tint(wday, 0, 24, previous->continues);
    const int firstDay = weekdayOf(*first);
    for (int wday = 1; wday < firstDay; ++wday)
        tint(wday, 0, 24, previous->continues);
    tint(firstDay, 0, rowOf(first->hour), previous->continues);
}

void TCalView::setTo8h()
{
    tocenter = true;
    centreGrid();
}

void TCalView::centreGrid()
{
    // The scroll box has no frame and no horizontal bar: all of its height shows hours. Its
    // place and range are set here too, as the box itself sets them only once it has been
    // resized, which a hidden view is not.
    placeScrollBox();
    const int visible = sv->height();
    // Cleared even when everything fits and nothing has to scroll, so later resizes leave the
    // scroll position to the user.
    tocenter = false;
    if (visible >= gridHeight())
        return;
    QScrollBar *bar = sv->verticalScrollBar();
    bar->setRange(0, gridHeight() - visible);
    // A grid 960 high in a box of 400 scrolls to 480 - 200 = 280, which puts its middle in the
    // middle of the box.
    bar->setValue(gridHeight() / 2 - visible / 2);
}

ArgbColor TCalView::cellColor(int wday, int hour) const
{
    // Arguments outside the week or day give 0, the same value as an hour without a band.
    if (wday < 1 || wday > 7 || hour < 0 || hour > 23)
        return 0;
    return cells[(wday - 1) * 24 + hour];
}

QRect TCalView::columnRect(int column) const
{
    if (column == 0)
        return {0, 0, hourColumnWidth, gridHeight()};
    // Columns that are not shown give an empty rectangle, which contains no point; gridReleased
    // relies on this when it tries all seven in the day view.
    if (column < 1 || column > 7 || (isDayView() && column > 1))
        return {};
    return {columnX(column, columnWidth()), 0, columnWidth(), gridHeight()};
}

int TCalView::columnWidth() const
{
    // The week's seven columns share the grid's width: every day stays in sight in a narrow
    // editor, and a grown editor gives them its room. The day's one column fills a wider view.
    const int room = m_grid->width() - hourColumnWidth;
    if (isDayView())
        return std::max(int(dayColumnWidth), room);
    // Whole pixels only: a room of 705 gives columns of 100 and leaves 5 pixels free at the right.
    // The fixed width serves while the grid has no room yet, and the minimum of 1 keeps the width
    // from becoming 0.
    return room <= 0 ? weekColumnWidth : std::max(room / 7, 1);
}

void TCalView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayout();
    if (tocenter)
        centreGrid();
}

void TCalView::paintEvent(QPaintEvent *)
{
    if (isDayView())
        return;
    const GridColors colours = gridColors();
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), headerHeight), colours.face);
    const QFont font = textFont();
    painter.setFont(font);
    painter.setPen(colours.text);
    // Hides QWidget::width() from here on, so the fill across the whole header has to stand above.
    const int width = columnWidth();
    const QStringList captions = weekdayCaptions(QFontMetrics(font), width);
    for (int column = 1; column <= 7; ++column) {
        painter.drawText(QRect(columnX(column, width), 0, width, headerHeight), Qt::AlignCenter,
                         captions[column - 1]);
    }
    for (int column = 1; column <= 7; ++column)
        painter.fillRect(QRect(columnX(column, width), 0, 1, headerHeight), colours.line);
}

// The order decides what stays visible: grounds first, then bands, entries and lastly the lines,
// which run over the entries.
void TCalView::paintGrid(QPainter &painter) const
{
    const GridColors colours = gridColors();
    const bool day = isDayView();
    painter.fillRect(m_grid->rect(), colours.face);

    painter.setFont(textFont());
    painter.setPen(colours.text);
    for (int hour = 0; hour < 24; ++hour) {
        painter.drawText(QRect(0, hour * m_hourHeight, hourColumnWidth - 5, m_hourHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1:00").arg(hour));
    }

    for (int column = 1; column <= (day ? 1 : 7); ++column) {
        const QRect place = columnRect(column);
        painter.fillRect(place, colours.day);
        for (int hour = 0; hour < 24; ++hour) {
            if (const ArgbColor band = cells[(column - 1) * 24 + hour]) {
                painter.fillRect(QRect(place.x(), hour * m_hourHeight, place.width(), m_hourHeight),
                                 argb(band));
            }
        }
    }

    for (const auto &item : Items)
        paintItem(painter, *item);

    const int wide = m_grid->width();
    for (int line = 1; line <= 24 / hoursPerLine; ++line)
        painter.fillRect(QRect(0, line * hoursPerLine * m_hourHeight, wide, 1), colours.line);
    for (int column = 1; column <= 7; ++column) {
        if (!day || column == 1 || column == 7)
            painter.fillRect(QRect(columnX(column, columnWidth()), 0, 1, gridHeight()),
                             colours.line);
    }
}

void TCalView::paintItem(QPainter &painter, const TCalItem &item) const
{
    const QRectF place = item.geometry().translated(columnRect(item.column()).topLeft());
    // The clip and the pen set for this entry must not reach the next one, hence the save here and
    // the restore at the end.
    painter.save();
    painter.setClipRect(place);
    const QColor fill = argb(item.color);
    if (fill.alpha() > 0) {
        painter.fillRect(place, fill);
        painter.setPen(QPen(fill.darker(130), 1));
    } else {
        // An entry without an action has no colour; its outline keeps it in sight.
        painter.setPen(QPen(gridColors().text, 1, Qt::DashLine));
    }
    // Half a pixel inwards keeps the outline, one pixel wide, inside the clip.
    painter.drawRect(place.adjusted(0.5, 0.5, -0.5, -0.5));
    if (!item.icon().isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(place.topLeft(), QSizeF(iconSize, iconSize)), item.icon());
    }
    const QFont font = textFont();
    painter.setFont(font);
    painter.setPen(fill.alpha() > 0 ? argb(entryTextColor) : gridColors().text);
    const QRectF text = item.labelRect().translated(place.topLeft());
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(item.actionname, Qt::ElideRight, int(text.width())));
    painter.restore();
}

// Takes a position in grid coordinates and shifts each entry just as paintItem does, so a hit
// matches what is drawn. Null when no entry lies there.
const TCalItem *TCalView::itemAt(QPointF position) const
{
    // The entries added last lie on top.
    for (auto entry = Items.rbegin(); entry != Items.rend(); ++entry) {
        const TCalItem &item = **entry;
        if (item.geometry().translated(columnRect(item.column()).topLeft()).contains(position))
            return &item;
    }
    return nullptr;
}

void TCalView::gridReleased(QPointF position)
{
    // An entry takes the click before the column under it. A click on the hour labels or on the
    // pixels left over at the right does nothing.
    if (const TCalItem *item = itemAt(position)) {
        ItemMouseUp(*item);
        return;
    }
    for (int column = 1; column <= 7; ++column) {
        if (columnRect(column).contains(position.toPoint())) {
            ColumnMouseUp(column, position.y());
            return;
        }
    }
}

void TCalView::ItemMouseUp(const TCalItem &item)
{
    if (onTimeItemClick)
        onTimeItemClick(item.stime);
}

void TCalView::ColumnMouseUp(int column, double y)
{
    if (!onTimeClick)
        return;
    // In the week view the code is 100 times the column plus the hour: with rows 20 high, a click
    // at 85 in column 3 gives 304. The day view passes the hour alone, here 4.
    const int code = isDayView() ? 0 : 100 * column;
    onTimeClick(code + std::clamp(qRound(y) / m_hourHeight, 0, 23));
}
