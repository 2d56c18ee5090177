/*
 * Runs a TKanzo controller against the gateway peer that the base fixture provides and checks what
 * a configuration request leaves behind: the page tree, the stored .ocf files, the account's MD5
 * and the events counted by the views. Each test starts with one account and connects before it
 * asks for anything. Orders to the peer, such as what to serve or how long to delay, go out
 * through command(); results are awaited with waitUntil() because replies arrive asynchronously.
 * The restart case swaps the controller within one test while the data folder, the image store and
 * the event recorder live on.
 */
#include "core/AlertLogItem.h"
#include "core/DialogHooks.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/SchedulerListItem.h"
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "model/FrameRecord.h"
#include "model/TorvixAlerts.h"
#include "support/GatewayPeers.h"
#include "support/LanguageScope.h"
#include "support/WaitUntil.h"
#include "support/gateway/LayoutProbe.h"
#include "support/model/ProfileFiles.h"
#include "widgets/TLocalImages.h"

#include <QDir>
#include <QFile>

using namespace orvixtest;

namespace {

// The controller fetching the sample profile and its lists from the gateway test peer.
class ProfileGatewayTest : public GatewayPeerTest
{
protected:
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        // The folder is global state, so the old value is kept for TearDown() to put back; later
        // tests in the same process would otherwise use this one's folder.
        savedFolder = baseState().appDataFolder;
        data = folder.file(QStringLiteral("data/"));
        // The folder must exist before the log is opened, because log.txt is created inside it.
        QDir().mkpath(data);
        baseState().appDataFolder = data;
        ASSERT_TRUE(OpenLogFile(data + QStringLiteral("log.txt")));
        // Popup texts are collected so that a test can assert that there were none. The lambda
        // holds this, so TearDown() has to replace the hooks before the fixture is gone.
        dialogHooks().messagePopup = [this](const QString &, const QString &text) {
            shown << text;
        };
        command(QStringLiteral("profiles ") + sampleProfileFolder());
        startController(gateway.port());
    }
    void TearDown() override
    {
        // The controller goes first, while the hooks, the log and the data folder it was started
        // with are still in place.
        stopController();
        dialogHooks() = DialogHooks();
        CloseLogFile();
        baseState().appDataFolder = savedFolder;
        GatewayPeerTest::TearDown();
    }
    // port 0: an account that has no gateway to go to.
    void startController(quint16 port)
    {
        auto account = std::make_unique<TorvixSettings>();
        if (port != 0)
            account->LocalHost = QStringLiteral("127.0.0.1");
        account->LocalPort = port;
        account->Username = QStringLiteral("u");
        account->Password = QStringLiteral("p");
        account->SharedKey = QStringLiteral("k");
        // The number returns as "p3" in the path built by picture(), so the two must change
        // together.
        account->Profile = 3;
        account->setAppcert(gatewayHex);
        kanzo = std::make_unique<TKanzo>();
        kanzo->addAccount(std::move(account));
        views.watch(*kanzo);
        setKanzo(kanzo.get());
        store.Load();
    }
    void stopController()
    {
        // The views let go of the controller before it is destroyed, but what they have recorded
        // stays and a restarted controller adds to it.
        views.drop();
        kanzo.reset();
        setKanzo(nullptr);
    }
    bool connect()
    {
        kanzo->Reconnect();
        return waitUntil([&] { return kanzo->connectionSucceeded(); }, 8000);
    }
    // Asks for the configuration and waits until it is shown and its pictures are in.
    bool download()
    {
        // Counted before the request, so that a second download in one test waits for its own
        // layout change. The pictures have a wait of their own; files left by an earlier download
        // satisfy it at once.
        const int before = views.layoutChanges;
        kanzo->profiles().reloadConfigProxy(nullptr);
        return waitUntil([&] { return views.layoutChanges > before; }, 8000) &&
               waitUntil([&] { return QFile::exists(picture(1)) && QFile::exists(picture(2)); },
                         8000);
    }
    QString picture(int id) const { return data + QStringLiteral("LImages/a0/p3i%1.dat").arg(id); }

    QString savedFolder;
    QString data;
    TLocalImages store;
    std::unique_ptr<TKanzo> kanzo;
    LayoutEvents views;
    QStringList shown;
};

TEST_F(ProfileGatewayTest, TheGatewaysConfigurationIsShownAndStillThereAfterARestart)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(download());
    EXPECT_TRUE(gateway.sawLine(QStringLiteral("SERVED config.xml")));
    EXPECT_TRUE(gateway.sawLine(QStringLiteral("SERVED images/1.png")));
    EXPECT_EQ(views.made.size(), 1);
    const QStringList pages = pageNames(kanzo->pageTree());
    EXPECT_EQ(pages.size(), 9);
    EXPECT_EQ(pages.value(0), "Home");
    EXPECT_EQ(kanzo->account(0)->MD5, "5f1c0a9e3b7d42c68e0f1a2b3c4d5e6f");
    for (const char *file : {"components.0.ocf", "layouts.0.ocf", "alerts.0.ocf", "settings.ocf"})
        EXPECT_TRUE(QFile::exists(data + QLatin1String(file))) << file;
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();

    // The next start shows the same pages before (and without) any connection.
    stopController();
    // The account object is new and has no host, so the pages checked below can come only from
    // what the first controller stored in the data folder.
    startController(0);
    kanzo->loadLayout();
    EXPECT_EQ(pageNames(kanzo->pageTree()), pages);
    ASSERT_NE(kanzo->startFrame(), nullptr);
    EXPECT_EQ(kanzo->startFrame()->childeren.size(), 3);
    EXPECT_EQ(kanzo->alertDefinitions()->alerts.size(), 2u);
    // The recorder spans both controllers: entry 0 dates from the first, entry 1 from the second.
    // The size is asserted because the next line indexes entry 1.
    ASSERT_EQ(views.made.size(), 2);
    EXPECT_EQ(views.made[1]->pages, kanzo->pageTree());
    EXPECT_FALSE(store.getImage(1, 0).isNull()) << "the plan of the floor-plan page";
}

TEST_F(ProfileGatewayTest, AMalformedConfigurationKeepsTheOneShown)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(download());
    // Keeping the address rather than the page names makes the later comparison fail even if an
    // equal tree were built anew.
    const TorvixPageComponent *pages = kanzo->pageTree();
    const QByteArray components = fileBytes(data + QStringLiteral("components.0.ocf"));

    const QString broken = folder.file(QStringLiteral("broken"));
    QDir().mkpath(broken);
    QFile config(broken + QStringLiteral("/config.xml"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // Cut after 2000 characters, the XML stops before its closing tags and cannot be parsed as a
    // whole.
    config.write(sampleProfile().left(2000).toUtf8());
    // Closing flushes the text to disk before the peer is told to serve this folder.
    config.close();
    command(QStringLiteral("profiles ") + broken);
    kanzo->profiles().reloadConfigProxy(nullptr);
    ASSERT_TRUE(waitUntil([&] { return views.loadFailures == 1; }));
    EXPECT_EQ(kanzo->pageTree(), pages);
    EXPECT_EQ(views.current(), views.made.value(0).data());
    EXPECT_EQ(fileBytes(data + QStringLiteral("components.0.ocf")), components);
    EXPECT_EQ(views.layoutChanges, 1);
}

// The user goes to another account while the gateway still owes the first one's
// configuration: when it comes it is the account left's, and neither shown nor stored as
// the next one's.
TEST_F(ProfileGatewayTest, AConfigurationOwedToTheAccountLeftIsDropped)
{
    ASSERT_TRUE(connect());
    // The delay must be set before the request, to keep the reply outstanding while the account is
    // switched.
    command(QStringLiteral("fault delay 1500"));
    kanzo->profiles().reloadConfigProxy(nullptr);
    ASSERT_TRUE(gateway.waitForLine(QStringLiteral("REQUEST /iphone/proxygeturl")));
    auto other = std::make_unique<TorvixSettings>();
    other->Username = QStringLiteral("guest");
    other->Password = QStringLiteral("secret1");
    kanzo->addAccount(std::move(other));
    kanzo->switchAccount(1);
    kanzo->loadLayout();
    // Taken after the switch and loadLayout(), so that layout changes they cause themselves are
    // not blamed on the late reply.
    const int changes = views.layoutChanges;
    ASSERT_TRUE(gateway.waitForLine(QStringLiteral("SERVED config.xml")));
    // The checks below are for things that must not happen, so they mean something only once no
    // request is pending any more.
    EXPECT_TRUE(waitUntil([&] { return kanzo->pendingRequestCount() == 0; }));
    EXPECT_EQ(views.layoutChanges, changes);
    EXPECT_TRUE(pageNames(kanzo->pageTree()).isEmpty());
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("components.1.ocf")));
    EXPECT_TRUE(kanzo->account(1)->MD5.isEmpty());
    EXPECT_TRUE(kanzo->account(0)->MD5.isEmpty()) << "nor is it stored as the first one's";
}

TEST_F(ProfileGatewayTest, ListRepliesComeFromTheProfileFolder)
{
    // Numbers from the gateway read the same under a comma-decimal locale.
    LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    ASSERT_TRUE(connect());
    QStringList events;
    // Declared after events and therefore destroyed before it: the connection made with scope as
    // its context ends while the list the lambda writes to still exists.
    QObject scope;
    QObject::connect(&kanzo->profiles(), &ProfileRequests::profilesLoaded, &scope,
                     [&](const QString &text) { events << "profiles " + text.trimmed(); });
    kanzo->profiles().getProfiles(nullptr);
    kanzo->features().getScenes(
        {&scope, [&](SceneItems l, bool canadd) {
             events
                 << QStringLiteral("scenes %1 %2 %3").arg(l.size()).arg(l.at(1)->name).arg(canadd);
         }});
    kanzo->features().getScene(2, {&scope, [&](int id, SceneItems on, SceneItems off) {
                                       events << QStringLiteral("scene %1 %2 %3 %4")
                                                     .arg(id)
                                                     .arg(on.size())
                                                     .arg(off.size())
                                                     .arg(on.at(2)->fval());
                                   }});
    kanzo->features().getCommands({&scope, [&](SceneItems l) {
                                       events << QStringLiteral("commands %1 %2 %3")
                                                     .arg(l.size())
                                                     .arg(l.at(0)->subs.size())
                                                     .arg(l.at(1)->fvalmax);
                                   }});
    kanzo->features().getSchedulers({&scope, [&](FeatureRequests::Schedules l) {
                                         // The third is the day schedule with its three actions.
                                         events << QStringLiteral("schedules %1 %2 %3")
                                                       .arg(l.size())
                                                       .arg(l.at(0)->sunrisetime)
                                                       .arg(l.size() > 2 ? l.at(2)->actions.size()
                                                                         : 0);
                                     }});
    kanzo->features().getAlertLog(
        {&scope,
         [&](std::vector<AlertLogItem> l) {
             events << QStringLiteral("alerts %1 %2").arg(l.size()).arg(l.back().snapshot);
         }},
        0);
    kanzo->features().getSimulation(
        {&scope, [&](bool a, SceneItems l, bool, int s) {
             events << QStringLiteral("simulation %1 %2 %3").arg(a).arg(l.size()).arg(s);
         }});
    ASSERT_TRUE(waitUntil([&] { return events.size() == 7; }))
        << events.join(", ").toStdString();
    // The replies may arrive in any order, so the seven lines are sorted before they are compared.
    // In "scene 2 4 1 21.5" the id is 2, four items are on, one is off and the third one on has
    // the value 21.5; arg() with %1 prints a decimal point under any locale, so a comma problem
    // would show as a wrong number.
    events.sort();
    EXPECT_EQ(events, (QStringList{"alerts 4 7", "commands 2 2 3.5", "profiles 3 House\n4 Guest",
                                   "scene 2 4 1 21.5", "scenes 2 Evening 1", "schedules 4 712 3",
                                   "simulation 1 2 1"}));
}

} // namespace
