#pragma once

#include "core/StatusStore.h"
#include "core/TapDebounce.h"
#include "core/TorvixSettings.h"
#include "gateway/TKanzo.h"
#include "model/TorvixPageComponent.h"
#include "support/GatewayPeers.h"
#include "widgets/TorvixBaseCell.h"

#include <memory>

namespace orvixtest {

// A tap on a row, as the user's: long after the last one.
inline void tap(TorvixBaseCell &cell)
{
    MarkTapTime(TapClockNow() - 1000);
    cell.SelectCell(&cell);
}

// Rows wired to the real controller, which connects to the gateway test peer.
class CellGatewayTest : public GatewayPeerTest
{
protected:
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        statusStore() = StatusStore();
        kanzo = std::make_unique<TKanzo>();
        kanzo->addAccount(peerAccount());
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
inline TorvixPageComponent *findComponent(TorvixPageComponent *node, const QString &cType,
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

} // namespace orvixtest
