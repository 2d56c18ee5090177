/*
 * Scales one small widget tree with scaleDesign and compares its geometry and font size with the
 * design numbers. The fixture builds the tree at design size, and each fixture test halves it,
 * then scales again, moves a piece or opens a DesignLayoutScope. Halving must always start from
 * the remembered design, or repeated calls would shrink the pieces further. A table at the end
 * checks how designFactor picks the factor.
 */
#include "widgets/DesignScale.h"

#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A popup laid out in design coordinates: a panel with a label, and a box whose layout
// places its own child.
class DesignScaleTest : public ::testing::Test
{
protected:
    DesignScaleTest()
    {
        root.resize(400, 300);
        panel->setGeometry(20, 40, 200, 100);
        QFont font = label->font();
        font.setPointSizeF(20);
        label->setFont(font);
        label->setGeometry(10, 10, 100, 30);
        box->setGeometry(200, 200, 100, 60);
        auto *layout = new QVBoxLayout(box);
        layout->addWidget(inBox);
    }

    // The order matters: each initialiser uses a widget declared above it as its parent. The inner
    // widget starts without one and gets it from the layout.
    QWidget root;
    QWidget *panel = new QWidget(&root);
    QLabel *label = new QLabel(panel);
    QWidget *box = new QWidget(&root);
    QWidget *inBox = new QWidget;
};

TEST_F(DesignScaleTest, PiecesShrinkFromTheirDesignAndGrowBack)
{
    scaleDesign(&root, 0.5);
    EXPECT_EQ(panel->geometry(), QRect(10, 20, 100, 50));
    EXPECT_EQ(label->geometry(), QRect(5, 5, 50, 15));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 10);
    EXPECT_EQ(box->geometry(), QRect(100, 100, 50, 30)) << "a laid-out box as a whole";

    scaleDesign(&root, 0.5); // again: from the design, not from the last result
    EXPECT_EQ(panel->geometry(), QRect(10, 20, 100, 50));
    scaleDesign(&root, 1);
    EXPECT_EQ(panel->geometry(), QRect(20, 40, 200, 100));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 20);
}

TEST_F(DesignScaleTest, WhatTheCodeSetsLaterIsTheNewDesign)
{
    scaleDesign(&root, 0.5);
    // At half scale the panel stands at (10, 20), so (60, 40) is a new position and halves to (30,
    // 20). Its size was not touched and still comes from the old design.
    panel->move(60, 40); // the popup's own code, in design coordinates
    scaleDesign(&root, 0.5);
    EXPECT_EQ(panel->geometry(), QRect(30, 20, 100, 50)) << "moved, its size kept";
}

TEST_F(DesignScaleTest, AScopeLaysOutInDesignCoordinates)
{
    scaleDesign(&root, 0.5);
    {
        const DesignLayoutScope outer(&root);
        EXPECT_EQ(panel->geometry(), QRect(20, 40, 200, 100));
        {
            const DesignLayoutScope inner(&root);
            panel->setGeometry(panel->x() + 100, panel->y(), 100, panel->height());
        }
        EXPECT_EQ(panel->geometry(), QRect(120, 40, 100, 100)) << "still inside the outer one";
    }
    EXPECT_EQ(panel->geometry(), QRect(60, 20, 50, 50));
}

TEST(DesignFactorTest, FitsTheRoomButNeverGrowsNorVanishes)
{
    // The tighter side decides: 250 / 500 and 100 / 200 both give 0.5. Double the room is capped
    // at 1, and 10 / 500 = 0.02 is raised to 0.4.
    const struct
    {
        QSize room;
        qreal factor;
    } cases[] = {{{1000, 1000}, 1}, {{250, 1000}, 0.5}, {{1000, 100}, 0.5}, {{10, 10}, 0.4}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(designFactor({500, 200}, c.room), c.factor) << c.room.width();
}

} // namespace
