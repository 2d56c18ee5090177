#include "widgets/DockLayout.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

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
    dock->setGeometry(parent.rect());
    EXPECT_EQ(header->geometry(), QRect(0, 0, 300, 40));
    EXPECT_EQ(body->geometry(), QRect(0, 40, 300, 135));
    EXPECT_EQ(footer->geometry(), QRect(0, 175, 300, 25));

    footer->hide();
    dock->setGeometry(parent.rect());
    EXPECT_EQ(body->geometry(), QRect(0, 40, 300, 160));
    EXPECT_EQ(dock->dock(footer), Dock::Bottom);

    dock->setMargins(header, {10, 0, 10, 5});
    dock->setGeometry(parent.rect());
    EXPECT_EQ(header->geometry(), QRect(10, 0, 280, 40));
    EXPECT_EQ(body->geometry(), QRect(0, 45, 300, 155));
    EXPECT_EQ(dock->margins(header), QMargins(10, 0, 10, 5));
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
    EXPECT_EQ(dock->wantedExtent(Dock::Left), 30);

    rows.at(1)->hide();
    EXPECT_EQ(dock->wantedExtent(Dock::Top), 10 + 30 + 40 + 0 + 2 + 3) << "hidden rows need none";
    rows.at(1)->show();

    delete rows.takeAt(1); // from the middle: the entries after it move up
    EXPECT_EQ(dock->margins(rows.at(1)), QMargins(0, 0, 0, 2));
    EXPECT_EQ(dock->margins(rows.at(2)), QMargins(0, 0, 0, 3));
    EXPECT_EQ(dock->dock(side), Dock::Left);
    delete side; // from the end
    EXPECT_EQ(dock->dock(rows.at(2)), Dock::Top);
    EXPECT_EQ(dock->count(), 3);

    dock->setMargins(rows.at(0), {0, 4, 0, 0});
    EXPECT_EQ(dock->wantedExtent(Dock::Top), 10 + 30 + 40 + 4 + 2 + 3);

    dock->takeAll();
    EXPECT_EQ(dock->count(), 0);
    EXPECT_EQ(dock->dock(rows.at(0)), Dock::None);
    EXPECT_EQ(dock->wantedExtent(Dock::Top), 0);
    dock->addWidget(rows.at(2), Dock::Bottom);
    EXPECT_EQ(dock->dock(rows.at(2)), Dock::Bottom);
    EXPECT_EQ(dock->dock(rows.at(0)), Dock::None);
}

} // namespace
