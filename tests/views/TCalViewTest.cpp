/*
 * Checks the calendar view's layout, colours and clicks in its week and day forms. The fixture's
 * show() builds a fresh view from short entry descriptions and lays it out; the tests then read
 * geometry, band colours or grabbed pixels, or click on the grid and catch the callbacks. Entries
 * are changed through their fields, so updateLayout() has to follow before the result is read. At
 * the default row height an hour is 15 px, the hour column is 40 px wide, and a weekday column is
 * 65 px wide in a view 513 px wide.
 */
#include "views/TCalView.h"
#include "core/SchedulerListItem.h"
#include "support/WaitUntil.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QFontMetrics>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int dayView = 1;
constexpr int weekView = 0;
constexpr ArgbColor green = 0xFF9DE488;
constexpr ArgbColor red = 0xFFF9616A;
constexpr ArgbColor blue = 0xFF7BC7F5;

struct Entry
{
    int wday;
    int hour;
    // The colour of the band that starts at this entry; 0 means that it starts none.
    ArgbColor continues = 0;
};

class TCalViewTest : public ::testing::Test
{
protected:
    // The design is global and some tests change it, so each one begins with design 0.
    void SetUp() override { setDesign(0); }

    TCalView &show(int type, const std::vector<Entry> &entries)
    {
        // Replacing the view destroys the previous one with its items before the times they point
        // to are cleared below.
        view = std::make_unique<TCalView>(type);
        view->resize(type == dayView ? QSize(257, 361) : QSize(513, 225));
        times.clear();
        // Each item keeps a pointer into times. Without the reserve a later push_back could move
        // the vector's storage and leave the earlier pointers dangling.
        times.reserve(entries.size());
        for (const Entry &entry : entries) {
            times.push_back({});
            TCalItem *item = view->addItem();
            item->wday = entry.wday;
            item->hour = entry.hour;
            item->continues = entry.continues;
            item->color = 0xFF6CDA4B;
            item->stime = &times.back();
        }
        // Places and bands are worked out from the fields set above, so this comes after the last
        // entry.
        view->updateLayout();
        view->show();
        return *view;
    }

    // The band colour of every hour of the week, by weekday (1 to 7) and hour.
    std::vector<ArgbColor> bands() const
    {
        std::vector<ArgbColor> colours;
        for (int wday = 1; wday <= 7; ++wday) {
            for (int hour = 0; hour < 24; ++hour)
                colours.push_back(view->cellColor(wday, hour));
        }
        return colours;
    }

    std::unique_ptr<TCalView> view;
    std::vector<SchedulerTime> times;
};

// Colours of the week hour by hour: runs of (first weekday, first hour, hours, colour).
struct Span
{
    // A run counts on over midnight but not past the end of Sunday: {1, 18, 6 + 6 * 24} fills
    // indexes 18 to 167, the last of 168. One hour more would write outside the vector, so a band
    // that wraps round needs a second run from Monday 0 h.
    int wday;
    int hour;
    int hours;
    ArgbColor colour;
};

std::vector<ArgbColor> week(const std::vector<Span> &runs)
{
    // 0 stands for an hour without a band, so hours that no run names are expected to be untinted.
    std::vector<ArgbColor> colours(7 * 24, 0);
    for (const Span &run : runs) {
        for (int step = 0; step < run.hours; ++step)
            colours[(run.wday - 1) * 24 + run.hour + step] = run.colour;
    }
    return colours;
}

} // namespace

TEST_F(TCalViewTest, EntriesTakeTheirWeekdayAndHourAndShareASlot)
{
    struct Case
    {
        const char *what;
        int type;
        std::vector<Entry> entries;
        // Per entry: column, x and y in the column, width.
        std::vector<std::tuple<int, double, double, double>> places;
    };
    // y is the hour times 15, so 14 h lies at 210. Entries of one hour divide the column's width,
    // but each starts at a multiple of that width cut to whole pixels: three in 65 px are 21.67
    // wide and start at 0, 21 and 42, not 43. Hours are held within 0 to 23, so 31 ends up at 23 *
    // 15 = 345.
    const Case cases[] = {
        {"one entry on Wednesday", weekView, {{3, 9}}, {{3, 0, 135, 65}}},
        {"three on Tuesday at 14 h",
         weekView,
         {{2, 14}, {2, 14}, {2, 14}},
         {{2, 0, 210, 65.0 / 3}, {2, 21, 210, 65.0 / 3}, {2, 42, 210, 65.0 / 3}}},
        {"other hours and days do not share",
         weekView,
         {{2, 14}, {2, 15}, {1, 14}, {2, 14}},
         {{2, 0, 210, 32.5}, {2, 0, 225, 65}, {1, 0, 210, 65}, {2, 32, 210, 32.5}}},
        {"weekday 0 is Sunday, others out of range the nearest end",
         weekView,
         {{0, 1}, {9, 2}, {-3, 3}},
         {{7, 0, 15, 65}, {7, 0, 30, 65}, {1, 0, 45, 65}}},
        {"hours out of range stay on the grid",
         weekView,
         {{1, -1}, {1, 31}},
         {{1, 0, 0, 65}, {1, 0, 345, 65}}},
        {"the day view has one wide column",
         dayView,
         {{1, 0}, {1, 23}},
         {{1, 0, 0, 215}, {1, 0, 345, 215}}},
        {"two at one hour of the day",
         dayView,
         {{1, 7}, {1, 7}},
         {{1, 0, 105, 107.5}, {1, 107, 105, 107.5}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        show(c.type, c.entries);
        ASSERT_EQ(view->items().size(), c.places.size());
        for (size_t index = 0; index < c.places.size(); ++index) {
            // Items are read in the order they were added, which need not be their order in the
            // week.
            const TCalItem &item = *view->items()[index];
            const auto [column, x, y, width] = c.places[index];
            EXPECT_EQ(item.column(), column) << index;
            EXPECT_DOUBLE_EQ(item.geometry().x(), x) << index;
            EXPECT_DOUBLE_EQ(item.geometry().y(), y) << index;
            EXPECT_DOUBLE_EQ(item.geometry().width(), width) << index;
            EXPECT_DOUBLE_EQ(item.geometry().height(), 15) << index;
        }
    }
}

TEST_F(TCalViewTest, ContinuingEntriesTintTheHoursUpToTheNextOne)
{
    struct Case
    {
        const char *what;
        int type;
        std::vector<Entry> entries;
        std::vector<Span> expected;
    };
    // A band runs from its entry to the next one with a colour, and the last band goes on from
    // Monday 0 h to the first entry. From Monday 22 h to Wednesday 3 h that makes 2 + 24 + 3 = 29
    // hours. In the day view the band wraps within the one day, so its runs add up to 24 and the
    // other days stay 0.
    const Case cases[] = {
        {"no continuing entry", weekView, {{1, 8}, {3, 12}}, {}},
        {"one continuing entry wraps round to itself",
         weekView,
         {{4, 10, green}},
         {{1, 0, 7 * 24, green}}},
        {"on and off on one Monday",
         weekView,
         {{1, 8, green}, {1, 18, red}},
         {{1, 0, 8, red}, {1, 8, 10, green}, {1, 18, 6 + 6 * 24, red}}},
        {"a band over several days",
         weekView,
         {{1, 22, green}, {3, 3, red}},
         {{1, 0, 22, red}, {1, 22, 2 + 24 + 3, green}, {3, 3, 21 + 4 * 24, red}}},
        {"entries without a colour of their own are passed over",
         weekView,
         {{2, 6, green}, {2, 9}, {5, 20, blue}},
         {{1, 0, 24 + 6, blue}, {2, 6, 18 + 2 * 24 + 20, green}, {5, 20, 4 + 2 * 24, blue}}},
        {"three bands in the day view",
         dayView,
         {{1, 6, green}, {1, 12, blue}, {1, 20, red}},
         {{1, 0, 6, red}, {1, 6, 6, green}, {1, 12, 8, blue}, {1, 20, 4, red}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        show(c.type, c.entries);
        EXPECT_EQ(bands(), week(c.expected));
    }
}

TEST_F(TCalViewTest, PaintsEntriesAndBandsInTheirColours)
{
    show(weekView, {{2, 1, green}, {2, 4, red}});
    // The entries' own colours differ from their band colours, so that a pixel tells which of the
    // two was painted.
    view->items()[0]->color = 0xFFFC0D1B;
    view->items()[1]->color = 0xFF36ADF5;
    view->updateLayout();
    const QImage grid = view->grid()->grab().toImage();
    const QRect tuesday = view->columnRect(2);
    // Samples the middle of an hour's row, 7 px into its 15, at x pixels from the column's left
    // edge. The alpha bits are set so that the value compares with the opaque constants.
    const auto at = [&](int hour, int x) {
        return grid.pixel(tuesday.x() + x, hour * TCalView::designHourHeight + 7) | 0xFF000000;
    };
    EXPECT_EQ(at(1, 50), 0xFFFC0D1Bu); // the first entry
    EXPECT_EQ(at(2, 30), green);       // its band
    EXPECT_EQ(at(4, 50), 0xFF36ADF5u); // the second entry
    EXPECT_EQ(at(5, 30), red);         // the band wrapping round
    EXPECT_EQ(at(0, 30), red);
    const QRect monday = view->columnRect(1);
    // Monday 20 h lies before the first entry, Tuesday 1 h, so it shows the last band, which wraps
    // round the week.
    EXPECT_EQ(grid.pixel(monday.x() + 30, 20 * 15 + 7) | 0xFF000000, red);
}

TEST_F(TCalViewTest, TheGridTakesTheColoursOfTheDesign)
{
    struct Case
    {
        int design;
        int scheme;
        QRgb face;
    };
    for (const Case &c : {Case{0, 0, 0xFFFFFFFF}, Case{1, 4, 0xFF212436}, Case{1, 1, 0xFFFFFFFF}}) {
        SCOPED_TRACE(c.design * 10 + c.scheme);
        // The design is set before the view is built, so this checks the colours a new view takes,
        // not a change under an existing one.
        setDesign(c.design, c.scheme);
        show(weekView, {});
        const QImage grid = view->grid()->grab().toImage();
        const QImage whole = view->grab().toImage();
        EXPECT_EQ(grid.pixel(2, 2), c.face);
        EXPECT_EQ(whole.pixel(2, 2), c.face); // the weekday header
    }
    // SetUp resets the design only for this fixture; tests outside it would otherwise inherit the
    // last one.
    setDesign(0);
}

TEST_F(TCalViewTest, ReleasesReportTheEntryOrTheEmptyHour)
{
    struct Case
    {
        const char *what;
        int type;
        QPoint at;
        int entry; // index of the entry reported, or -1
        int code;  // the hour code reported, or -1
    };
    // The hour column's 40 px and the three days before Thursday: 40 + 195 = 235.
    const int thursday = 40 + 3 * 65;
    const Case cases[] = {
        {"an empty hour on Thursday", weekView, {thursday + 10, 100}, -1, 406},
        {"an empty hour of the day view", dayView, {100, 100}, -1, 6},
        {"the last hour", weekView, {thursday + 10, 359}, -1, 423},
        {"the first entry of Tuesday 14 h", weekView, {40 + 65 + 5, 14 * 15 + 5}, 0, -1},
        {"the third entry of Tuesday 14 h", weekView, {40 + 65 + 50, 14 * 15 + 5}, 2, -1},
        {"an entry of the day view", dayView, {40 + 200, 3 * 15 + 5}, 3, -1},
        {"the hour column", weekView, {20, 100}, -1, -1},
    };
    // The hour code is weekday * 100 + hour in the week view and the bare hour in the day view. On
    // Thursday y = 100 is row 100 / 15 = 6, hence 406, and y = 359 is row 23, hence 423. A click
    // on an entry reports the entry alone, and one on the hour column reports nothing.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The same four entries serve each case. The three on Tuesday share a slot, where x = 50
        // falls on the third, which starts at 42.
        show(c.type, {{2, 14}, {2, 14}, {2, 14}, {1, 3}});
        SchedulerTime *clicked = nullptr;
        int code = -1;
        view->onTimeItemClick = [&](SchedulerTime *time) { clicked = time; };
        view->onTimeClick = [&](int value) { code = value; };
        QTest::mouseClick(view->grid(), Qt::LeftButton, {}, c.at);
        // The callback has to pass on the very SchedulerTime given as the item's stime, so the
        // address is compared.
        EXPECT_EQ(clicked, c.entry < 0 ? nullptr : &times[size_t(c.entry)]);
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(TCalViewTest, TheDayViewHidesTheHeaderAndTheOtherDays)
{
    show(dayView, {});
    // Without the weekday header the scroll box fills the view; in the week view below it starts
    // at 25 and loses that height, 225 - 25 = 200.
    EXPECT_EQ(view->scrollBox()->geometry(), QRect(0, 0, 257, 361));
    EXPECT_EQ(view->columnRect(1), QRect(40, 0, 215, 360));
    for (int column = 2; column <= 7; ++column)
        EXPECT_TRUE(view->columnRect(column).isEmpty()) << column;

    show(weekView, {});
    EXPECT_EQ(view->scrollBox()->geometry(), QRect(0, 25, 513, 200));
    // Sunday comes after the hour column and six days: 40 + 6 * 65 = 430.
    EXPECT_EQ(view->columnRect(7), QRect(430, 0, 65, 360));
}

// The week's days share the view's width: a narrow editor keeps all seven in sight (Saturday
// and Sunday lay beyond the view's edge at 400 px), a grown one leaves no empty band beside
// Sunday (half the grid stood empty at 1920 px), and a tap still finds its day.
TEST_F(TCalViewTest, TheWeeksDaysShareTheViewsWidth)
{
    show(weekView, {{7, 9}});
    for (const int width : {513, 400, 300, 1000}) {
        view->resize(width, 225);
        const QWidget &grid = *view->grid();
        EXPECT_LE(view->columnRect(7).right(), grid.width() - 1) << "at " << width;
        // right() is the last pixel inside the rectangle, so at most 7 px may stay free beside
        // Sunday. Seven columns of whole pixels can leave a remainder of up to 6.
        EXPECT_GE(view->columnRect(7).right(), grid.width() - 8) << "at " << width;
        EXPECT_EQ(view->columnRect(1).left(), 40) << "at " << width;
        int code = -1;
        view->onTimeClick = [&code](int clicked) { code = clicked; };
        const QPoint sunday = view->columnRect(7).center();
        QTest::mouseClick(view->grid(), Qt::LeftButton, {}, {sunday.x(), 2 * 15 + 3});
        // Sunday is weekday 7 and y = 33 lies in row 2. The entry at 9 h is out of the way of this
        // click.
        EXPECT_EQ(code, 702) << "at " << width;
    }
}

// The one-column editor's taller rows: the hours and the entries in the view's own font where
// a line of it fits, a tap finds its hour, and the day's column fills a wider view.
TEST_F(TCalViewTest, TallerRowsWriteInTheViewsFontAndTakeTheirTaps)
{
    show(dayView, {{1, 3}});
    // One pixel less than a line of text needs, so the view must fall back to another font.
    view->setHourHeight(QFontMetrics(view->font()).height() - 1);
    EXPECT_NE(view->textFont(), view->font()) << "rows lower than a line";
    view->setHourHeight(30);
    view->resize(330, 360);
    EXPECT_EQ(view->textFont(), view->font());
    EXPECT_EQ(view->grid()->height(), 24 * 30);
    EXPECT_EQ(view->columnRect(1).right(), view->grid()->width() - 1);
    EXPECT_EQ(view->items()[0]->geometry().top(), 3 * 30);
    EXPECT_EQ(view->items()[0]->geometry().height(), 30);
    int code = -1;
    view->onTimeClick = [&code](int clicked) { code = clicked; };
    view->scrollBox()->verticalScrollBar()->setValue(0);
    QTest::mouseClick(view->grid(), Qt::LeftButton, {}, {200, 5 * 30 + 25});
    // y = 175 is in row 5 at 30 px an hour; with the default 15 px it would be row 11, so the
    // click has to use the height that was set.
    EXPECT_EQ(code, 5);
}

TEST_F(TCalViewTest, SunTimesShowTheirIconBesideTheText)
{
    // In order these become an entry without a sun time, a sunrise, a sunset, and one with both
    // marks.
    show(weekView, {{1, 5}, {1, 6}, {1, 7}, {1, 8}});
    view->items()[1]->sunrise = true;
    view->items()[2]->sunset = true;
    view->items()[3]->sunrise = true;
    view->items()[3]->sunset = true;
    view->updateLayout();
    const QImage sunrise =
        TLocalImages::imageNamedOfColor(QStringLiteral("sunriseicon2"), 0xFF000000);
    const QImage sunset =
        TLocalImages::imageNamedOfColor(QStringLiteral("sunseticon2"), 0xFF000000);
    ASSERT_FALSE(sunrise.isNull());
    EXPECT_TRUE(view->items()[0]->icon().isNull());
    EXPECT_EQ(view->items()[0]->labelRect().x(), 3);
    EXPECT_EQ(view->items()[1]->icon(), sunrise);
    // The text moves from 3 to 18, which leaves 15 px for the icon.
    EXPECT_EQ(view->items()[1]->labelRect().x(), 18);
    EXPECT_EQ(view->items()[2]->icon(), sunset);
    // With both marks set, sunrise wins.
    EXPECT_EQ(view->items()[3]->icon(), sunrise);
}

TEST_F(TCalViewTest, TheWeekIsCentredOnTheMiddleOfTheDay)
{
    show(weekView, {});
    QScrollBar *bar = view->scrollBox()->verticalScrollBar();
    // The scroll position is not there right after show(), so the test waits for it instead of
    // reading at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }));
    const int visible = view->scrollBox()->viewport()->height();
    // 180 is noon, 12 * 15, and half the visible height is taken off to bring it to the middle.
    EXPECT_EQ(bar->value(), 180 - visible / 2);

    bar->setValue(0);
    // One pixel more is enough to cause another resize; the pending events are run so that a late
    // centring would show too.
    view->resize(513, 226);
    orvixtest::runPendingEvents();
    EXPECT_EQ(bar->value(), 0); // only the first resize centres
    // Whatever its name says, the call goes to the same middle of the day as the first centring.
    view->setTo8h();
    EXPECT_EQ(bar->value(), 180 - view->scrollBox()->viewport()->height() / 2);
}

TEST_F(TCalViewTest, RemovingAllEntriesClearsTheBands)
{
    // A single green entry tints the whole week, so any hour left over would show in the
    // comparison with 168 zeros.
    show(weekView, {{1, 8, green}});
    view->removeAllItems();
    view->updateLayout();
    EXPECT_TRUE(view->items().empty());
    EXPECT_EQ(bands(), week({}));
}
