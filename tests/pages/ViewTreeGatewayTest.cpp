// The view tree on a configuration downloaded from the gateway test peer: the sample
// profile's frames with their list pages, navigation between frames, pushed status for
// the rows and one status batch per refresh.
#include "cells/RowKindTable.h"
#include "cells/TorvixPageCell.h"
#include "cells/TorvixSEMElementCell.h"
#include "cells/TorvixSwitchCell.h"
#include "core/DialogHooks.h"
#include "core/OrvixBase.h"
#include "core/TapDebounce.h"
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "model/FrameRecord.h"
#include "model/IMainWindow.h"
#include "model/TorvixAlerts.h"
#include "pages/TorvixFrame.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "pages/TorvixPhotoIcon.h"
#include "pages/TorvixPhotoPage.h"
#include "support/GatewayPeers.h"
#include "support/WaitUntil.h"
#include "support/gateway/LayoutProbe.h"
#include "support/model/ProfileFiles.h"
#include "support/views/FakeWebModule.h"
#include "views/TorvixSEMOverview.h"
#include "widgets/CellFixture.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

#include <QDir>

using namespace orvixtest;

namespace {

// A bound row of the sample's page 2: enabled while this status is not zero.
const QString thermostatBinding = QStringLiteral("1125899906842700");

// Counts the alerts the view tree tells the main window of; goes nowhere.
class AlertCountingWindow : public IMainWindow
{
public:
    AlertCountingWindow() { setMainWindow(this); }
    ~AlertCountingWindow() override { setMainWindow(nullptr); }
    void GotoAccount(int) override {}
    void GotoMenu(int) override {}
    void GotoPageNr(int) override {}
    void resetVisiblePageComponents() override {}
    void UserAction() override {}
    void alertShown() override { ++alerts; }
    int alerts = 0;
};

class ViewTreeGatewayTest : public GatewayPeerTest
{
protected:
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        savedFolder = baseState().appDataFolder;
        const QString data = folder.file(QStringLiteral("data/"));
        QDir().mkpath(data);
        baseState().appDataFolder = data;
        dialogHooks().askPin = [this](const QString &, const QString &pin,
                                      DialogHooks::Answered answered) {
            askedPins << pin;
            answered(true);
        };
        command(QStringLiteral("profiles ") + sampleProfileFolder());
        auto account = peerAccount();
        account->Profile = 3;
        kanzo = std::make_unique<TKanzo>();
        kanzo->addAccount(std::move(account));
        views.make = [this](const FrameRecord *frames, TorvixPageComponent *pages) {
            return new TorvixLayout(&window, RowKindTable(),
                                    frames ? TorvixFrame::build(*frames) : nullptr, pages);
        };
        views.watch(*kanzo);
        setKanzo(kanzo.get());
        store.Load();
        // Wide and high enough for every frame of the sample: the menu, the main area
        // with its status strip and the scene column.
        window.resize(1800, 900);
    }
    void TearDown() override
    {
        views.drop();
        kanzo.reset();
        setKanzo(nullptr);
        dialogHooks() = DialogHooks();
        setDesign(0, 0, false, false); // the sample profile prefers design one
        baseState().appDataFolder = savedFolder;
        GatewayPeerTest::TearDown();
    }
    bool connectAndDownload()
    {
        kanzo->Reconnect();
        if (!waitUntil([&] { return kanzo->connectionSucceeded(); }, 8000))
            return false;
        kanzo->profiles().reloadConfigProxy(nullptr);
        if (!waitUntil([&] { return layout() != nullptr; }, 8000))
            return false;
        layout()->doLayout();
        return true;
    }
    TorvixLayout *layout() const { return views.current(); }
    TorvixPages *stackOf(int frameId) const
    {
        TorvixFrame *frame = layout()->frame->getFrameById(frameId);
        return frame ? frame->page : nullptr;
    }
    TorvixListPage *shownPage(int frameId) const
    {
        return qobject_cast<TorvixListPage *>(stackOf(frameId)->pagesL.last()->pageView);
    }
    QString shownPageNumber(int frameId) const { return shownPage(frameId)->pc->value; }
    static const TorvixBaseCell *rowOf(const TorvixListPage *page, const char *type)
    {
        for (const TorvixBaseCell *cell : page->cells) {
            if (cell->pagecomponent && cell->pagecomponent->cType == QLatin1String(type))
                return cell;
        }
        return nullptr;
    }
    // Lets earlier batches pass, so that the next wait sees only what comes after.
    void drainBatches()
    {
        while (gateway.waitForLine(QStringLiteral("REQUEST /iphone/mstatus"), 500)) {
        }
    }

    QString savedFolder;
    QWidget window;
    TLocalImages store;
    std::unique_ptr<TKanzo> kanzo;
    ViewTreeStandIn<TorvixLayout> views;
    QStringList askedPins;
};

TEST_F(ViewTreeGatewayTest, FramesShowTheirStartPagesAndNavigate)
{
    ASSERT_TRUE(connectAndDownload());
    EXPECT_EQ(shownPageNumber(2), "1") << "the menu";
    EXPECT_EQ(shownPageNumber(3), "2") << "the main area";
    EXPECT_EQ(shownPageNumber(5), "6") << "the status strip";
    EXPECT_EQ(shownPageNumber(6), "7") << "the scene column";
    EXPECT_FALSE(layout()->frame->getFrameById(6)->isHidden());

    // A tap on a row of the menu opens its page in the main area, as a new stack there.
    TorvixListPage *menu = shownPage(2);
    TorvixBaseCell *toMedia = nullptr;
    for (TorvixBaseCell *cell : menu->cells) {
        if (cell->pagecomponent && cell->pagecomponent->value == QLatin1String("4"))
            toMedia = cell;
    }
    ASSERT_NE(qobject_cast<TorvixPageCell *>(toMedia), nullptr);
    // Each shown page's first layout counts as a scroll: a tap right after any of them is no
    // tap. On a loaded machine the other frames' pages may settle after the menu.
    ASSERT_TRUE(waitUntil([this] {
        for (int frameId : {2, 3, 5, 6}) {
            if (!shownPage(frameId)->dodi)
                return false;
        }
        return true;
    }));
    ASSERT_TRUE(waitUntil([] { return !IsTapTooSoon(); }));
    click(toMedia, toMedia->rect().center());
    ASSERT_TRUE(waitUntil([this] { return shownPageNumber(3) == QLatin1String("4"); }));
    EXPECT_EQ(stackOf(3)->pagesL.size(), 1);
    EXPECT_EQ(shownPageNumber(2), "1") << "the menu stays";

    // The living room asks for its PIN.
    layout()->GotoPageNr(2);
    EXPECT_EQ(askedPins, QStringList({"1234"}));
    EXPECT_EQ(shownPageNumber(3), "2");
}

TEST_F(ViewTreeGatewayTest, PushedStatusAndAlertsReachTheView)
{
    ASSERT_TRUE(connectAndDownload());
    TorvixListPage *living = shownPage(3);
    const TorvixBaseCell *thermostat = rowOf(living, "rtc");
    ASSERT_NE(thermostat, nullptr);
    EXPECT_FALSE(thermostat->isEnabled);
    const auto *ceilingLight = qobject_cast<const TorvixSwitchCell *>(rowOf(living, "switch"));
    ASSERT_NE(ceilingLight, nullptr);
    ASSERT_FALSE(ceilingLight->fonoff);
    command(QStringLiteral("status S ") + thermostatBinding + QStringLiteral(" I 1"));
    command(QStringLiteral("status S 1/1/2 1.001 1"));
    EXPECT_TRUE(waitUntil([&] { return thermostat->isEnabled && ceilingLight->fonoff; }));

    AlertCountingWindow window;
    kanzo->alertDefinitions()->FindAlert(11)->Sound.clear();
    command(QStringLiteral("status A 11 0"));
    ASSERT_TRUE(waitUntil([&] { return window.alerts == 1; }));
    EXPECT_EQ(shownPageNumber(3), "4") << "the doorbell alert opens the media page";
}

TEST_F(ViewTreeGatewayTest, OneStatusBatchPerRefresh)
{
    ASSERT_TRUE(connectAndDownload());
    ASSERT_TRUE(kanzo->isConnected());
    // Two timers refresh on their own: once, two seconds after the connection, and every
    // three seconds while the view tree lives. Either may fall after the refresh below on a
    // loaded machine, so the first is waited out and the second stopped.
    ASSERT_TRUE(waitUntil([&] { return !kanzo->warningsMutedAfterActivation(); }));
    layout()->refreshtimer.stop();
    drainBatches();
    layout()->RefreshValues();
    ASSERT_TRUE(gateway.waitForLine(QStringLiteral("REQUEST /iphone/mstatus"), 5000));
    // The rows of the main area, of the status strip and of a page under the start page.
    const QStringList ids = gateway.foundLine().split(QLatin1Char('|'));
    for (const char *id : {"id=1/1/2", "id=2/0/1", "id=2/0/6", "id=0"})
        EXPECT_TRUE(ids.contains(QLatin1String(id))) << id;
    EXPECT_FALSE(gateway.waitForLine(QStringLiteral("REQUEST /iphone/mstatus"), 500));
}

TEST_F(ViewTreeGatewayTest, FloorPlanFollowsStatusAndItsBarWritesToTheGateway)
{
    ASSERT_TRUE(connectAndDownload());
    layout()->GotoPageNr(3);
    TorvixPhotoPage *plan = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        plan = qobject_cast<TorvixPhotoPage *>(stackOf(3)->pagesL.last()->pageView);
        return plan != nullptr;
    }));
    // The plan's picture arrives after the profile; the page shows it once it is stored.
    ASSERT_TRUE(waitUntil([&] { return !plan->FGbitmap.isNull(); }));
    plan->doLayout(nullptr);
    EXPECT_GT(plan->picture().W, 0);
    // A late picture rebuilds the plan's icons: look the icon up afresh each time.
    const auto findHall = [&]() -> TorvixPhotoIcon * {
        for (TorvixPhotoIcon *icon : plan->icons) {
            if (icon->pc && icon->pc->Name == QLatin1String("Hall"))
                return icon;
        }
        return nullptr;
    };
    ASSERT_NE(findHall(), nullptr);
    ASSERT_FALSE(findHall()->onoff);
    command(QStringLiteral("status S 1/4/2 1.001 1"));
    ASSERT_TRUE(waitUntil(
        [&] {
            const TorvixPhotoIcon *icon = findHall();
            return icon && icon->onoff;
        }));
    // A picture arriving now rebuilds the icons; the gateway pushes the value only once.
    Q_EMIT kanzo->imagesArrived();
    TorvixPhotoIcon *hall = findHall();
    ASSERT_NE(hall, nullptr);
    EXPECT_TRUE(hall->onoff);

    MarkTapTime(TapClockNow() - 10000);
    click(hall, hall->contentRect().center());
    ASSERT_NE(qobject_cast<TorvixSwitchCell *>(plan->cell.data()), nullptr);
    EXPECT_EQ(plan->cell->parentWidget(), plan->container);
    EXPECT_TRUE(gateway.waitForLine(QStringLiteral("REQUEST /iphone/send"), 8000));
    EXPECT_TRUE(gateway.foundLine().contains(QLatin1String("group=1/4/1")));
}

// An energy element's id is its status group, up to 2^64 - 1: its row and its plan icon ask
// the gateway for that very element, and neither draws the energy flow overview.
TEST_F(ViewTreeGatewayTest, EnergyElementsGoByTheirWholeId)
{
    FakeWebModule webModule; // the energy page's chart row shows a web page
    const QString id = QStringLiteral("18446744073709551615"); // 2^64 - 1
    command(QStringLiteral("element {\"id\": ") + id +
            QStringLiteral(", \"name\": \"Heat pump\", \"subtype\": 9, \"active\": true}"));
    QString xml = sampleProfile();
    // The sample's element row on its energy page, and an icon of it on the ground-floor plan.
    xml.replace(QStringLiteral("<statusgroup>844424930131973</statusgroup>"),
                QStringLiteral("<statusgroup>%1</statusgroup>").arg(id));
    const QString mediaPage = QStringLiteral("<component><page>4</page><order>1</order>");
    xml.replace(mediaPage,
                QStringLiteral("<component><page>3</page><order>9</order><iex>1</iex>"
                               "<type>semelement</type><desc>Heat pump</desc><value></value>"
                               "<sendgroup></sendgroup><statusgroup>%1</statusgroup><extra>"
                               "</extra><rawextra>posx=300,posy=300</rawextra></component>")
                        .arg(id) +
                    mediaPage);
    command(QStringLiteral("profiles ") + writeProfileFolder(folder.file("energy"), xml));
    ASSERT_TRUE(connectAndDownload());
    const QString asked = QStringLiteral("|sid=%1|").arg(id);

    layout()->GotoPageNr(5);
    ASSERT_TRUE(waitUntil([&] { return shownPageNumber(3) == QLatin1String("5"); }));
    TorvixSEMElementCell *row = nullptr;
    for (TorvixBaseCell *cell : shownPage(3)->cells) {
        if (cell->pagecomponent && cell->pagecomponent->Name == QLatin1String("House battery"))
            row = qobject_cast<TorvixSEMElementCell *>(cell);
    }
    ASSERT_NE(row, nullptr) << "an element's row, not the overview";
    EXPECT_EQ(row->npcid, 18446744073709551615ULL);
    ASSERT_TRUE(gateway.waitForLine(QStringLiteral("REQUEST /semjson"), 8000));
    EXPECT_TRUE(gateway.foundLine().endsWith(asked)) << gateway.foundLine().toStdString();
    EXPECT_TRUE(
        waitUntil([&] { return row->topLabel->text() == QLatin1String("Heat pump"); }));

    layout()->GotoPageNr(3);
    TorvixPhotoPage *plan = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        plan = qobject_cast<TorvixPhotoPage *>(stackOf(3)->pagesL.last()->pageView);
        return plan != nullptr;
    }));
    const TorvixPhotoIcon *icon = nullptr;
    for (const TorvixPhotoIcon *each : plan->icons) {
        if (each->pc && each->pc->Name == QLatin1String("Heat pump"))
            icon = each;
    }
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->hostedView<TorvixSEMOverview>(), nullptr);
    ASSERT_TRUE(gateway.waitForLine(QStringLiteral("REQUEST /semjson"), 8000));
    EXPECT_TRUE(gateway.foundLine().endsWith(asked)) << gateway.foundLine().toStdString();
}

} // namespace
