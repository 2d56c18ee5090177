/*
 * Follows one tap from a parsed profile through a switch row to the line that the test gateway
 * receives; the connection must stand before the tap.
 */
#include "cells/TorvixSwitchCell.h"
#include "core/TapDebounce.h"
#include "gateway/ProfileParser.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/CellGatewayTest.h"

using namespace orvixtest;

namespace {

// The row of the sample profile's ceiling light, tapped, writes to the peer.
TEST_F(CellGatewayTest, TapReachesTheGatewayAsAGroupWrite)
{
    ParsedProfile profile = readProfileXML(sampleProfile());
    ASSERT_TRUE(profile.complete());
    finishProfileTree(profile, false);
    TorvixPageComponent *light =
        findComponent(profile.basePage.get(), QStringLiteral("switch"), "Ceiling light");
    ASSERT_NE(light, nullptr);
    kanzo->Reconnect();
    ASSERT_TRUE(waitUntil([&] { return kanzo->connectionSucceeded(); }));

    TorvixSwitchCell row(nullptr, light);
    row.setExtra(light->extra);
    // Moves the last tap one second into the past, so that the debounce does not take this one for
    // a repeat.
    MarkTapTime(TapClockNow() - 1000);
    row.SelectCell(&row);
    EXPECT_TRUE(gateway.waitForLine("REQUEST /iphone/send md5=cafe|group=1/1/1|eis=1.001|value=1"));
}

} // namespace
