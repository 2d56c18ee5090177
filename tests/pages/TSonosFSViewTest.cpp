#include "views/TSonosFSView.h"
#include "core/Contrast.h"
#include "pages/SonosViewFixture.h"
#include "support/WaitUntil.h"
#include "views/SonosPanelRows.h"
#include "views/SonosRemote.h"
#include "views/SonosSeekBar.h"
#include "widgets/Backdrop.h"
#include "widgets/ImageControl.h"
#include "widgets/ToFlexLabel.h"
#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSlider>
#include <QtEndian>

using namespace orvixtest;

namespace {

// A host that counts what the player asks of it.
class RecordingHost : public QObject, public ISonosViewHost
{
public:
    void sonosViewRefresh() override { ++refreshes; }
    void sonosViewUserActive() override { ++activity; }
    void endSonosView() override { ++ends; }
    int refreshes = 0, activity = 0, ends = 0;
};

QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class TSonosFSViewTest : public SonosViewTest
{
protected:
    void SetUp() override
    {
        SonosViewTest::SetUp();
        view = TSonosFSView::openOver(&page, &host, QStringLiteral("RINCON_A"));
        ASSERT_NE(view, nullptr);
        endHold(view->state());
    }
    void TearDown() override
    {
        delete view.data();
        SonosViewTest::TearDown();
    }
    void apply(const QJsonObject &doc) { view->processJson(sonosText(doc)); }

    RecordingHost host;
    QPointer<TSonosFSView> view;
};

TEST_F(TSonosFSViewTest, ADocumentFillsThePlayer)
{
    apply(sonosDocument(QStringLiteral("Xxxxx-x")));
    EXPECT_EQ(view->groupsTitle1->text(), QStringLiteral("Living room"));
    EXPECT_EQ(view->musicLabel1->text(), QStringLiteral("So \"What\""));
    EXPECT_EQ(view->musicLabel2->text(), QStringLiteral("Miles Davis"));
    EXPECT_EQ(view->seekLabel1->text(), QStringLiteral("1:05"));
    EXPECT_EQ(view->seekLabel2->text(), QStringLiteral("- 2:15"));
    EXPECT_EQ(view->remote->slider->value(), 30);
    EXPECT_FALSE(view->offlineView1->isVisible());
    ASSERT_EQ(kanzo.sonosImages.size(), 1);
    EXPECT_EQ(kanzo.sonosImages[0].statusgroup, QStringLiteral("http://art/1.png"));
    // The same art is asked for once; an address of 7 characters never.
    apply(sonosDocument());
    apply(with(sonosDocument(), "meta", "img", "http://"));
    EXPECT_EQ(kanzo.sonosImages.size(), 1);
    EXPECT_EQ(view->imgurl, QStringLiteral("http://"));
}

// The art of the track played before, come after the next track's, is not shown.
TEST_F(TSonosFSViewTest, TheArtOfAnEarlierTrackIsNotShown)
{
    apply(sonosDocument());
    apply(with(sonosDocument(), "meta", "img", "http://art/2.png"));
    ASSERT_EQ(kanzo.sonosArt.size(), 2);
    kanzo.sonosArt[1].deliver(png(QSize(16, 16)));
    kanzo.sonosArt[0].deliver(png(QSize(8, 8)));
    EXPECT_EQ(view->metaBitmap.size(), QSize(16, 16));
}

TEST_F(TSonosFSViewTest, IncompleteDocumentsStopWhereTheirKeyIsMissing)
{
    apply(sonosDocument());
    // Without "meta.tx2" nothing changes but the veil.
    apply(with(without(sonosDocument(), "meta.tx2"), "meta", "tx1", "Other"));
    EXPECT_EQ(view->musicLabel1->text(), QStringLiteral("So \"What\""));
    EXPECT_TRUE(view->offlineView1->isVisible());
    EXPECT_TRUE(view->offlineView2->isVisible());
    // Without "meta.curpos" the texts change, then the veil shows.
    apply(with(without(sonosDocument(), "meta.curpos"), "meta", "tx1", "Other"));
    EXPECT_EQ(view->musicLabel1->text(), QStringLiteral("Other"));
    EXPECT_TRUE(view->offlineView1->isVisible());
    apply(sonosDocument());
    EXPECT_FALSE(view->offlineView1->isVisible());
    apply(with(sonosDocument(), "base", "online", false));
    EXPECT_TRUE(view->offlineView1->isVisible());
    // The exit button stays above the veil.
    EXPECT_EQ(view->childAt(15, 15), view->exitButton);
}

TEST_F(TSonosFSViewTest, WithinASecondOfACommandOnlyTextsAndArtChange)
{
    apply(sonosDocument(QStringLiteral("Xxxxx-x")));
    click(view->remote->nextButton, QPoint(5, 5));
    EXPECT_EQ(commands(), QStringList{"RINCON_A NEXT x"});
    apply(with(with(sonosDocument(QStringLiteral("-xxxx-x")), "meta", "tx1", "Next one"), "meta",
               "img", "http://art/2.png"));
    EXPECT_EQ(view->musicLabel1->text(), QStringLiteral("Next one"));
    EXPECT_EQ(kanzo.sonosImages.size(), 2);
    EXPECT_TRUE(view->state().playing);
    endHold(view->state());
    apply(sonosDocument(QStringLiteral("-xxxx-x")));
    EXPECT_FALSE(view->state().playing);
}

TEST_F(TSonosFSViewTest, TheSeekBar)
{
    apply(sonosDocument(QStringLiteral("Xxxxx-x")));
    view->seekBar->setFixedWidth(100);
    view->seekTo(50);
    EXPECT_EQ(commands(), QStringList{"RINCON_A SEEK 100000"});
    // Past its end the position stops at the length.
    apply(with(with(sonosDocument(), "meta", "curpos", 250000), "meta", "duration", 200000));
    EXPECT_EQ(view->seekLabel1->text(), QStringLiteral("3:20"));
    EXPECT_EQ(view->seekLabel2->text(), QStringLiteral("- 0:00"));
    EXPECT_EQ(view->seekBar->elapsedWidth(), 100);
    // An item without length draws an empty bar; one shorter than 100 ms cannot be sought.
    apply(with(with(sonosDocument(), "meta", "curpos", 0), "meta", "duration", 0));
    EXPECT_EQ(view->seekBar->elapsedWidth(), 0);
    apply(with(sonosDocument(), "meta", "duration", 99));
    kanzo.writes.clear();
    view->seekTo(50);
    EXPECT_TRUE(kanzo.writes.isEmpty());
    // Each tick while playing adds a second.
    apply(with(with(sonosDocument(), "meta", "curpos", 10000), "meta", "duration", 11500));
    view->updateSeekPositionTimer();
    EXPECT_EQ(view->seekCurPos, 11000);
    view->updateSeekPositionTimer();
    EXPECT_EQ(view->seekCurPos, 11500);
}

TEST_F(TSonosFSViewTest, TheRoomsPanel)
{
    apply(sonosDocument());
    ASSERT_EQ(view->groups.size(), 2);
    // The player's own room stands first, greyed and fixed.
    TgroupItem *own = view->groups[0];
    TgroupItem *kitchen = view->groups[1];
    EXPECT_TRUE(own->first);
    EXPECT_EQ(own->room.name, QStringLiteral("Living room"));
    click(view->roomButton, QPoint(5, 5));
    EXPECT_TRUE(view->roomViewOpen());
    EXPECT_TRUE(view->popupPanel1->isVisible());
    click(own->incButton, QPoint(5, 5));
    EXPECT_TRUE(kanzo.writes.isEmpty());
    // Adding a room: the row grows, and its controls show once it has.
    click(kitchen->incButton, QPoint(5, 5));
    EXPECT_EQ(commands(), QStringList{"RINCON_A ADDDEVICETOMYGROUPRINCON_K x"});
    EXPECT_GE(host.refreshes, 1);
    EXPECT_FALSE(kitchen->vslider->isVisible());
    ASSERT_TRUE(waitUntil([&] { return kitchen->height() == TgroupItem::groupHeight; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(kitchen->vslider->isVisible());
    // The room's own mute and volume name the room.
    kanzo.writes.clear();
    click(kitchen->muteButton, QPoint(5, 5));
    releaseSlider(kitchen->vslider, 20); // its volume: nothing to send
    releaseSlider(kitchen->vslider, 45);
    EXPECT_EQ(commands(), (QStringList{"RINCON_K DEVICEMUTE x", "RINCON_K DEVICESVOLUME 45"}));
    // Opening the favourites closes the rooms.
    click(view->favplButton, QPoint(5, 5));
    EXPECT_TRUE(view->favPLViewOpen());
    EXPECT_FALSE(view->roomViewOpen());
}

TEST_F(TSonosFSViewTest, TheFavouritesPanel)
{
    apply(sonosDocument());
    ASSERT_EQ(view->favpl.size(), 2);
    EXPECT_EQ(view->favpl[0]->Nlabel->text(), QStringLiteral("Radio \"One\""));
    EXPECT_TRUE(view->favpl[1]->image->bitmap().isNull()); // neither "fav" nor "pl"
    view->showFavPLView();
    click(view->favpl[1], QPoint(5, 5));
    EXPECT_EQ(commands(), QStringList{"RINCON_A PL4X x"});
    EXPECT_FALSE(view->favPLViewOpen());
    // A basic document keeps the lists; a damaged list empties them.
    apply(without(sonosDocument(), "ext"));
    EXPECT_EQ(view->favpl.size(), 2);
    QJsonObject damaged = sonosDocument();
    QJsonObject ext = damaged["ext"].toObject();
    ext["plinfo"] = QJsonArray{QJsonObject{{"icon", "fav"}, {"name", "No command"}, {"iid", "1"}}};
    damaged["ext"] = ext;
    apply(damaged);
    EXPECT_TRUE(view->favpl.isEmpty());
    EXPECT_EQ(view->groups.size(), 2); // the rooms after the damaged list were not read
}

TEST_F(TSonosFSViewTest, AlbumArtComesOnlyWhileThePlayerAsksForIt)
{
    EXPECT_EQ(kanzo.sonosImageRequester(), view.data());
    view->parseImage(png(QSize(8, 8)));
    EXPECT_EQ(view->metaBitmap.size(), QSize(8, 8));
    // Bytes that are no picture, or a picture past the memory limit, keep the art.
    view->parseImage(QByteArray("no picture"));
    QByteArray huge = png(QSize(1, 1));
    qToBigEndian<quint32>(60000, huge.data() + 16); // width and height in the header
    qToBigEndian<quint32>(60000, huge.data() + 20);
    view->parseImage(huge);
    EXPECT_EQ(view->metaBitmap.size(), QSize(8, 8));
    delete view.data();
    EXPECT_EQ(kanzo.sonosImageRequester(), nullptr);
}

TEST_F(TSonosFSViewTest, TheExitButtonAsksTheHost)
{
    // The host is told even while the player is offline.
    apply(with(sonosDocument(), "base", "online", false));
    click(view->exitButton, QPoint(5, 5));
    EXPECT_EQ(host.ends, 1);
}

// The buttons that open the rooms and favourites panels show on the player's band in every
// scheme and the classic design, also while their panel is closed (dimmed): half-strong white
// on the light blue band of scheme 2 hardly showed.
TEST_F(TSonosFSViewTest, ThePanelButtonsShowOnTheBand)
{
    delete view.data();
    const std::pair<int, int> looks[] = {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}};
    for (auto [design, scheme] : looks) {
        setDesign(design, scheme, false, false);
        QPointer<TSonosFSView> player =
            TSonosFSView::openOver(&page, &host, QStringLiteral("RINCON_A"));
        ASSERT_NE(player, nullptr);
        endHold(player->state());
        player->processJson(sonosText(sonosDocument()));
        QImage shown(player->size(), QImage::Format_ARGB32);
        player->render(&shown);
        for (const SonosButton *button : {player->roomButton, player->favplButton}) {
            ASSERT_LT(button->opacity(), 1.0) << "closed";
            const QRect area = button->geometry();
            // The band's colour as the player reports it (the classic band is a gradient).
            const ArgbColor band = backdropBelow(*button, button->rect());
            double strongest = 1;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    strongest = std::max(strongest, ContrastRatio(shown.pixel(x, y), band));
            // Less a little for the picture's smoothing when it is scaled.
            EXPECT_GE(strongest, largeContrast - 0.05)
                << "design " << design << " scheme " << scheme << ": " << strongest;
        }
        delete player.data();
    }
    setDesign(0, 0, false, false);
}

} // namespace

TEST_F(TSonosFSViewTest, InDesignOneThePlayedPartAndItsKnobStandOut)
{
    delete view.data();
    const auto halfway =
        with(with(sonosDocument(), "meta", "curpos", 100000), "meta", "duration", 200000);
    for (int scheme = 1; scheme <= 6; ++scheme) {
        setDesign(1, scheme, false, false);
        QPointer<TSonosFSView> one =
            TSonosFSView::openOver(&page, &host, QStringLiteral("RINCON_A"));
        ASSERT_NE(one, nullptr);
        endHold(one->state());
        one->processJson(sonosText(halfway));
        SonosSeekBar *bar = one->seekBar;
        QImage shown(bar->size(), QImage::Format_ARGB32);
        shown.fill(QColor::fromRgba(getThemePageBGColor()));
        bar->render(&shown, {}, {}, QWidget::DrawChildren);
        const int middle = bar->height() / 2;
        const QRgb played = shown.pixel(bar->width() / 4, middle);
        const QRgb rest = shown.pixel(bar->width() * 3 / 4, middle);
        EXPECT_GE(ContrastRatio(played, rest), largeContrast) << "scheme " << scheme;
        EXPECT_GE(ContrastRatio(played, getThemePageBGColor()), largeContrast)
            << "scheme " << scheme;
        // The knob stands above the thin track at the position.
        EXPECT_EQ(shown.pixel(bar->width() / 2, middle - 7), played) << "scheme " << scheme;
        EXPECT_NE(shown.pixel(bar->width() / 4, middle - 7), played) << "scheme " << scheme;
        delete one.data();
    }
    setDesign(0, 0, false, false);
}
