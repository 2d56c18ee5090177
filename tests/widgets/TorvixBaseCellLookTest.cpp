/*
 * Tests how a base row looks and moves in the classic flat design (0) and the card design (1).
 * Each test picks the design and scale first and then builds a cell, because the cell takes its
 * height from them when it is created. The cell is then laid out or regrouped, drawn into an
 * image, and judged by its geometry and by single pixels. Animations run on a test clock, so
 * advancing it stands for waiting, and kanzo.calls shows which taps reached the controller.
 */
#include "core/DelayedCalls.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"
#include "support/model/ComponentKindsScope.h"
#include "widgets/CellFixture.h"
#include "widgets/DockLayout.h"
#include "widgets/ImageControl.h"
#include "widgets/ToLabel.h"

#include <QPainter>

using namespace orvixtest;

namespace {

constexpr QRgb pageColour = 0xFFEFEFF4;

// The cell as the page shows it: painted over the page colour.
QImage rendered(QWidget *widget, QRgb background = pageColour)
{
    // The image is filled with the page colour and the window background is left out, so wherever
    // the cell paints nothing the page shows through.
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Draws the widget anew on each call, so it shows the state after the latest clock step.
QRgb pixel(QWidget *widget, QPoint at)
{
    return rendered(widget).pixel(at);
}

class BaseCellLookTest : public CellTest
{
protected:
    // A kind that heads groups, and one whose rows the option "spacer" makes gaps.
    ComponentKindsScope kinds{{{"groupheader", {nullptr, true, RowGroup::Header}},
                               {"time", {nullptr, true, RowGroup::Member, &markedSpacer}}}};
    // Needs a card: in the classic look cardRect() is empty, and those tests use rowCentre
    // instead.
    QRgb cardCentre(TorvixBaseCell *row) { return pixel(row, row->cardRect().center().toPoint()); }
    QRgb rowCentre(TorvixBaseCell *row) { return pixel(row, QPoint(200, row->height() / 2)); }

    TestClock clock;
};

// One row of the size table, with the settings first and then the expected measures. A card row
// that ends a group is 80 high with 6 more for its shadow, 86 in all, and has a gap of 34 below.
// At scale 1.5 the card is 120 and the gap 51, but the shadow room stays 6, which makes 126.
struct SizeCase
{
    const char *name;
    int design;
    float scale;
    const char *kind;
    const char *extra;
    bool shadowMargin;
    bool prevHasShadow;
    bool topSpacer;
    // Height straight after construction, before the row knows its neighbours. A card-design
    // header starts at 50 and shrinks to 40 in the layout, or to 34 after a row with a shadow,
    // whose 6 pixels are taken off.
    int created;
    // Height after doLayout. A top spacer drops to a quarter here, from 80 to 20 or from 120 to
    // 30.
    int laidOut;
    // Height without the shadow room, so 80 for a row that is 86 high.
    int inner; // -1: not checked
    int card;  // 0: no card
    // Bottom outer margin, which the list leaves free after the row and which is not part of its
    // height.
    int gap;
};

// clang-format off
const SizeCase sizeCases[] = {
    {"classic row",                 0, 1.0f, "switch",      "",       false, false, false, 50,  50,  50,  0,   0},
    {"classic row 1.5",             0, 1.5f, "switch",      "",       false, false, false, 75,  75,  75,  0,   0},
    {"classic header",              0, 1.0f, "groupheader", "",       false, false, false, 35,  35,  35,  0,   0},
    {"classic header 1.5",          0, 1.5f, "groupheader", "",       false, false, false, 53,  53,  53,  0,   0},
    {"classic shadow flag unused",  0, 1.0f, "switch",      "",       true,  false, false, 50,  50,  50,  0,   0},
    {"card row",                    1, 1.0f, "switch",      "",       false, false, false, 80,  80,  80,  80,  0},
    {"card row 1.5",                1, 1.5f, "switch",      "",       false, false, false, 120, 120, 120, 120, 0},
    {"card row ending a group",     1, 1.0f, "switch",      "",       true,  false, false, 86,  86,  80,  80,  34},
    {"card row ending a group 1.5", 1, 1.5f, "switch",      "",       true,  false, false, 126, 126, 120, 120, 51},
    {"design header",               1, 1.0f, "groupheader", "",       false, false, false, 50,  40,  40,  0,   0},
    {"design header 1.5",           1, 1.5f, "groupheader", "",       false, false, false, 75,  60,  60,  0,   0},
    {"header after a shadow",       1, 1.0f, "groupheader", "",       false, true,  false, 50,  34,  34,  0,   0},
    {"header after a shadow 1.5",   1, 1.5f, "groupheader", "",       false, true,  false, 75,  54,  54,  0,   0},
    {"spacer row",                  1, 1.0f, "time",        "spacer", false, false, false, 80,  80,  80,  0,   0},
    {"spacer row 1.5",              1, 1.5f, "time",        "spacer", false, false, false, 120, 120, 120, 0,   0},
    {"top spacer",                  1, 1.0f, "switch",      "",       false, false, true,  80,  20,  -1,  0,   0},
    {"top spacer 1.5",              1, 1.5f, "switch",      "",       false, false, true,  120, 30,  -1,  0,   0},
};
// clang-format on

TEST_F(BaseCellLookTest, SizesByLookKindAndScale)
{
    for (const SizeCase &c : sizeCases) {
        SCOPED_TRACE(c.name);
        // Design and scale are already in force here, since the height is checked before any
        // layout has run.
        setDesign(c.design, 0, false, false);
        applyUiScale(c.scale);
        TorvixPageComponent *pc = node(c.kind, c.extra);
        pc->BottomShadowMargin = c.shadowMargin;
        auto row = std::make_unique<TorvixBaseCell>(&page, pc, &page);
        EXPECT_EQ(row->height(), c.created);
        EXPECT_EQ(row->SF, c.scale);
        row->resize(400, row->height());
        // Both flags are set between construction and doLayout, because the layout turns them into
        // the final height.
        row->prevHasShadow = c.prevHasShadow;
        row->isTopSpacer = c.topSpacer;
        row->doLayout(nullptr);
        EXPECT_EQ(row->height(), c.laidOut);
        if (c.inner >= 0) {
            EXPECT_EQ(row->innerHeight, c.inner);
        }
        // The card leaves 6 pixels free at each side, 400 - 2 * 6 = 388, and this margin does not
        // grow with the scale.
        EXPECT_EQ(row->cardRect(), c.card ? QRectF(6, 0, 388, c.card) : QRectF());
        EXPECT_EQ(row->outerMargins().bottom(), c.gap);

        // Painted: the card on the page colour, or the flat row with its separator line.
        row->setBGColor(0xFF888888);
        const QImage image = rendered(row.get());
        EXPECT_EQ(image.size(), QSize(400, c.laidOut));
        EXPECT_EQ(image.pixel(0, c.laidOut / 2), pageColour);
        if (c.card) {
            EXPECT_EQ(image.pixel(200, c.card / 2), getCellBGColor());
        }
        EXPECT_EQ(image.pixel(200, c.laidOut - 1), 0xFF888888);
    }
}

TEST_F(BaseCellLookTest, CardShadowFallsIntoTheRoomBelowIt)
{
    setDesign(1, 0, false, false);
    TorvixPageComponent *pc = node("switch");
    pc->BottomShadowMargin = true;
    TorvixBaseCell *row = cell(pc);
    row->setBGColor(pageColour);
    const QImage image = rendered(row);
    // The card ends at 80 and the row at 86, so y = 81 lies in the shadow room. A blurred shadow
    // gives a colour between that of the page and the full shadow colour.
    const QRgb below = image.pixel(200, 81);
    EXPECT_LT(qRed(below), qRed(pageColour));
    EXPECT_GT(qRed(below), qRed(getCellShadowColor()));
    EXPECT_EQ(image.pixel(1, 40), pageColour); // the blur ends before the edge
    // In a floor-plan page the darker common shadow is used.
    pc->inPhotoPage = true;
    // The node flag was changed after the cell was built; updategrouping makes the row take it up.
    row->updategrouping();
    EXPECT_LT(qRed(rendered(row).pixel(200, 81)), qRed(below));
}

TEST_F(BaseCellLookTest, RowsDockAtTheTopWithTheGapAfterAGroup)
{
    setDesign(1, 0, false, false);
    QWidget list;
    auto *rows = new DockLayout(&list);
    list.resize(400, 600);
    TorvixPageComponent *last = node("switch");
    last->BottomShadowMargin = true;
    auto *first = new TorvixBaseCell(&page, last, &list);
    auto *second = new TorvixBaseCell(&page, node("switch"), &list);
    for (TorvixBaseCell *row : {first, second}) {
        // The rows get their heights and margins before the list places them, as the layout needs
        // both to find where the second row starts.
        row->resize(400, row->height());
        row->doLayout(nullptr);
    }
    rows->setGeometry(list.rect());
    EXPECT_EQ(first->geometry(), QRect(0, 0, 400, 86));
    // The second row starts below the 86 pixels of the first and its margin of 34, at 120. Two
    // cards thus stand 40 apart, shadow room included.
    EXPECT_EQ(second->geometry(), QRect(0, 86 + 34, 400, 80));
}

TEST_F(BaseCellLookTest, GroupCornersFollowTheNodeFlags)
{
    struct Case
    {
        const char *name;
        int scheme;
        bool top, bottom;
        // A negative value counts back from the far edge. On a card from 6 to 394 and 80 high, {1,
        // 1} reads pixel (7, 1) and {-2, -2} reads (392, 78).
        QPoint corner; // relative to the card's top-left or bottom-right (negative)
        bool cut;
    };
    const Case cases[] = {
        {"round top", 0, true, false, {1, 1}, true},
        {"round top, bottom square", 0, true, false, {-2, -2}, false},
        {"middle row square", 0, false, false, {1, 1}, false},
        {"round bottom", 3, false, true, {-2, -2}, true},
        {"cut top right", 5, true, false, {-4, 3}, true},
        {"top left stays square when cut", 5, true, true, {1, 1}, false},
        {"cut bottom left", 6, false, true, {3, -4}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setDesign(1, c.scheme, false, false);
        TorvixPageComponent *pc = node("switch");
        TorvixBaseCell *row = cell(pc);
        // The flags are set on the node after its cell exists, so the corners can only change
        // through updategrouping.
        pc->topOfGroup = c.top;
        pc->bottomOfGroup = c.bottom;
        row->updategrouping();
        const QRectF card = row->cardRect();
        const QPoint at(
            c.corner.x() >= 0 ? int(card.left()) + c.corner.x() : int(card.right()) + c.corner.x(),
            c.corner.y() >= 0 ? int(card.top()) + c.corner.y() : int(card.bottom()) + c.corner.y());
        // A corner counts as cut when the pixel just inside it does not have the cell colour. The
        // same test serves round and slanted corners.
        EXPECT_EQ(pixel(row, at) != getCellBGColor(), c.cut);
        delete row;
    }
}

TEST_F(BaseCellLookTest, RegroupingChangesHeightCardAndCaption)
{
    setDesign(1, 0, false, false);
    applyUiScale(1.5f);
    TorvixPageComponent *pc = node("switch");
    TorvixBaseCell *row = cell(pc);
    EXPECT_EQ(row->height(), 120);
    pc->BottomShadowMargin = true;
    // Only the row grows, from 120 to 126. The card, the inner height and the caption stay at 120,
    // so the caption does not slip down into the shadow room.
    row->updategrouping();
    EXPECT_EQ(row->height(), 126);
    EXPECT_EQ(row->cardRect().height(), 120);
    EXPECT_EQ(row->innerHeight, 120);
    EXPECT_EQ(row->leftLabel->height(), 120);
    pc->BottomShadowMargin = false;
    row->updategrouping();
    EXPECT_EQ(row->height(), 120);

    // The classic look knows no groups: the same heights before and after.
    setDesign(0, 0, false, false);
    TorvixBaseCell *flat = cell(node("switch"));
    flat->updategrouping();
    // The scale of 1.5 set above still applies, hence 50 * 1.5 = 75.
    EXPECT_EQ(flat->height(), 75);
    EXPECT_TRUE(flat->cardRect().isEmpty());
}

TEST_F(BaseCellLookTest, CaptionTakesTheRoomValueAndBoxesLeave)
{
    struct Case
    {
        int design;
        int captionLeft;   // where the caption starts with an icon at the left
        int valueRightGap; // the value text's right margin
    };
    for (const Case &c : {Case{0, 60, 5}, Case{1, 71, 31}}) {
        SCOPED_TRACE(c.design);
        setDesign(c.design, 0, false, false);
        TorvixBaseCell *row = cell(node("freevalue"));
        row->rightLabel->setText(QStringLiteral("21.5 \u00B0C"));
        row->setIcon(true, 5, 0, false);
        // No doLayout call comes before this: once the text is set and setIcon has returned, the
        // row is already laid out around both.
        const QRect value = row->rightLabel->geometry();
        EXPECT_GT(value.width(), 10);
        // QRect::right() is the last pixel inside, so 1 is added to get the edge. In the card
        // design the value ends at 400 - 31 = 369.
        EXPECT_EQ(value.right() + 1 + c.valueRightGap, 400);
        const QRect caption = row->leftLabel->geometry();
        EXPECT_EQ(caption.left(), c.captionLeft);
        // Two margins of 5 part the caption from the value.
        EXPECT_EQ(caption.right() + 1 + 5 + 5, value.left());

        // Without a value text only its margins stay free.
        row->rightLabel->setText(QString());
        row->doLayout(nullptr);
        // The empty value takes no width but keeps its margins, so the caption ends at 400 - 5 -
        // 10 = 385 in the classic look and at 400 - 31 - 10 = 359 on a card.
        EXPECT_EQ(row->leftLabel->geometry().right() + 1, 400 - c.valueRightGap - 5 - 5);
    }
}

TEST_F(BaseCellLookTest, IconsArePlacedByLookAndScale)
{
    struct Case
    {
        int design;
        float scale;
        QRect leftBox;
        int captionX;
    };
    // In the classic look the margin of 5 is fixed and the box fills the rest of the row: 50 - 10
    // = 40 high, or 75 - 10 = 65 at scale 1.5, with the caption 5 to its right. On a card the box
    // and its offset scale, 36 to 54 and 25 to 38 rounded, while the caption keeps a distance of
    // 10: 25 + 36 + 10 = 71 and 38 + 54 + 10 = 102.
    const Case cases[] = {
        {0, 1.0f, {5, 5, 50, 40}, 60},
        {0, 1.5f, {5, 5, 75, 65}, 85},
        {1, 1.0f, {25, 22, 36, 36}, 71},
        {1, 1.5f, {38, 33, 54, 54}, 102},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.design << ' ' << c.scale);
        setDesign(c.design, 0, false, false);
        applyUiScale(c.scale);
        TorvixBaseCell *row = cell(node("switch"));
        row->setIcon(true, 5, 0, false);
        EXPECT_EQ(row->leftBox->geometry(), c.leftBox);
        EXPECT_EQ(row->leftLabel->x(), c.captionX);
        EXPECT_EQ(row->leftLabel->height(), row->height());

        // Design one tints the icon with the theme's icon colour.
        const QImage icon = row->iconbmp;
        ASSERT_FALSE(icon.isNull());
        bool tinted = true;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb p = icon.pixel(x, y);
                // Half-transparent edge pixels are left out, as their stored colour may be
                // rounded. For the classic look nothing is compared and tinted stays true.
                if (qAlpha(p) == 255 && c.design == 1)
                    tinted = tinted && (p & 0xFFFFFF) == (getIconColor() & 0xFFFFFF);
            }
        }
        EXPECT_TRUE(tinted);
    }
}

TEST_F(BaseCellLookTest, IconTapsAndReplacement)
{
    TorvixBaseCell *row = cell(node("switch"));
    row->setIcon(false, 5, 0, false);
    QPointer<QWidget> first = row->rightBox;
    ASSERT_TRUE(first);
    click(first, QPoint(5, 5));
    // A refused tap records one call, UserAction, so two calls show that this tap on the icon went
    // through.
    EXPECT_EQ(kanzo.calls.size(), 2);

    // An icon may replace itself from its own tap.
    tapLater();
    // The check runs while the old icon is still handling its tap. The old box must therefore live
    // until that is over, which is why the test waits for it to vanish instead of expecting it
    // gone at once.
    row->onClickCheck = [row] {
        row->setIcon(true, 6, 0, true);
        return true;
    };
    click(first, QPoint(5, 5));
    EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));
    EXPECT_TRUE(row->leftBox);
    // Setting an icon on the left also takes away the one on the right, so a single ImageControl
    // remains.
    EXPECT_FALSE(row->rightBox);
    EXPECT_EQ(row->findChildren<ImageControl *>().size(), 1);
}

TEST_F(BaseCellLookTest, DesignHeaderTakesNoTapsClassicHeaderDoes)
{
    setDesign(1, 0, false, false);
    TorvixBaseCell *header = cell(node("groupheader"));
    click(header, QPoint(100, 20));
    // Not even UserAction is recorded, so the tap is ignored altogether instead of being refused
    // by a check.
    EXPECT_TRUE(kanzo.calls.isEmpty());
    EXPECT_EQ(header->leftLabel->alignment() & Qt::AlignBottom, Qt::AlignBottom);

    setDesign(0, 0, false, false);
    TorvixBaseCell *classic = cell(node("groupheader"));
    click(classic, QPoint(100, 20));
    EXPECT_EQ(kanzo.calls.size(), 2);
}

TEST_F(BaseCellLookTest, ClassicTapFlashesTheRowOnce)
{
    TorvixBaseCell *row = cell(node("switch"));
    click(row, QPoint(200, 25));
    clock.advance(300);
    // The page colour has a blue part of 244, so at 300 ms the row must be below 224, clearly
    // darker. At 600 ms it is back, without any second flash.
    EXPECT_LT(qBlue(rowCentre(row)), qBlue(pageColour) - 20);
    clock.advance(300);
    EXPECT_EQ(rowCentre(row), pageColour);
}

TEST_F(BaseCellLookTest, DesignTapHighlightsHoldsAndReturns)
{
    setDesign(1, 0, false, false);
    TorvixBaseCell *row = cell(node("freevalue"));
    row->setFGColor(getTextColor());
    row->rightLabel->setText(QStringLiteral("22"));
    row->setIcon(true, 5, 0, false);
    auto *icon = qobject_cast<ImageControl *>(row->leftBox);
    // The value has a colour of its own, remembered here so that the end of the test can tell it
    // from the caption colour.
    const ArgbColor valueColour = row->rightLabel->textColor();

    row->SelectCell(row);
    clock.advance(300);
    EXPECT_EQ(cardCentre(row), getHighlightBGColor());
    EXPECT_EQ(row->leftLabel->textColor(), getHighlightTextColor());
    EXPECT_EQ(row->rightLabel->textColor(), getHighlightTextColor());
    EXPECT_EQ(icon->fillColor(), getHighlightTextColor());
    // This reaches 999 ms, the last moment of the hold: 300 to highlight and 700 to stay. The next
    // 301 ms cover the 300 of the return and end at 1300.
    clock.advance(699);
    EXPECT_EQ(cardCentre(row), getHighlightBGColor()); // held for 700 ms
    clock.advance(301);
    EXPECT_EQ(cardCentre(row), getCellBGColor());
    // The icon ends with no fill colour set, rather than with some colour painted over it.
    EXPECT_FALSE(icon->fillColor());
    EXPECT_EQ(row->leftLabel->textColor(), getTextColor());
    EXPECT_EQ(row->rightLabel->textColor(), valueColour);
}

TEST_F(BaseCellLookTest, SelectedPageStaysHighlightedUntilReturned)
{
    setDesign(1, 2, false, false);
    TorvixBaseCell *row = cell(node("page"));
    row->rightLabel->setText(QStringLiteral("3"));
    const ArgbColor valueColour = row->rightLabel->textColor();
    // 3 highlights the row and leaves it so; 4 below brings it back. The 2000 ms between them are
    // well beyond the 700 after which a tapped row would return by itself.
    row->DoAnimation(3);
    clock.advance(300);
    EXPECT_EQ(cardCentre(row), getHighlightBGColor());
    clock.advance(2000);
    EXPECT_EQ(cardCentre(row), getHighlightBGColor());
    row->DoAnimation(4);
    clock.advance(300);
    EXPECT_EQ(cardCentre(row), getCellBGColor());
    // The value text returns to its own colour, not to the highlight it had.
    EXPECT_EQ(row->rightLabel->textColor(), valueColour);
}

TEST_F(BaseCellLookTest, NoFeedbackWithoutNodeOrWhenTheCheckRefuses)
{
    setDesign(1, 0, false, false);
    TorvixBaseCell *refusing = cell(node("switch"));
    refusing->onClickCheck = [] { return false; };
    refusing->SelectCell(refusing);
    // The check is asked only after the activity has been reported, so a refusal stops the action
    // and the highlight but not this call.
    EXPECT_EQ(kanzo.calls, QStringList{"UserAction"}); // only the user activity
    clock.advance(350);
    EXPECT_EQ(cardCentre(refusing), getCellBGColor());

    setDesign(0, 0, false, false);
    // A cell without node and page must still take a layout and a tap; it simply shows no
    // feedback.
    TorvixBaseCell loose(nullptr, nullptr);
    loose.resize(400, 50);
    loose.doLayout(nullptr);
    tapLater();
    loose.SelectCell(&loose);
    clock.advance(150);
    EXPECT_EQ(rowCentre(&loose), pageColour);
}

TEST_F(BaseCellLookTest, PendingReturnOfAFreedCellDoesNotRun)
{
    setDesign(1, 0, false, false);
    // The QPointer turns null when the cell is deleted, so the last check does not touch freed
    // memory.
    QPointer<TorvixBaseCell> row = cell(node("switch"));
    row->SelectCell(row);
    clock.advance(300);
    EXPECT_EQ(cardCentre(row), getHighlightBGColor());
    // The highlight run is over: the return is due 700 ms after it.
    delete row.data();
    // Passes the moment when the return is due. Were it still tied to the deleted cell, it would
    // run on freed memory here.
    clock.advance(700);
    EXPECT_TRUE(row.isNull());
}

TEST_F(BaseCellLookTest, PageChangeDoesNotStrandAHighlight)
{
    setDesign(1, 0, false, false);
    TorvixBaseCell *row = cell(node("switch"));
    row->SelectCell(row);
    clock.advance(300);
    EXPECT_EQ(cardCentre(row), getHighlightBGColor()); // the return is scheduled now
    CancelAllDelayed();                                // what a frame does when it opens a page
    // Long enough for the hold of 700 ms and the return of 300. Although the delayed calls were
    // cancelled, the row must not stay highlighted when its page is shown again.
    clock.advance(1000);
    EXPECT_EQ(cardCentre(row), getCellBGColor());
}

} // namespace
