#include "cells/TorvixPartCell.h"
#include "support/widgets/FakeSceneValue.h"
#include "widgets/CellFixture.h"
#include "widgets/ToLabel.h"

using namespace orvixtest;

namespace {

class PartCellTest : public CellTest
{
protected:
    // A part row as the scene list editor makes it: 300 wide, both lines filled.
    std::unique_ptr<TorvixPartCell> partCell()
    {
        auto made = std::make_unique<TorvixPartCell>(nullptr);
        made->resize(300, made->height());
        made->doLayout(nullptr);
        made->topLabel->setText("Kitchen light");
        made->bottomLabel->setText("Switch");
        return made;
    }
    static void tap(TorvixBaseCell *row)
    {
        tapLater();
        click(row, QPoint(150, row->height() / 2));
    }

    QStringList opened;
};

TEST_F(PartCellTest, TwoLinesSpanTheRowInEveryStyle)
{
    const std::pair<int, float> looks[] = {{0, 1.0f}, {0, 1.5f}, {1, 1.0f}, {1, 1.5f}};
    for (const auto &[design, scale] : looks) {
        SCOPED_TRACE(testing::Message() << "design " << design << " scale " << scale);
        setDesign(design, 0, false, false);
        applyUiScale(scale);
        const auto row = partCell();
        // A row without a node keeps the classic look at its own scale; it grows to show
        // both lines whole.
        const int lines =
            QFontMetrics(row->FS).height() + QFontMetrics(row->bottomLabel->font()).height() + 20;
        EXPECT_EQ(row->height(), qMax(50, lines));
        EXPECT_EQ(row->leftLabel, nullptr);
        EXPECT_EQ(row->rightLabel, nullptr);
        const QRect top = row->topLabel->geometry();
        const QRect bottom = row->bottomLabel->geometry();
        EXPECT_EQ(top.left(), 15);
        EXPECT_EQ(top.width(), 300 - 15 - 5);
        EXPECT_EQ(top.top(), 5);
        EXPECT_EQ(bottom.width(), top.width());
        EXPECT_EQ(bottom.bottom(), row->height() - 1 - 5);
        EXPECT_LE(top.bottom() + 5, bottom.top() - 5);
        EXPECT_EQ(row->bottomLabel->font().pointSize(), 12);
        EXPECT_EQ(row->topLabel->font(), row->FS);
        // Both lines are painted.
        QImage shown(row->size(), QImage::Format_ARGB32);
        shown.fill(Qt::white);
        row->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        const auto inked = [&](QRect area) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (qGray(shown.pixel(x, y)) < 128)
                        return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(inked(top));
        EXPECT_TRUE(inked(bottom));
    }
}

// The scenario editor's part list at its narrowest: a long part name is set smaller on its
// line, not cut, in both designs; a short one keeps the row's font.
TEST_F(PartCellTest, ALongPartNameIsSetSmallerNotCut)
{
    for (int design : {0, 1}) {
        SCOPED_TRACE(design);
        setDesign(design, 0, false, false);
        const auto row = partCell();
        EXPECT_EQ(row->topLabel->shownFont(), row->FS);
        row->topLabel->setText(QStringLiteral("Schlafzimmer - Schrankbeleuchtung"));
        EXPECT_EQ(row->topLabel->textFit(), ToLabel::TextFit::OneLine);
        EXPECT_LT(row->topLabel->shownFont().pointSizeF(), row->FS.pointSizeF());
    }
}

TEST_F(PartCellTest, TakenTapOpensThePart)
{
    // Without a scene value the tap is taken, and opens nothing.
    const auto row = partCell();
    tap(row.get());
    EXPECT_TRUE(kanzo.calls.contains("UserAction"));
    EXPECT_TRUE(opened.isEmpty());

    row->setSceneValue(FakeSceneValue::into(opened));
    kanzo.calls.clear();
    tap(row.get());
    EXPECT_EQ(opened, QStringList{"open"});
    EXPECT_TRUE(kanzo.calls.contains("UserAction"));
}

TEST_F(PartCellTest, RefusedTapOpensNothing)
{
    const auto row = partCell();
    row->setSceneValue(FakeSceneValue::into(opened));
    int asked = 0;
    row->onClickCheck = [&] { return ++asked, false; };
    tap(row.get());
    EXPECT_EQ(asked, 1); // asked once, not again by the base
    row->onClickCheck = nullptr;

    row->doNotSelectCell = true;
    tap(row.get());
    row->doNotSelectCell = false;

    tap(row.get());
    MarkTapTime(TapClockNow() - 300);
    click(row.get(), QPoint(150, row->height() / 2)); // too soon after the last
    EXPECT_EQ(opened.size(), 1);
}

} // namespace
