// The main window switching between accounts that point at gateway test peers, the
// built-in demos and the profile reload, watched through the view tree it shows.
#include "core/OrvixBase.h"
#include "core/TorvixConThread.h"
#include "core/TorvixConnector.h"
#include "core/TorvixSettings.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "shell/MainMenus.h"
#include "shell/MainPopups.h"
#include "shell/MainWindowView.h"
#include "shell/TMainForm.h"
#include "shell/TPopupLayer.h"
#include "shell/ViewTree.h"
#include "support/GatewayPeers.h"
#include "support/HomeScope.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/oDesign.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>

using namespace orvixtest;

namespace {

// An upper limit for waits on the peers, not a fixed delay.
constexpr int networkMs = 30000;

// Two accounts: "Home" on the gateway peer with the sample profile, whose preferred design
// (design one, scheme 4) it takes, and "Workshop" on a second peer whose profile names its
// start page so; that account keeps the user's design (design one, scheme 1). The window
// starts on the first; nothing is downloaded yet.
class AccountSwitchingTest : public GatewayPeerTest
{
protected:
    // The order matters: both peers must run and the settings file must be written before the
    // window is made, because the file is the only way the accounts reach it.
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        command(QStringLiteral("profiles ") + sampleProfileFolder());
        ASSERT_TRUE(startGatewayPeer(workshop, {QStringLiteral("--profiles"), workshopProfile()}))
            << workshop.errorText().toStdString();
        KanzoSettingsValues values;
        values.settings.push_back(peerAccount());
        values.settings.front()->preferedDesign = -1; // takes the design its profile prefers
        values.settings.push_back(peerAccount(workshop));
        saveSettingsFile(GetAppDataFolder() + settingsFileName, values);
        form = std::make_unique<TMainForm>();
        form->resize(1800, 900);
        form->show();
        // Each view tree is made right before the layout change is raised.
        const auto make = form->viewTree().make;
        // The former function is captured by value, since this assignment replaces the member;
        // calling the member from inside would recurse. The popup's state is noted first, then the
        // tree is built as usual.
        form->viewTree().make = [this, make](const FrameRecord *frames,
                                             TorvixPageComponent *pages) {
            loadingAtLayoutChange << loadingShown(*form);
            return make(frames, pages);
        };
    }
    // The window goes first, while the list its make function writes to still exists. The design
    // is global and would otherwise carry over into the next test.
    void TearDown() override
    {
        form.reset();
        setDesign(0, 0, false, false);
        GatewayPeerTest::TearDown();
    }

    // The sample profile with another start page name.
    QString workshopProfile() const
    {
        // Only the page name differs from the sample, so the name shown tells which account's
        // pages are on screen.
        QString xml = sampleProfile();
        xml.replace(QStringLiteral("<desc>Home</desc>"), QStringLiteral("<desc>Workshop</desc>"));
        return writeProfileFolder(folder.file(QStringLiteral("workshop")), xml);
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TKanzo &kanzo() const { return *form->kanzo(); }
    // Reload profile, then the profile's start page shows.
    bool download(const QString &startPage)
    {
        // LoadProfile returns before the download is done, hence the wait. The wait is met at once
        // if a page of that name already shows, so a repeated reload has to be told by its view
        // tree instead.
        form->LoadProfile();
        return waitUntil([&] { return shownPage(*form) == startPage; }, networkMs);
    }
    // The persistent connection of the current account is up.
    bool connectedNow() const
    {
        return waitUntil([this] { return kanzo().isConnected() && !kanzo().isConnecting(); },
                         networkMs);
    }
    // A reconnect replaces this object, so tests keep it in a QPointer and compare it later.
    TorvixConThread *connection() const { return kanzo().connector()->activeCon; }
    bool designIs(int design, int scheme) const
    {
        return getDesign() == design && getDesignScheme() == scheme;
    }

    HomeScope home;
    PeerProcess workshop;
    std::unique_ptr<TMainForm> form;
    // Whether the loading popup was up at each layout change.
    QList<bool> loadingAtLayoutChange;
};

TEST_F(AccountSwitchingTest, EachAccountShowsItsOwnPagesBehindTheLoadingPopup)
{
    EXPECT_EQ(shownPage(*form), "start screen") << "nothing downloaded yet";
    ASSERT_TRUE(download(QStringLiteral("Home")));
    EXPECT_TRUE(designIs(1, 4));
    // Taking this line here leaves the wait after the return to this account to be met only by a
    // new connection.
    ASSERT_TRUE(gateway.waitForLine(QStringLiteral("PERSISTENT"), networkMs));

    form->GotoAccount(1);
    EXPECT_EQ(kanzo().currentAccountNr(), 1);
    EXPECT_EQ(shownPage(*form), "start screen") << "the second account has no pages yet";
    EXPECT_TRUE(workshop.waitForLine(QStringLiteral("PERSISTENT"), networkMs));
    ASSERT_TRUE(download(QStringLiteral("Workshop")));
    EXPECT_TRUE(designIs(1, 1));

    // The two downloads above have added their own entries; cleared, the list must hold exactly
    // one for the switch that follows.
    loadingAtLayoutChange.clear();
    form->GotoAccount(0);
    // There is no wait here: the pages were kept from the earlier download and are built before
    // GotoAccount returns.
    EXPECT_EQ(shownPage(*form), "Home");
    EXPECT_NE(shownTree(*form), nullptr) << "in the main panel";
    EXPECT_TRUE(designIs(1, 4));
    EXPECT_EQ(loadingAtLayoutChange, QList<bool>{true})
        << "loading shows until the pages are built";
    EXPECT_FALSE(form->popups().isShowing());
    EXPECT_TRUE(gateway.waitForLine(QStringLiteral("PERSISTENT"), networkMs))
        << "connected to the first account's gateway again";

    form->GotoAccount(1);
    EXPECT_EQ(shownPage(*form), "Workshop");
    EXPECT_TRUE(designIs(1, 1));
    EXPECT_FALSE(form->popups().isShowing());
}

TEST_F(AccountSwitchingTest, ChoosingTheCurrentAccountDoesNothing)
{
    // A connection still coming up could change the active one by itself and look like a
    // reconnect, so it has to be settled first.
    ASSERT_TRUE(connectedNow());
    // A QPointer turns null when its object is deleted, so the comparison below also notices a new
    // object that landed at the old address.
    const QPointer<QObject> tree = form->viewTree().current();
    const QPointer<TorvixConThread> before = connection();
    form->GotoAccount(0);
    EXPECT_TRUE(form->popups().queue().isEmpty()) << "no loading popup";
    EXPECT_EQ(form->viewTree().current(), tree);
    EXPECT_TRUE(loadingAtLayoutChange.isEmpty());
    EXPECT_EQ(connection(), before) << "no reconnect";
    EXPECT_TRUE(kanzo().isConnected());
}

TEST_F(AccountSwitchingTest, AnotherDemoReplacesTheRunningOneWithoutTouchingTheAccount)
{
    ASSERT_TRUE(download(QStringLiteral("Home")));
    ASSERT_TRUE(connectedNow());
    const QPointer<TorvixConThread> before = connection();
    const QString cacheFile = GetAppDataFolder() + QStringLiteral("components.0.ocf");
    const QByteArray cached = fileBytes(cacheFile);
    // Without this check, two reads of a missing file would compare equal at the end and prove
    // nothing.
    ASSERT_FALSE(cached.isEmpty());
    // A copy, not a reference, so that a demo changing the account in place would show up in the
    // comparison.
    const TorvixSettings stored = *kanzo().currentAccount();

    // Negative numbers choose demos: -1 is demo 1 and -2 is demo 2. The current account number
    // stays at 0 throughout.
    form->GotoAccount(-1);
    EXPECT_EQ(kanzo().demoNumber(), 1);
    EXPECT_TRUE(designIs(1, 4));
    EXPECT_EQ(shownPage(*form), "Menu");
    form->GotoAccount(-2);
    EXPECT_EQ(kanzo().demoNumber(), 2);
    EXPECT_TRUE(designIs(1, 1));
    EXPECT_EQ(shownPage(*form), "Office");

    EXPECT_EQ(kanzo().currentAccountNr(), 0);
    EXPECT_EQ(connection(), before);
    EXPECT_TRUE(kanzo().isConnected());
    EXPECT_FALSE(form->popups().isShowing());
    EXPECT_EQ(fileBytes(cacheFile), cached) << "a demo writes no cache files";
    EXPECT_EQ(kanzo().currentAccount()->MD5, stored.MD5);
    EXPECT_EQ(kanzo().currentAccount()->designColorScheme, stored.designColorScheme);
}

TEST_F(AccountSwitchingTest, EndDemoGoesBackToTheAccountBehindTheLoadingPopup)
{
    ASSERT_TRUE(download(QStringLiteral("Home")));
    ASSERT_TRUE(gateway.waitForLine(QStringLiteral("PERSISTENT"), networkMs));
    form->GotoAccount(-2);
    const MainMenus &menus = form->menus();
    // The menu is never opened here, so its signal is raised by hand to bring the entry's text up
    // to date. Index 1 is the entry of demo 2.
    menus.orvixMenuM->aboutToShow();
    ASSERT_EQ(menus.MenuStartDemo[1]->text(), "End demo 2");

    loadingAtLayoutChange.clear();
    menus.MenuStartDemo[1]->trigger();
    EXPECT_EQ(kanzo().demoNumber(), 0);
    EXPECT_EQ(kanzo().currentAccountNr(), 0);
    EXPECT_EQ(shownPage(*form), "Home");
    EXPECT_TRUE(designIs(1, 4));
    EXPECT_EQ(loadingAtLayoutChange, QList<bool>{true});
    EXPECT_FALSE(form->popups().isShowing());
    EXPECT_TRUE(gateway.waitForLine(QStringLiteral("PERSISTENT"), networkMs)) << "reconnected";
}

// A demo's pages answer from the simulated gateway; left on screen after the demo they
// would send to the account's gateway.
TEST_F(AccountSwitchingTest, EndingADemoAlwaysTakesItsPagesAway)
{
    // Index 0 is the account behind the demo and 7 lies beyond the two accounts; both must end on
    // account 0. Nothing was downloaded, so no account pages can take the place of the demo's.
    const struct
    {
        const char *how;
        int index;
    } endings[] = {{"End demo, no pages cached", 0}, {"an index beyond the accounts", 7}};
    for (const auto &ending : endings) {
        SCOPED_TRACE(ending.how);
        form->GotoAccount(-1);
        ASSERT_EQ(shownPage(*form), "Menu");
        const QPointer<QObject> demoTree = form->viewTree().current();
        form->GotoAccount(ending.index);
        EXPECT_EQ(kanzo().demoNumber(), 0);
        EXPECT_EQ(kanzo().currentAccountNr(), 0);
        // The tree must be deleted, not just hidden, by the time GotoAccount returns.
        EXPECT_TRUE(demoTree.isNull());
        EXPECT_EQ(shownPage(*form), "start screen");
        EXPECT_TRUE(pageNames(kanzo().pageTree()).isEmpty());
        EXPECT_FALSE(form->popups().isShowing());
    }
}

TEST_F(AccountSwitchingTest, IndexBeyondTheAccountsSwitchesNothingButEndsTheDemo)
{
    ASSERT_TRUE(download(QStringLiteral("Home")));
    ASSERT_TRUE(connectedNow());
    const QPointer<TorvixConThread> before = connection();
    const QPointer<QObject> tree = form->viewTree().current();
    form->GotoAccount(5);
    EXPECT_EQ(kanzo().currentAccountNr(), 0);
    EXPECT_EQ(form->viewTree().current(), tree);
    EXPECT_FALSE(form->popups().isShowing());

    // Demo 3 uses design 0 with scheme 0, so finding design 1 with scheme 4 afterwards proves that
    // the account's design came back.
    form->GotoAccount(-3);
    EXPECT_TRUE(designIs(0, 0));
    form->GotoAccount(5);
    EXPECT_EQ(kanzo().demoNumber(), 0);
    EXPECT_EQ(kanzo().currentAccountNr(), 0);
    EXPECT_EQ(shownPage(*form), "Home") << "the account's own pages again";
    EXPECT_TRUE(designIs(1, 4));
    EXPECT_FALSE(form->popups().isShowing());
    EXPECT_EQ(connection(), before) << "the connection was left as it was";
}

// The program's own texts fall back to English for such a language: so does the demo.
TEST_F(AccountSwitchingTest, DemoInALanguageWithoutDemoProfilesShowsTheEnglishOne)
{
    ASSERT_TRUE(download(QStringLiteral("Home")));
    kanzo().setLanguage(QStringLiteral("pt"));
    const QPointer<QObject> tree = form->viewTree().current();
    form->GotoAccount(-2);
    EXPECT_EQ(kanzo().demoNumber(), 2);
    EXPECT_TRUE(designIs(1, 1));
    // The account's tree is gone, so the page checked next can only belong to the demo.
    EXPECT_TRUE(tree.isNull());
    EXPECT_EQ(shownPage(*form), "Office");
    EXPECT_EQ(kanzo().settingsValues().Lang, "pt") << "the language itself stays";
    EXPECT_FALSE(form->popups().isShowing());
}

TEST_F(AccountSwitchingTest, ReloadProfileDownloadsAgainAndAFailedDownloadKeepsThePages)
{
    form->LoadProfile();
    // Checked without waiting: the popup is already up when LoadProfile returns.
    ASSERT_TRUE(loadingShown(*form));
    const TPopupLayer &popup = *form->popups().layer();
    EXPECT_TRUE(popup.button1()->isVisible());
    EXPECT_EQ(popup.button1()->text(), "OK");
    ASSERT_TRUE(waitUntil([&] { return shownPage(*form) == "Home"; }, networkMs));
    EXPECT_EQ(loadingAtLayoutChange, QList<bool>{true});
    EXPECT_FALSE(form->popups().isShowing());
    // Takes the line of the first download, so that the next wait can only be met by the second.
    ASSERT_TRUE(gateway.waitForLine(QStringLiteral("SERVED config.xml")));

    const QPointer<QObject> first = form->viewTree().current();
    form->LoadProfile();
    EXPECT_TRUE(gateway.waitForLine(QStringLiteral("SERVED config.xml"), networkMs))
        << "a fresh download";
    // Both downloads end on a page named "Home", so the name cannot tell them apart. The old
    // tree's deletion does, and shownTree makes sure that a new one stands in its place.
    ASSERT_TRUE(waitUntil([&] { return first.isNull() && shownTree(*form); }, networkMs));
    EXPECT_EQ(shownPage(*form), "Home");
    EXPECT_TRUE(waitUntil([&] { return !form->popups().isShowing(); }, networkMs))
        << "the loading popup closes after the new pages show";

    const QString broken = folder.file(QStringLiteral("broken"));
    QDir().mkpath(broken);
    // The elements are never closed, so the file is served in full but cannot be read as XML.
    writeFile(broken + QStringLiteral("/config.xml"), "<components><layout><frame>");
    command(QStringLiteral("profiles ") + broken);
    const QPointer<QObject> kept = form->viewTree().current();
    form->LoadProfile();
    ASSERT_TRUE(loadingShown(*form));
    EXPECT_TRUE(gateway.waitForLine(QStringLiteral("SERVED config.xml"), networkMs));
    // The closing popup marks the end of the failed attempt; comparing the trees any earlier would
    // pass even if the pages were dropped later.
    EXPECT_TRUE(waitUntil([&] { return !form->popups().isShowing(); }, networkMs))
        << "the loading popup closes";
    EXPECT_EQ(form->viewTree().current(), kept);
    EXPECT_EQ(shownPage(*form), "Home");
}

} // namespace
