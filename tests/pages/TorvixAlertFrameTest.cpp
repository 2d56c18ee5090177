#include "pages/TorvixAlertFrame.h"
#include "cells/RowCellMakers.h"
#include "pages/AlertBoxSizing.h"
#include "pages/TorvixLayout.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(AlertBoxSizing, FollowsThePanel)
{
    struct Row
    {
        QSize panel;
        bool picture;
        int lineFeeds;
        int wrappedHeight;
        QRect box;
        QRect message;
        QRect picturePlace;
    };
    const Row rows[] = {
        // Without a picture at most 400 × 250, with one at most 1000 × 800.
        {{1000, 600}, false, 0, 0, {300, 175, 400, 250}, {20, 30, 360, 40}, {20, 75, 360, 90}},
        {{1000, 600}, true, 0, 0, {100, 60, 800, 480}, {20, 30, 760, 40}, {20, 75, 760, 320}},
        {{2000, 1500}, true, 0, 0, {500, 350, 1000, 800}, {20, 30, 960, 40}, {20, 75, 960, 640}},
        // At least 150 × 100, beyond the edges of a small panel.
        {{100, 80}, false, 0, 0, {-25, -10, 150, 100}, {20, 30, 110, 40}, {20, 75, 110, -60}},
        // Three lines: a label of 80, the picture area from 115.
        {{1000, 600}, true, 2, 0, {100, 60, 800, 480}, {20, 30, 760, 80}, {20, 115, 760, 280}},
        {{500, 300}, false, 0, 0, {50, 30, 400, 240}, {20, 30, 360, 40}, {20, 75, 360, 80}},
        // Wrapped lines that need more: up to the button without a picture, up to half the
        // picture area with one.
        {{1000, 600}, false, 0, 60, {300, 175, 400, 250}, {20, 30, 360, 60}, {20, 95, 360, 70}},
        {{1000, 600}, false, 0, 500, {300, 175, 400, 250}, {20, 30, 360, 165}, {20, 200, 360, -35}},
        {{1000, 600}, true, 0, 500, {100, 60, 800, 480}, {20, 30, 760, 200}, {20, 235, 760, 160}},
        {{1000, 600}, true, 2, 30, {100, 60, 800, 480}, {20, 30, 760, 80}, {20, 115, 760, 280}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.panel.width() << "x" << r.panel.height() << " "
                                        << r.picture << " " << r.lineFeeds << " " << r.wrappedHeight);
        const AlertBoxPlacement placed = alertBoxPlacement(r.panel, r.picture, r.lineFeeds, r.wrappedHeight);
        EXPECT_EQ(placed.box, r.box);
        EXPECT_EQ(placed.message, r.message);
        EXPECT_EQ(placed.picture, r.picturePlace);
        EXPECT_EQ(placed.button,
                  QRect(r.box.width() / 2 - 50, r.box.height() - 50, 100, 30));
    }
}

TEST(TorvixAlertFrame, ShowsHidesAndWaitsForItsPicture)
{
    QWidget area;
    area.resize(1000, 600);
    TorvixAlertFrame box(&area);
    EXPECT_EQ(box.geometry(), area.rect());
    box.hide();

    box.ShowMessage("Front door\nis open");
    EXPECT_TRUE(box.isVisibleTo(&area));
    EXPECT_FALSE(box.hasImage());
    EXPECT_TRUE(box.pictureArea()->isHidden());
    EXPECT_EQ(box.boxRect(), QRect(300, 175, 400, 250));
    EXPECT_EQ(box.messageLabel()->text(), "Front door\nis open");
    EXPECT_EQ(box.messageLabel()->height(), 60);

    // A line too long for the box wraps, and the label is as high as its lines.
    box.ShowMessage("Water detected in the basement, near the boiler and the washing machine");
    const QLabel *label = box.messageLabel();
    EXPECT_GT(label->heightForWidth(label->width()), 40);
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));

    box.okButton()->click();
    EXPECT_FALSE(box.isVisibleTo(&area)) << "OK only hides the box";

    box.ShowMessageWI("Doorbell");
    EXPECT_TRUE(box.isVisibleTo(&area));
    EXPECT_TRUE(box.hasImage());
    EXPECT_TRUE(box.isWaiting());
    EXPECT_FALSE(box.pictureArea()->isHidden());
    EXPECT_EQ(box.boxRect(), QRect(100, 60, 800, 480));
    QImage snapshot(64, 48, QImage::Format_RGB32);
    snapshot.fill(Qt::red);
    box.setImage(snapshot);
    EXPECT_FALSE(box.isWaiting());

    // A new alert replaces the message and the picture area.
    box.ShowMessage("Water leak");
    EXPECT_TRUE(box.pictureArea()->isHidden());
    EXPECT_EQ(box.message(), "Water leak");
    box.resize(100, 80); // the layout gives it the page area's size
    box.ShowMessage("Water leak");
    EXPECT_EQ(box.boxRect(), QRect(-25, -10, 150, 100)) << "the box follows the panel's size";
}

// A snapshot that cannot be had leaves no large empty picture area: the box takes its size
// without a picture and says, between the message and the button, that there is none.
TEST(TorvixAlertFrame, AMissingSnapshotShrinksTheBoxToANote)
{
    QWidget area;
    area.resize(1000, 600);
    TorvixAlertFrame box(&area);
    box.ShowMessageWI("Doorbell");
    box.setImageMissing();
    EXPECT_FALSE(box.isWaiting());
    EXPECT_FALSE(box.hasImage());
    EXPECT_TRUE(box.isPictureMissing());
    EXPECT_EQ(box.boxRect(), QRect(300, 175, 400, 250));
    const QRect note = box.pictureArea()->geometry();
    EXPECT_GE(note.top(), box.messageLabel()->geometry().bottom());
    EXPECT_LE(note.bottom(), box.okButton()->geometry().top());
    EXPECT_GE(note.height(), 60) << "room for the icon and its line";

    // A picture that comes after all takes the large box again.
    QImage snapshot(64, 48, QImage::Format_RGB32);
    snapshot.fill(Qt::red);
    box.setImage(snapshot);
    EXPECT_TRUE(box.hasImage());
    EXPECT_FALSE(box.isPictureMissing());
    EXPECT_EQ(box.boxRect(), QRect(100, 60, 800, 480));

    // Without a picture area there is nothing to mark.
    box.ShowMessage("Water leak");
    box.setImageMissing();
    EXPECT_TRUE(box.pictureArea()->isHidden());
    EXPECT_FALSE(box.isPictureMissing());
}

TEST(TorvixAlertFrame, TheLayoutHasOne)
{
    QWidget area;
    area.resize(640, 480);
    TorvixLayout layout(&area, RowKindTable(), nullptr, nullptr);
    auto *box = qobject_cast<TorvixAlertFrame *>(layout.alertframe);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(box->geometry(), layout.rect());
}

} // namespace
