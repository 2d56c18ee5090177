#include "cells/TorvixSwitchCell.h"
#include "core/StatusStore.h"
#include "core/TapDebounce.h"
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "support/GatewayPeers.h"
#include "support/WaitUntil.h"

using namespace orvixtest;

namespace {

// A switch row wired to the real controller, connected to the gateway test peer.
class SwitchCellGatewayTest : public GatewayPeerTest
{
protected:
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        statusStore() = StatusStore();
        kanzo = std::make_unique<TKanzo>();
        kanzo->settings.push_back(peerAccount());
        setKanzo(kanzo.get());
    }
    void TearDown() override
    {
        setKanzo(nullptr);
        kanzo.reset();
        statusStore() = StatusStore();
        GatewayPeerTest::TearDown();
    }

    std::unique_ptr<TKanzo> kanzo;
};

TEST_F(SwitchCellGatewayTest, TapReachesTheGatewayAsAGroupWrite)
{
    kanzo->Reconnect();
    ASSERT_TRUE(waitUntil([&] { return kanzo->connected; }, 8000));
    TorvixPageComponent pc;
    pc.statusgroup = QStringLiteral("1/1/1");
    pc.sendgroup = QStringLiteral("1/1/2");
    pc.Init();
    TorvixSwitchCell row(nullptr, &pc);
    row.setExtra(QStringLiteral("SW001,Inv"));
    ASSERT_TRUE(row.fonoff); // bus value 0, shown inverted
    MarkTapTime(TapClockNow() - 1000);
    row.SelectCell(&row);
    EXPECT_TRUE(gateway.waitForLine("REQUEST /iphone/send md5=cafe|group=1/1/2|eis=1.001|value=1"));
}

} // namespace
