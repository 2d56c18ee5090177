// A start with the gateway out of reach: the pages and values of the last run show and stay,
// and quitting while the connection is being made keeps them for the next start.
#include "core/OrvixBase.h"
#include "core/StatusStore.h"
#include "core/TorvixSettings.h"
#include "gateway/ConnectionState.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "shell/MainWindowView.h"
#include "shell/TMainForm.h"
#include "support/GatewayPeers.h"
#include "support/HomeScope.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/ToLabel.h"

#include <QFile>

using namespace orvixtest;

namespace {

constexpr int networkMs = 8000;

class OfflineStartTest : public GatewayPeerTest
{
protected:
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        command(QStringLiteral("profiles ") + sampleProfileFolder());
        command(QStringLiteral("value 2/0/1 21.5"));
        KanzoSettingsValues values;
        values.settings.push_back(peerAccount());
        saveSettingsFile(GetAppDataFolder() + settingsFileName, values);
    }
    // A start as the program makes it; the window of an earlier start is gone first.
    void start()
    {
        form.reset();
        form = std::make_unique<TMainForm>();
        form->resize(1800, 900);
        form->show();
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        if (TorvixLayout *tree = shownTree(*form)) {
            for (const ToLabel *label : tree->findChildren<ToLabel *>())
                if (label->isVisibleTo(tree))
                    texts << label->text();
        }
        return texts;
    }
    QByteArray statusFile() const
    {
        QFile file(GetAppDataFolder() + QStringLiteral("status.olf"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    HomeScope home;
    std::unique_ptr<TMainForm> form;
};

// The last run's values show on the cached pages however the connection goes: while it is
// being made (quitting then keeps them for the next start), and after it failed.
TEST_F(OfflineStartTest, TheLastRunsValuesShowAndStayWhileTheGatewayIsOutOfReach)
{
    const QString cached = QStringLiteral("0.2/0/1.F1=21.5\n");
    start();
    form->LoadProfile();
    ASSERT_TRUE(waitUntil([&] { return shownPage(*form) == "Home"; }, networkMs));
    ASSERT_TRUE(waitUntil([&] { return shownTexts().contains("21.5 °C"); }, networkMs));
    form->close();
    ASSERT_TRUE(statusFile().contains(cached.toUtf8()));

    // The gateway takes the connection but never answers: the user quits meanwhile.
    command(QStringLiteral("fault silence"));
    start();
    ASSERT_TRUE(form->kanzo()->isConnecting());
    EXPECT_TRUE(shownTexts().contains("21.5 °C"));
    form->setGeometry(40, 50, 700, 600);
    form->close();
    EXPECT_TRUE(statusFile().contains(cached.toUtf8()));
    KanzoSettingsValues stored;
    loadSettingsFile(GetAppDataFolder() + settingsFileName, stored);
    ASSERT_EQ(stored.settings.size(), 1u);
    EXPECT_EQ(stored.WinWidth, 700);

    // No gateway at all: the connection fails, the values stay.
    gateway.send(QStringLiteral("quit"));
    start();
    ASSERT_TRUE(waitUntil(
        [&] { return form->kanzo()->connectionStatus() == ConnectionState::Failed; }, networkMs));
    EXPECT_TRUE(shownTexts().contains("21.5 °C"));
    form->close();
    EXPECT_TRUE(statusFile().contains(cached.toUtf8()));
}

} // namespace
