#include "core/DialogHooks.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/TorvixConnector.h"
#include "core/TorvixSettings.h"
#include "gateway/ConnectionState.h"
#include "gateway/TKanzo.h"
#include "support/GatewayPeers.h"
#include "support/ProgramState.h"
#include "support/WaitUntil.h"
#include "support/gateway/LayoutProbe.h"
#include "support/model/RecordingTargets.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>

using namespace orvixtest;

namespace {

// The controller against the gateway test peer on loopback.
class TKanzoGatewayTest : public GatewayPeerTest
{
protected:
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        kanzo = std::make_unique<TKanzo>();
        kanzo->addAccount(peerAccount());
        showLayout(*kanzo, layout);
        dialogHooks().messagePopup = [this](const QString &, const QString &text) {
            shown << text;
        };
    }
    void TearDown() override
    {
        kanzo.reset();
        dialogHooks() = DialogHooks();
        GatewayPeerTest::TearDown();
    }
    bool connect()
    {
        kanzo->Reconnect();
        return waitUntil([&] { return kanzo->connectionSucceeded(); }, 8000);
    }

    RecordingLayout layout;
    std::unique_ptr<TKanzo> kanzo;
    QStringList shown;
};

TEST_F(TKanzoGatewayTest, WritesReachTheGatewayAndStatusComesBack)
{
    ASSERT_TRUE(connect());
    EXPECT_EQ(kanzo->connectionStatus(), ConnectionState::Connected);

    kanzo->setValueForGroup("1/3/7", "5.001", "50", nullptr);
    EXPECT_TRUE(
        gateway.waitForLine("REQUEST /iphone/send md5=cafe|group=1/3/7|eis=5.001|value=50"));
    EXPECT_TRUE(waitUntil([&] { return kanzo->pendingRequestCount() == 0; }));

    kanzo->initMultiRequest();
    kanzo->getValueForGroup("1/1/1", {}, 0);
    kanzo->getValueForGroup("1/1/2", {}, 0);
    kanzo->doMultiRequest();
    EXPECT_TRUE(gateway.waitForLine("REQUEST /iphone/mstatus md5=cafe|id=1/1/1|id=1/1/2|id=0"));

    gateway.send("status S 12 I 1");
    EXPECT_TRUE(waitUntil([&] { return layout.statusTexts.join(QString()).contains("S 12 I 1"); }));
}

TEST_F(TKanzoGatewayTest, ConnectionStateFollowsAGatewayThatDropsAndComesBack)
{
    kanzo->setActive(true);
    ASSERT_TRUE(connect());
    gateway.send("dropall");
    EXPECT_TRUE(
        waitUntil([&] { return kanzo->connectionStatus() == ConnectionState::Failed; }));
    // The reconnect timer brings it back on its next tick.
    EXPECT_TRUE(waitUntil([&] { return kanzo->connectionSucceeded(); }));
    EXPECT_TRUE(shown.isEmpty());
    kanzo->setActive(false);
}

// A gateway that sends more than gateway/maxBlockBytes without ending the block is dropped; the
// drop leaves its line in the program's log, and the controller connects again.
TEST_F(TKanzoGatewayTest, ABlockTooLongDropsTheConnectionWithALineInTheLog)
{
    configure({QStringLiteral("maxBlockBytes=2048")});
    const QString logPath = folder.file(QStringLiteral("log.txt"));
    ASSERT_TRUE(OpenLogFile(logPath));
    const auto closeLog = qScopeGuard([] { CloseLogFile(); });
    kanzo->setActive(true);
    ASSERT_TRUE(connect());
    const qsizetype connections = gateway.linesWith(QStringLiteral("PERSISTENT")).size();
    command(QStringLiteral("fault longblock 20000"));
    const QString dropped = QStringLiteral(
        " - Connection active: *The gateway sent more than 2048 bytes without ending the block "
        "(gateway/maxBlockBytes); the connection is dropped");
    const auto logLines = [&] {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n')
                                              : QStringList();
    };
    EXPECT_TRUE(waitUntil(
        [&] {
            const QStringList lines = logLines();
            return std::any_of(lines.cbegin(), lines.cend(),
                               [&](const QString &line) { return line.endsWith(dropped); });
        },
        8000))
        << qPrintable(logLines().join('\n'));
    EXPECT_TRUE(waitUntil(
        [&] { return gateway.linesWith(QStringLiteral("PERSISTENT")).size() > connections; },
        8000));
    kanzo->setActive(false);
}

TEST_F(TKanzoGatewayTest, WrongCredentialsBecomeTheCredentialsWarningOnce)
{
    kanzo->account(0)->Password = QStringLiteral("wrong password");
    kanzo->Reconnect();
    // A refused persistent start carries the gateway's status: no warning of its own.
    EXPECT_TRUE(
        waitUntil([&] { return kanzo->connectionStatus() == ConnectionState::Failed; }));
    EXPECT_TRUE(shown.isEmpty());
    kanzo->getValueForGroup("1/1/1", {}, 0);
    kanzo->getValueForGroup("1/1/2", {}, 0);
    EXPECT_TRUE(waitUntil([&] { return kanzo->pendingRequestCount() == 0; }));
    EXPECT_EQ(shown, QStringList{"Username, password or shared key are not valid."});
}

TEST_F(TKanzoGatewayTest, RequestsTheAccountLeftStillOwedFailWithoutAWarning)
{
    ASSERT_TRUE(connect());
    command(QStringLiteral("fault silence"));
    kanzo->getValueForGroup("1/1/1", {}, 0);
    ASSERT_TRUE(gateway.waitForLine(QStringLiteral("REQUEST /iphone/status")));
    // The user switches to another account: the connection that owes the answer closes.
    kanzo->addAccount(peerAccount());
    kanzo->switchAccount(1);
    command(QStringLiteral("clear"));
    ASSERT_TRUE(connect());
    EXPECT_TRUE(waitUntil([&] { return kanzo->pendingRequestCount() == 0; }));
    EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join(QLatin1Char('\n')));
}

TEST_F(TKanzoGatewayTest, RequestsToAnAccountOutliveASettingsReload)
{
    // The settings file sets the data folder and the language for the whole process.
    const ProgramStateScope program;
    baseState().appDataFolder = folder.path();
    kanzo->saveSettings();
    kanzo->Reconnect();
    kanzo->setValueForGroup("1/3/7", "5.001", "50", nullptr); // held while the route connects
    // The reload replaces every account record: requests under way keep the one they were
    // made from, new ones are made from the current account as read.
    kanzo->loadSettings();
    EXPECT_EQ(kanzo->connector()->account().get(), kanzo->account(0));
    kanzo->profiles().getProfiles(nullptr);
    EXPECT_TRUE(waitUntil(
        [&] {
            return gateway.sawLine(
                       "REQUEST /iphone/send md5=cafe|group=1/3/7|eis=5.001|value=50") &&
                   gateway.sawLine("REQUEST /iphone/proxygeturl");
        }));
    EXPECT_TRUE(waitUntil([&] { return kanzo->pendingRequestCount() == 0; }));
}

} // namespace
