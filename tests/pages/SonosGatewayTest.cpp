#include "cells/RowKindTable.h"
#include "cells/TorvixImageCell.h"
#include "cells/TorvixSonosCell.h"
#include "pages/TorvixLayout.h"
#include "support/WaitUntil.h"
#include "views/SonosPanelRows.h"
#include "views/SonosRemote.h"
#include "views/TSonosFSView.h"
#include "widgets/CellFixture.h"
#include "widgets/CellGatewayTest.h"
#include "widgets/ToFlexLabel.h"
#include "widgets/ToLabel.h"

using namespace orvixtest;

namespace {

// The peer draws the album art when it is first asked for, which takes seconds on a busy
// machine.
constexpr int artWaitMs = 20000;

// A Sonos row and its full-screen player against the gateway test peer's players.
class SonosGatewayTest : public CellGatewayTest
{
protected:
    void SetUp() override
    {
        CellGatewayTest::SetUp();
        kanzo->Reconnect();
        ASSERT_TRUE(waitUntil([&] { return kanzo->connectionSucceeded(); }));
        component = new TorvixPageComponent(&nodes);
        component->cType = QStringLiteral("sonos");
        component->extra = component->extraraw = QStringLiteral("udn=RINCON_PEER");
        component->Init();
        layout.resize(800, 700);
        page = new FakePage;
        page->setParent(&layout);
        page->setGeometry(layout.rect());
        layout.show();
    }

    QObject nodes;
    TorvixPageComponent *component = nullptr;
    TorvixLayout layout{nullptr, RowKindTable(), nullptr, nullptr};
    FakePage *page = nullptr;
};

TEST_F(SonosGatewayTest, ThePlayerShowsThePeersDocumentAndSendsItsCommands)
{
    auto *row = new TorvixSonosCell(page, component, page);
    row->resize(500, row->height());
    row->show();
    row->state().lastManualSend = SonosPlayerState::Clock::now() - std::chrono::seconds(2);
    row->RefreshValues();
    ASSERT_TRUE(waitUntil([&] { return !row->state().extStatus.isEmpty(); }));
    EXPECT_EQ(row->musicLabel->text(), QStringLiteral("Blue in Green"));
    EXPECT_FALSE(row->offlineView->isVisible());

    row->setFS(true);
    TSonosFSView *view = row->fullScreenView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->groupsTitle1->text(), QStringLiteral("Living room"));
    EXPECT_EQ(view->musicLabel2->text(), QStringLiteral("Miles Davis"));
    EXPECT_EQ(view->seekLabel1->text(), QStringLiteral("1:05"));
    ASSERT_EQ(view->groups.size(), 2);
    EXPECT_EQ(view->groups[0]->room.deviceId, QStringLiteral("RINCON_PEER"));
    EXPECT_EQ(view->favpl.size(), 2);
    // The album art comes through the gateway.
    EXPECT_TRUE(gateway.waitForLine(QStringLiteral("REQUEST /iphone/proxysonosimage")));
    EXPECT_TRUE(waitUntil([&] { return !view->metaBitmap.isNull(); }, artWaitMs));

    click(view->remote->playButton, QPoint(5, 5));
    EXPECT_TRUE(gateway.waitForLine(
        QString::fromUtf8("REQUEST /iphone/send "
                          "md5=cafe|group=execcommandSONOSRINCON_PEER\u00a7PAUSE|eis=|value=x")));
    EXPECT_TRUE(gateway.waitForLine(QString::fromUtf8("SONOS RINCON_PEER PAUSE x")));
    delete row;
}

// An album cover row shows the picture at the address its status group holds, fetched through
// the gateway; the answer is its own even when a player asked for art meanwhile.
TEST_F(SonosGatewayTest, AnAlbumCoverRowShowsThePeersArt)
{
    const QString address = QStringLiteral("http://127.0.0.1/art/blue.png");
    command(QStringLiteral("value 4/0/2 ") + address);
    command(QStringLiteral("fault delay 300"));
    auto *cover = new TorvixPageComponent(&nodes);
    cover->cType = QStringLiteral("albumcover");
    cover->statusgroup = QStringLiteral("4/0/2");
    cover->Init();
    auto *row = new TorvixImageCell(page, cover, page);
    row->resize(400, row->height());
    row->show();
    row->RefreshValues();
    ASSERT_TRUE(waitUntil(
        [&] {
            if (row->url().isEmpty())
                return false;
            // A full-screen player opening now takes over the player's art, not the row's.
            kanzo->setSonosImageRequester(nullptr);
            return true;
        }));
    EXPECT_EQ(row->url(), address);
    EXPECT_TRUE(gateway.waitForLine(QStringLiteral("REQUEST /iphone/proxysonosimage")));
    ASSERT_TRUE(waitUntil([&] { return !row->cover().isNull(); }, artWaitMs));
    EXPECT_EQ(row->cover().size(), QSize(240, 240));
    delete row;
}

} // namespace
