#include "pages/TorvixPageHeader.h"
#include "support/WaitUntil.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/CellFixture.h"
#include "widgets/ImageControl.h"
#include "widgets/ToLabel.h"

#include <QAbstractButton>
#include <QPointer>

using namespace orvixtest;

namespace {

// The page controller as its header sees it.
class FakePageController : public QWidget, public IPageHeaderOwner
{
public:
    void back() override
    {
        ++backs;
        if (onBack)
            onBack();
    }
    int backs = 0;
    std::function<void()> onBack;
};

class PageHeaderTest : public CellTest
{
protected:
    void TearDown() override
    {
        pageHeaderHooks() = PageHeaderHooks();
        CellTest::TearDown();
    }
    // A header of a page named "Kitchen", 400 wide.
    std::unique_ptr<TorvixPageHeader> header(const QString &back = QString())
    {
        auto made = std::make_unique<TorvixPageHeader>(&controller, node("page"));
        made->rescale();
        made->resize(400, made->height());
        made->doLayout(nullptr); // a hidden widget gets no resize event
        if (!back.isEmpty())
            made->setBackButton(back);
        return made;
    }
    static QImage rendered(QWidget *widget)
    {
        QImage image(widget->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    FakePageController controller;
};

struct HeaderLook
{
    int design;
    float scale;
    int height;
    QRect backButton;
    qreal backFontSize; // classic caption; 0 for the arrow
};

TEST_F(PageHeaderTest, SizesFollowStyleAndScale)
{
    const HeaderLook looks[] = {
        {0, 1.0f, 50, QRect(10, 14, 80, 22), 12},
        {0, 1.5f, 75, QRect(10, 21, 120, 33), 18},
        {1, 1.0f, 50, QRect(10, 14, 22, 22), 0},
        {1, 1.5f, 75, QRect(10, 21, 33, 33), 0},
    };
    for (const HeaderLook &look : looks) {
        SCOPED_TRACE(testing::Message() << "design " << look.design << " scale " << look.scale);
        setDesign(look.design, 0, false, false);
        applyUiScale(look.scale);
        const auto bar = header("Home");
        EXPECT_EQ(bar->height(), look.height);
        EXPECT_EQ(bar->nameLabel->text(), "Kitchen");
        ASSERT_TRUE(bar->backButtonC);
        EXPECT_EQ(bar->backButtonC->geometry(), look.backButton);
        if (auto *button = qobject_cast<QAbstractButton *>(bar->backButtonC)) {
            EXPECT_EQ(look.design, 0);
            EXPECT_EQ(button->text(), "Home");
            EXPECT_DOUBLE_EQ(button->font().pointSizeF(), look.backFontSize);
            EXPECT_TRUE(bar->nameLabel->font().bold());
        } else {
            EXPECT_EQ(look.design, 1);
            EXPECT_EQ(bar->nameLabel->font(), getTitleFont());
            EXPECT_EQ(qobject_cast<ImageControl *>(bar->backButtonC)->bitmap(),
                      TLocalImages::imageNamedOfColor("design01icon2", getHeaderIconColor()));
        }
        // The status icon sits 10 inside the right end.
        const int side = look.height - 20;
        EXPECT_EQ(bar->statusIcon->geometry(), QRect(400 - 10 - side, 10, side, side));
    }
}

// At a small scale the status icon keeps the platform's small icon size, centred, inside.
TEST_F(PageHeaderTest, TheStatusIconKeepsASizeThatCanBeHit)
{
    for (const float scale : {0.5f, 0.7f}) {
        SCOPED_TRACE(scale);
        applyUiScale(scale);
        const auto bar = header("Home");
        const QRect icon = bar->statusIcon->geometry();
        EXPECT_GE(icon.width(), smallIconSide());
        EXPECT_EQ(icon.width(), icon.height());
        EXPECT_TRUE(bar->rect().contains(icon));
        EXPECT_LE(qAbs(icon.center().y() - bar->rect().center().y()), 1);
    }
}

TEST(PageHeaderWidthTest, TheClassicBackButtonTakesTheRoomItsCaptionNeeds)
{
    struct Case
    {
        int captionNeeds, headerWidth, titleNeeds, width;
    };
    // Texts narrow in step with their size; the button's frame is 23, it starts at 10 and
    // keeps 10 before the title.
    const Case cases[] = {
        {40, 800, 100, 80},   // a short caption keeps the standard width
        {110, 800, 100, 133}, // a longer one gets its room
        {100, 400, 200, 100}, // both set at 77.5 %: the caption needs 77
        {300, 600, 200, 210}, // below 70 % the title keeps its 140 and the button the rest
        {200, 200, 150, 80},  // never narrower than the standard width
    };
    for (const Case &c : cases) {
        BackButtonRoom room;
        room.standard = 80;
        room.captionFrame = 23;
        room.captionAt = [&c](qreal share) { return qRound(c.captionNeeds * share); };
        room.titleAt = [&c](qreal share) { return qRound(c.titleNeeds * share); };
        room.headerWidth = c.headerWidth;
        EXPECT_EQ(classicBackButtonWidth(room), c.width)
            << c.captionNeeds << " " << c.headerWidth << " " << c.titleNeeds;
    }
}

TEST_F(PageHeaderTest, ALongBackCaptionIsNotCutShort)
{
    const auto bar = header(QStringLiteral("Apartment and garden"));
    auto *button = qobject_cast<QAbstractButton *>(bar->backButtonC);
    ASSERT_TRUE(button);
    EXPECT_GT(button->width(), 80);
    EXPECT_LT(button->geometry().right(),
              (400 - bar->nameLabel->fontMetrics().horizontalAdvance(bar->nameLabel->text())) / 2);
}

// A title longer than the room beside the back button is set smaller, to fit where it can,
// rather than drawn over the button, and stays centred; a short one keeps the title font.
// The fitting waits for the header to show.
TEST_F(PageHeaderTest, ALongTitleKeepsClearOfTheBackButton)
{
    for (int design : {0, 1}) {
        SCOPED_TRACE(design);
        setDesign(design, 0, false, false);
        const auto titled = [this](const char *title) {
            auto made = std::make_unique<TorvixPageHeader>(&controller, node("page"));
            made->nameLabel->setText(QString::fromUtf8(title));
            made->rescale();
            made->resize(400, made->height());
            made->setBackButton(QStringLiteral("Zuhause"));
            return made;
        };
        const auto shortTitle = titled("Bad");
        const auto longTitle = titled("Grundriss Schlafzimmer");
        EXPECT_EQ(longTitle->nameLabel->font(), shortTitle->nameLabel->font())
            << "fitted only once shown, when the header has its width";
        shortTitle->show();
        longTitle->show();
        for (const auto *bar : {shortTitle.get(), longTitle.get()}) {
            const QRect title = bar->nameLabel->geometry();
            EXPECT_GT(title.left(), bar->backButtonC->geometry().right());
            EXPECT_EQ(title.left() + title.right(), 400 - 1); // centred
            EXPECT_LE(
                QFontMetrics(bar->nameLabel->shownFont()).horizontalAdvance(bar->nameLabel->text()),
                title.width());
        }
        EXPECT_EQ(shortTitle->nameLabel->shownFont(), shortTitle->nameLabel->font());
        EXPECT_LT(QFontInfo(longTitle->nameLabel->shownFont()).pixelSize(),
                  QFontInfo(shortTitle->nameLabel->shownFont()).pixelSize());
    }
}

// At 400 wide the classic back button shows the page it leads back to whole where the
// header has room for it and the title, set smaller alike where needed; a name too long for
// that is trimmed at its floor size, and the title keeps its own floor.
TEST_F(PageHeaderTest, TheBackCaptionIsShownWholeWhereItCanBe)
{
    struct Case
    {
        const char *back, *title;
        bool whole;
    };
    const Case cases[] = {
        {"Wohnung", "Wohnraum", true},
        {"Grundriss", "Grundriss Wohnzimmer", true},
        {"Grundriss Schlafzimmer", "Grundriss", true},
        {"Гостиная", "План гостиной", true},
        {"Erdgeschoss mit Garten und Terrasse", "Grundriss Wohnzimmer", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.back);
        auto bar = std::make_unique<TorvixPageHeader>(&controller, node("page"));
        bar->nameLabel->setText(QString::fromUtf8(c.title));
        bar->rescale();
        bar->resize(400, bar->height());
        bar->setBackButton(QString::fromUtf8(c.back));
        auto *caption = bar->backButtonC->findChild<ToLabel *>();
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->text(), QString::fromUtf8(c.back));
        EXPECT_EQ(caption->textFit() == ToLabel::TextFit::OneLine, c.whole);
        EXPECT_GE(caption->shownFont().pointSizeF(),
                  caption->font().pointSizeF() * smallestTextShare - 0.01);
        EXPECT_EQ(bar->nameLabel->textFit(), ToLabel::TextFit::OneLine);
        EXPECT_LT(bar->backButtonC->geometry().right(), bar->nameLabel->geometry().left());
    }
}

TEST_F(PageHeaderTest, BarColoursByStyle)
{
    const auto classic = header();
    classic->setBGColor(0xFF00FF00);
    EXPECT_EQ(classic->FbgColor, 0xFF00FF00u);
    const QRgb middle = rendered(classic.get()).pixel(200, 25);
    EXPECT_LT(qGray(middle), 16); // still the dark gradient
    classic->setFGColor(0xFFEEDD00);
    EXPECT_EQ(classic->nameLabel->textColor(), 0xFFEEDD00u);
    EXPECT_EQ(classic->FfgColor2, 0xFFEEDD00u);
    // A page colour that would vanish on the dark bar gives way to one that reads.
    for (const ArgbColor unreadable : {0xFF000000u, 0xFF112233u, 0u}) {
        classic->setFGColor(unreadable);
        EXPECT_EQ(classic->nameLabel->textColor(), 0xFFFFFFFFu) << std::hex << unreadable;
        EXPECT_EQ(classic->FfgColor2, 0xFFFFFFFFu);
    }

    setDesign(1, 2, false, false);
    const auto designed = header();
    designed->setBGColor(0xFF00FF00);
    designed->setFGColor(0xFF112233);
    const QImage shown = rendered(designed.get());
    EXPECT_EQ(shown.pixel(30, 25), getHeaderBGColor() | 0xFF000000);
    EXPECT_NE(shown.pixel(30, 49), shown.pixel(30, 25)); // the bottom line
    EXPECT_EQ(designed->nameLabel->textColor(), getHeaderTextColor());
    EXPECT_EQ(designed->FfgColor2, getHeaderIconColor());
}

TEST_F(PageHeaderTest, HeaderWithoutPageHasNoTitle)
{
    TorvixPageHeader bar(nullptr, nullptr);
    EXPECT_TRUE(bar.nameLabel->text().isEmpty());
}

TEST_F(PageHeaderTest, StatusIconKeepsItsWidthFreeOnceShown)
{
    // The title keeps 5 free at both ends of the bar, and ends before the status icon.
    const auto bar = header();
    EXPECT_EQ(bar->nameLabel->geometry(), QRect(5, 0, 390, 50));
    EXPECT_FALSE(bar->hasStatusIcon());

    bar->showStatusIcon(90000); // not an icon: nothing changes
    EXPECT_FALSE(bar->hasStatusIcon());

    bar->setFGColor(0xFF00FF00);
    bar->showStatusIcon(415);
    ASSERT_TRUE(bar->hasStatusIcon());
    QImage tinted = images.getIcon(415, 0, false);
    colorBitmap(tinted, 0xFF00FF00);
    EXPECT_EQ(bar->statusIcon->bitmap(), tinted);
    EXPECT_EQ(bar->rightBox, bar->statusIcon);
    EXPECT_EQ(bar->nameLabel->geometry(), QRect(5, 0, 400 - 10 - 30 - 10 - 5, 50));

    bar->statusIcon->setBitmap(QImage());
    bar->doLayout(nullptr);
    EXPECT_EQ(bar->nameLabel->width(), 400 - 10 - 30 - 10 - 5);
}

TEST_F(PageHeaderTest, FreedHeaderLeavesTheController)
{
    auto shown = header();
    auto other = header();
    kanzo.setStatusIconHeader(shown.get());
    other.reset();
    EXPECT_EQ(kanzo.currentStatusIconHeader(), shown.get());
    shown.reset();
    EXPECT_EQ(kanzo.currentStatusIconHeader(), nullptr);
}

TEST_F(PageHeaderTest, RescaleReplacesTheBackButtonAndFreesTheOldOne)
{
    const auto bar = header("Home");
    const QPointer<QWidget> first = bar->backButtonC;
    applyUiScale(1.5f);
    bar->rescale();
    bar->setBackButton("Home"); // a second one replaces the first as well
    runDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(bar->findChildren<QAbstractButton *>().size(), 1);
    EXPECT_EQ(bar->backButtonC->height(), 33);

    // A removed back button is freed and not brought back by rescale; its caption stays.
    const QPointer<QWidget> removed = bar->backButtonC;
    bar->removeBackButton();
    bar->rescale();
    runDeferredDeletes();
    EXPECT_TRUE(removed.isNull());
    EXPECT_EQ(bar->backButtonC, nullptr);
    EXPECT_EQ(bar->backbuttontext, "Home");
}

TEST_F(PageHeaderTest, BackGoesBackOnceTheClickIsOver)
{
    auto bar = header("Home");
    // Going back frees the page with its header, as popping the page does.
    controller.onBack = [&] { bar.reset(); };
    click(bar->backButtonC, QPoint(5, 5));
    EXPECT_EQ(controller.backs, 0);
    EXPECT_TRUE(waitUntil([&] { return controller.backs == 1; }));
    EXPECT_EQ(bar, nullptr);

    // In design one the arrow goes back; an owner gone meanwhile is not called.
    setDesign(1, 0, false, false);
    auto *owner = new FakePageController;
    TorvixPageHeader arrow(owner, nullptr);
    arrow.resize(400, 50);
    arrow.setBackButton("Home");
    click(arrow.backButtonC, QPoint(5, 5));
    delete owner;
    runPendingEvents();
}

TEST_F(PageHeaderTest, TapsReachTheMainWindowHooks)
{
    const auto bar = header();
    click(bar.get(), QPoint(200, 25)); // no hooks set: nothing happens
    QStringList taps;
    pageHeaderHooks().StatusIconClickHook = [&] { taps << "status"; };
    pageHeaderHooks().HeaderClickHook = [&] { taps << "header"; };
    click(bar.get(), QPoint(200, 25));
    click(bar->statusIcon, QPoint(5, 5));
    EXPECT_EQ(taps, QStringList({"header", "status"}));
}

} // namespace
