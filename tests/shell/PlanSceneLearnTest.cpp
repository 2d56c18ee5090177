// A scene learnt from a floor plan in the main window: the icon of a scene button held
// down, the question answered in the window's popup, the learn request at the gateway
// test peer.
#include "core/OrvixBase.h"
#include "core/TorvixSettings.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixPages.h"
#include "pages/TorvixPhotoIcon.h"
#include "shell/MainPopups.h"
#include "shell/MainWindowView.h"
#include "shell/TMainForm.h"
#include "shell/TPopupLayer.h"
#include "support/GatewayPeers.h"
#include "support/HomeScope.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/oDesign.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace orvixtest;

namespace {

constexpr int networkMs = 8000;

// A scene button on the sample's ground-floor plan that learns scene 21 on a long press.
const QString learnIcon = QStringLiteral(
    "<component><page>3</page><order>9</order><iex>1</iex><type>sendvalue</type>"
    "<desc>Evening</desc><value></value><sendgroup></sendgroup><statusgroup></statusgroup>"
    "<extra>5.010,sceneID=21,scenelearn=1</extra><rawextra>posx=300,posy=300</rawextra>"
    "</component>");

// The main window on an account of the gateway peer in the design of the parameter (1 design
// one, 0 classic), its profile downloaded and the ground-floor plan open.
class PlanSceneLearnTest : public GatewayPeerTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        command(QStringLiteral("profiles ") + profileWithLearnIcon());
        KanzoSettingsValues values;
        values.settings.push_back(peerAccount());
        values.settings.front()->designType = GetParam();
        saveSettingsFile(GetAppDataFolder() + settingsFileName, values);
        form = std::make_unique<TMainForm>();
        form->resize(1280, 800);
        form->show();
        form->LoadProfile();
        ASSERT_TRUE(waitUntil([&] { return shownPage(*form) == "Home"; }, networkMs));
        ASSERT_TRUE(waitUntil([&] { return !form->popups().isShowing(); }, networkMs));
        clock = std::make_unique<TestClock>();
        form->GotoPageNr(3);
        ASSERT_TRUE(clock->advanceUntil([&] { return learnButton() && !sliding(); }));
    }
    void TearDown() override
    {
        form.reset();
        clock.reset();
        setDesign(0, 0, false, false);
        GatewayPeerTest::TearDown();
    }

    QString profileWithLearnIcon() const
    {
        QString xml = sampleProfile();
        const QString mediaPage = QStringLiteral("<component><page>4</page><order>1</order>");
        xml.replace(mediaPage, learnIcon + mediaPage);
        return writeProfileFolder(folder.file(QStringLiteral("learn")), xml);
    }
    TorvixPhotoIcon *learnButton() const
    {
        for (TorvixPhotoIcon *icon : form->findChildren<TorvixPhotoIcon *>()) {
            if (icon->pc && icon->pc->Name == QLatin1String("Evening") && icon->isVisible())
                return icon;
        }
        return nullptr;
    }
    bool sliding() const
    {
        for (const TorvixPages *stack : form->findChildren<TorvixPages *>()) {
            if (stack->animating)
                return true;
        }
        return false;
    }
    const TPopupLayer &popup() const { return *form->popups().layer(); }

    HomeScope home;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TestClock> clock;
};

// The question is the user's until answered: neither the bar's idle rule nor icons rebuilt
// for a picture that arrived take its answer away.
TEST_P(PlanSceneLearnTest, AConfirmedLearnIsSentHoweverLongTheAnswerTakes)
{
    const struct
    {
        const char *meanwhile;
        std::function<void()> happen;
    } cases[] = {
        {"nothing", [] {}},
        {"the user reads the question for 12 s", [this] { clock->advance(12000); }},
        {"a gateway picture arrives", [this] { Q_EMIT form->kanzo()->imagesArrived(); }},
        {"again at once", [] {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.meanwhile);
        // The profile's pictures may still be arriving from the peer, and each rebuilds the
        // plan's icons: a press on an icon rebuilt under it is lost, as it is for a user, who
        // holds the new one down again.
        for (int attempt = 0; attempt == 0 || (attempt < 5 && !form->popups().isShowing());
             ++attempt) {
            const QPointer<TorvixPhotoIcon> icon = learnButton();
            ASSERT_FALSE(icon.isNull());
            const QPoint middle = icon->contentRect().center();
            QTest::mousePress(icon, Qt::LeftButton, {}, middle);
            clock->advance(1400);
            if (icon)
                QTest::mouseRelease(icon, Qt::LeftButton, {}, middle);
        }
        ASSERT_TRUE(form->popups().isShowing());
        ASSERT_EQ(popup().messageLabel()->text(), "Please confirm learn scenario.");
        c.happen();
        QTest::mouseClick(popup().button1(), Qt::LeftButton);
        const bool sent = gateway.waitForLine(QStringLiteral("REQUEST /iphone/lscene"), networkMs);
        EXPECT_TRUE(sent);
        if (sent) {
            EXPECT_TRUE(gateway.foundLine().endsWith(QLatin1String("|sid=21|")))
                << gateway.foundLine().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, PlanSceneLearnTest, ::testing::Values(1, 0),
                         [](const auto &info) {
                             return std::string(info.param == 1 ? "DesignOne" : "Classic");
                         });

} // namespace
