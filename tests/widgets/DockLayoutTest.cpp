/*
 * Checks how docked items share out an area, first through the plain function DockRects and then
 * through DockLayout with real widgets. DockRects takes items with a dock side, a size and margins
 * and returns one rectangle for each; DockLayout must come to the same places while children hide,
 * grow, leave or are replaced. The last fixture uses DockRects as the reference: after each change
 * to a long column, the layout's result is compared with a stacking of all rows from scratch.
 */
#include "widgets/DockLayout.h"

#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Expected rectangles stand in the order of the items, not in the order of placing. With margins,
// a left child 30 wide takes a strip of 5 + 30 + 5 = 40 and is 100 - 2 - 3 = 95 high; the client
// then starts at 40 + 1 = 41 and is 160 - 2 = 158 wide. With too little room, a top of 80 leaves
// 20 of the 50 asked for by the bottom, and margins of 60 + 60 in a height of 100 give a height of
// 0, not a negative one.
TEST(DockLayoutTest, DockingOrderAndExtents)
{
    struct Case
    {
        const char *name;
        QList<DockedItem> items;
        QList<QRect> expected;
    };
    const QRect area(0, 0, 200, 100);
    const Case cases[] = {
        {"top items in list order",
         {{Dock::Top, {0, 10}}, {Dock::Top, {0, 20}}, {Dock::Client, {}}},
         {{0, 0, 200, 10}, {0, 10, 200, 20}, {0, 30, 200, 70}}},
        {"most-top before top, most-bottom before bottom",
         {{Dock::Top, {0, 10}},
          {Dock::MostTop, {0, 5}},
          {Dock::Bottom, {0, 10}},
          {Dock::MostBottom, {0, 5}}},
         {{0, 5, 200, 10}, {0, 0, 200, 5}, {0, 85, 200, 10}, {0, 95, 200, 5}}},
        {"sides take the height left by top and bottom",
         {{Dock::Left, {30, 0}}, {Dock::Top, {0, 10}}, {Dock::Right, {40, 0}}, {Dock::Client, {}}},
         {{0, 10, 30, 90}, {0, 0, 200, 10}, {160, 10, 40, 90}, {30, 10, 130, 90}}},
        {"most-left and most-right before top",
         {{Dock::Top, {0, 10}}, {Dock::MostLeft, {20, 0}}, {Dock::MostRight, {20, 0}}},
         {{20, 0, 160, 10}, {0, 0, 20, 100}, {180, 0, 20, 100}}},
        {"a strip never exceeds the room left",
         {{Dock::Top, {0, 80}}, {Dock::Bottom, {0, 50}}},
         {{0, 0, 200, 80}, {0, 80, 200, 20}}},
        {"undocked items are left alone", {{Dock::None, {10, 10}}}, {QRect()}},
        {"margins keep room around a child",
         {{Dock::Left, {30, 0}, {5, 2, 5, 3}}, {Dock::Client, {}, {1, 1, 1, 1}}},
         {{5, 2, 30, 95}, {41, 1, 158, 98}}},
        {"a strip too small for its margins leaves an empty child",
         {{Dock::Top, {0, 10}, {0, 60, 0, 60}}},
         {{0, 60, 200, 0}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DockRects(area, c.items), c.expected) << c.name;
}

TEST(DockLayoutTest, LayoutPlacesVisibleChildrenOnResize)
{
    QWidget parent;
    auto *dock = new DockLayout(&parent);
    auto *header = new QWidget;
    header->resize(10, 40);
    auto *body = new QWidget;
    auto *footer = new QWidget;
    footer->resize(10, 25);
    dock->addWidget(header, Dock::Top);
    dock->addWidget(body, Dock::Client);
    dock->addWidget(footer, Dock::Bottom);
    parent.resize(300, 200);
    // The layout is driven by hand, since the parent is not shown. The client gets what the strips
    // leave: 200 - 40 - 25 = 135.
    dock->setGeometry(parent.rect());
    EXPECT_EQ(header->geometry(), QRect(0, 0, 300, 40));
    EXPECT_EQ(body->geometry(), QRect(0, 40, 300, 135));
    EXPECT_EQ(footer->geometry(), QRect(0, 175, 300, 25));

    // A hidden child gives its strip to the client, 135 + 25 = 160, but stays registered with its
    // dock side.
    footer->hide();
    dock->setGeometry(parent.rect());
    EXPECT_EQ(body->geometry(), QRect(0, 40, 300, 160));
    EXPECT_EQ(dock->dock(footer), Dock::Bottom);

    // Side margins narrow the header to 300 - 20 = 280, while the bottom one widens its strip to
    // 45, so the body keeps 155. The footer is still hidden here.
    dock->setMargins(header, {10, 0, 10, 5});
    dock->setGeometry(parent.rect());
    EXPECT_EQ(header->geometry(), QRect(10, 0, 280, 40));
    EXPECT_EQ(body->geometry(), QRect(0, 45, 300, 155));
    EXPECT_EQ(dock->margins(header), QMargins(10, 0, 10, 5));
    // A widget the layout does not hold gives empty margins rather than an error.
    EXPECT_EQ(dock->margins(&parent), QMargins());
}

TEST(DockLayoutTest, AChildSquashedForLackOfRoomGetsItsExtentBackWithTheRoom)
{
    QWidget parent;
    auto *dock = new DockLayout(&parent);
    auto *first = new QWidget;
    first->resize(10, 60);
    auto *last = new QWidget;
    last->resize(10, 60);
    dock->addWidget(first, Dock::Top);
    dock->addWidget(last, Dock::Top, {0, 0, 0, 10});
    // The first child takes 60 of the 80, and the bottom margin takes 10 of the 20 left, so the
    // last child is squashed to 10. That height must not replace the wanted 60, or the child could
    // not grow back below.
    dock->setGeometry(QRect(0, 0, 100, 80));
    EXPECT_EQ(last->geometry(), QRect(0, 60, 100, 10));
    EXPECT_EQ(dock->wantedSize(last), QSize(10, 60)) << "squashed, not asked for";

    dock->setGeometry(QRect(0, 0, 100, 200));
    EXPECT_EQ(last->geometry(), QRect(0, 60, 100, 60));
    // A height the child sets itself is its new extent.
    last->resize(100, 30);
    EXPECT_EQ(dock->wantedSize(last), QSize(100, 30));
    dock->setGeometry(QRect(0, 0, 100, 200));
    EXPECT_EQ(last->geometry(), QRect(0, 60, 100, 30));
}

} // namespace

namespace {

// The page's rows come and go by the thousand: the look-up of a child and the height they
// need must stay right as entries leave from the middle, the end, or all at once.
TEST(DockLayoutTest, LookUpsAndExtentFollowEntriesThatComeAndGo)
{
    QWidget parent;
    auto *dock = new DockLayout(&parent);
    QList<QWidget *> rows;
    // Heights of 10 to 40 and bottom margins of 0 to 3 differ from row to row, so a look-up that
    // lands on a neighbouring entry shows up as a wrong number.
    for (int i = 0; i < 4; ++i) {
        auto *row = new QWidget;
        row->resize(100, 10 * (i + 1));
        dock->addWidget(row, Dock::Top, {0, 0, 0, i});
        rows << row;
    }
    auto *side = new QWidget;
    side->resize(30, 5);
    dock->addWidget(side, Dock::Left);
    EXPECT_EQ(dock->wantedExtent(Dock::Top), 10 + 20 + 30 + 40 + 0 + 1 + 2 + 3);
    // For a side dock the extent is the width, 30, not the height of 5.
    EXPECT_EQ(dock->wantedExtent(Dock::Left), 30);

    // The hidden row takes both its height of 20 and its margin of 1 out of the sum.
    rows.at(1)->hide();
    EXPECT_EQ(dock->wantedExtent(Dock::Top), 10 + 30 + 40 + 0 + 2 + 3) << "hidden rows need none";
    rows.at(1)->show();

    // Deleting the widget alone must take its entry out of the layout. The list drops it too, so
    // index 1 now means the former third row, with margin 2.
    delete rows.takeAt(1); // from the middle: the entries after it move up
    EXPECT_EQ(dock->margins(rows.at(1)), QMargins(0, 0, 0, 2));
    EXPECT_EQ(dock->margins(rows.at(2)), QMargins(0, 0, 0, 3));
    EXPECT_EQ(dock->dock(side), Dock::Left);
    delete side; // from the end
    EXPECT_EQ(dock->dock(rows.at(2)), Dock::Top);
    EXPECT_EQ(dock->count(), 3);

    dock->setMargins(rows.at(0), {0, 4, 0, 0});
    EXPECT_EQ(dock->wantedExtent(Dock::Top), 10 + 30 + 40 + 4 + 2 + 3);

    // The rows outlive their entries: they are looked up again below, and one is docked anew on
    // another side.
    dock->takeAll();
    EXPECT_EQ(dock->count(), 0);
    EXPECT_EQ(dock->dock(rows.at(0)), Dock::None);
    EXPECT_EQ(dock->wantedExtent(Dock::Top), 0);
    dock->addWidget(rows.at(2), Dock::Bottom);
    EXPECT_EQ(dock->dock(rows.at(2)), Dock::Bottom);
    EXPECT_EQ(dock->dock(rows.at(0)), Dock::None);
}

} // namespace

namespace {

// Room kept for a row not built yet, as a page keeps it.
class Space : public QLayoutItem
{
public:
    explicit Space(int height)
        : m_height(height)
    {}
    QSize sizeHint() const override { return {0, m_height}; }
    QSize minimumSize() const override { return sizeHint(); }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, m_height}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    // An item that calls itself empty is passed over like a hidden widget, so a space has to say
    // no to keep its room.
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect &rect) override { m_rect = rect; }
    QRect geometry() const override { return m_rect; }
    // Nothing tells the layout of the new height; the caller has to follow up with itemChanged for
    // this index.
    void setHeight(int height) { m_height = height; }

private:
    int m_height;
    QRect m_rect;
};

// A column of rows (widgets and spaces) that the layout places again only where something
// changed: after each change every row must stand where stacking all rows afresh puts it.
class DockColumnTest : public ::testing::Test
{
public: // the table of changes below reaches in
    // Builds 60 rows, a widget at each index divisible by 3 and a space at the others, with
    // heights from 10 to 16. Only the widgets have margins, 0 or 1 above and 0 to 3 below. The
    // window is shown so that the rows count as visible.
    DockColumnTest()
    {
        window.resize(200, 100);
        content.resize(200, 100);
        for (int i = 0; i < 60; ++i) {
            const int height = 10 + i % 7;
            if (i % 3 == 0) {
                auto *row = new QWidget;
                row->resize(200, height);
                dock->addWidget(row, Dock::Top, {0, i % 2, 0, i % 4});
            } else {
                dock->addSpace(new Space(height), Dock::Top);
            }
        }
        window.show();
        layOut();
    }

    QWidget *widgetAt(int index) const { return dock->itemAt(index)->widget(); }
    // The cast is unchecked, so the index must still hold a space: 40 and 41 do only until the
    // changes below replace them.
    Space *spaceAt(int index) const { return static_cast<Space *>(dock->itemAt(index)); }
    // As the page does: the content as high as its rows, then the rows placed.
    void layOut()
    {
        // The height has to be set first, because rows that find too little room in the rectangle
        // would be squashed.
        content.resize(200, dock->wantedExtent(Dock::Top));
        dock->setGeometry(content.rect());
    }
    // Where a fresh stacking of the rows as they are now puts each of them.
    QList<QRect> stackedAfresh() const
    {
        QList<DockedItem> items;
        for (int i = 0; i < dock->count(); ++i) {
            QLayoutItem *item = dock->itemAt(i);
            const QWidget *widget = item->widget();
            // Hidden rows stay in the list as undocked, which keeps its indexes in step with the
            // layout's.
            items.append({item->isEmpty() ? Dock::None : Dock::Top,
                          widget ? widget->size() : item->sizeHint(),
                          widget ? dock->margins(widget) : QMargins()});
        }
        return DockRects(content.rect(), items);
    }
    void expectStacked(const char *change) const
    {
        const QList<QRect> expected = stackedAfresh();
        int height = 0;
        for (int i = 0; i < dock->count(); ++i) {
            QLayoutItem *item = dock->itemAt(i);
            if (item->isEmpty())
                continue;
            EXPECT_EQ(item->geometry(), expected.at(i)) << change << ": row " << i;
            // The strip includes the row's margins, so its top must lead back to this row and not
            // to the one above.
            const QRect strip = dock->strip(i);
            EXPECT_EQ(dock->indexAt(strip.top()), i) << change << ": row " << i;
            // QRect::bottom() is the last line inside, hence the + 1. After the loop this is the
            // height of all rows shown.
            height = strip.bottom() + 1;
        }
        EXPECT_EQ(dock->wantedExtent(Dock::Top), height) << change;
        EXPECT_EQ(content.height(), height) << change;
    }

    QWidget window;
    // The window owns the content and deletes it, so the reference needs no clean-up. The window
    // must be declared first, as the content's parent.
    QWidget &content = *new QWidget(&window);
    DockLayout *dock = new DockLayout(&content);
};

TEST_F(DockColumnTest, RowsStandWhereAFreshStackingPutsThem)
{
    expectStacked("first layout");
    struct Change
    {
        const char *name;
        std::function<void(DockColumnTest &)> apply;
    };
    // The changes add up: each one works on the column the earlier ones left. The widget indexes
    // used, 0, 9, 12, 24, 30 and 45, are all multiples of 3, and 31, 40 and 41 are spaces. Row 24
    // goes only after the last fixed index has been used, since its removal moves every later row
    // up by one.
    const Change changes[] = {
        {"a row grows", [](DockColumnTest &t) { t.widgetAt(30)->resize(200, 44); }},
        {"the first row shrinks", [](DockColumnTest &t) { t.widgetAt(0)->resize(200, 3); }},
        {"a space changes its height",
         [](DockColumnTest &t) {
             t.spaceAt(31)->setHeight(27);
             // Without this call the layout could not know that the space now answers with another
             // height.
             t.dock->itemChanged(31);
         }},
        {"a space is built as a higher row",
         [](DockColumnTest &t) {
             auto *row = new QWidget(&t.content);
             row->resize(200, 35);
             row->show();
             // The replaced item is handed back to the caller, who has to delete it.
             delete t.dock->replaceAt(40, row, {0, 2, 0, 2});
         }},
        {"a space is built as a row of its height",
         [](DockColumnTest &t) {
             auto *row = new QWidget(&t.content);
             // With the height unchanged no row below has to move, yet the new widget itself must
             // still be placed.
             row->resize(200, t.spaceAt(41)->sizeHint().height());
             row->show();
             delete t.dock->replaceAt(41, row, {});
         }},
        {"a row is hidden", [](DockColumnTest &t) { t.widgetAt(9)->hide(); }},
        {"the hidden row shows again higher",
         [](DockColumnTest &t) {
             t.widgetAt(9)->resize(200, 50);
             t.widgetAt(9)->show();
         }},
        {"margins change",
         [](DockColumnTest &t) {
             t.dock->setMargins(t.widgetAt(12), {0, 9, 0, 1});
         }},
        {"a row changes height while the content is hidden",
         [](DockColumnTest &t) {
             t.content.hide();
             t.widgetAt(45)->resize(200, 61);
             // Laid out and checked while hidden, then shown again, so the loop's own check covers
             // the return as well.
             t.layOut();
             t.expectStacked("while hidden");
             t.content.show();
         }},
        {"a row in the middle is taken out", [](DockColumnTest &t) { delete t.widgetAt(24); }},
        {"the last row is taken out",
         [](DockColumnTest &t) { delete t.dock->takeAt(t.dock->count() - 1); }},
        {"a row is added at the end",
         [](DockColumnTest &t) {
             auto *row = new QWidget;
             row->resize(200, 17);
             t.dock->addWidget(row, Dock::Top);
             row->show();
         }},
    };
    for (const Change &change : changes) {
        change.apply(*this);
        layOut();
        expectStacked(change.name);
    }
}

} // namespace
