#include "cells/TorvixSwitchCell.h"
#include "core/StatusStore.h"
#include "core/TapDebounce.h"
#include "core/TorvixSettings.h"
#include "gateway/ProfileParser.h"
#include "gateway/TKanzo.h"
#include "support/GatewayPeers.h"
#include "support/ProfileFiles.h"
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

// The component of that kind and caption, depth first.
TorvixPageComponent *findComponent(TorvixPageComponent *node, const QString &cType,
                                   const QString &name)
{
    if (node->cType == cType && node->Name == name)
        return node;
    for (TorvixPageComponent *child : node->childeren) {
        if (TorvixPageComponent *found = findComponent(child, cType, name))
            return found;
    }
    return nullptr;
}

// The row of the sample profile's ceiling light, tapped, writes to the peer.
TEST_F(SwitchCellGatewayTest, TapReachesTheGatewayAsAGroupWrite)
{
    ParsedProfile profile = readProfileXML(sampleProfile());
    ASSERT_TRUE(profile.complete());
    finishProfileTree(profile, false);
    TorvixPageComponent *light =
        findComponent(profile.basePage.get(), QStringLiteral("switch"), "Ceiling light");
    ASSERT_NE(light, nullptr);
    kanzo->Reconnect();
    ASSERT_TRUE(waitUntil([&] { return kanzo->connected; }, 8000));

    TorvixSwitchCell row(nullptr, light);
    row.setExtra(light->extra);
    MarkTapTime(TapClockNow() - 1000);
    row.SelectCell(&row);
    EXPECT_TRUE(gateway.waitForLine("REQUEST /iphone/send md5=cafe|group=1/1/1|eis=1.001|value=1"));
}

} // namespace
