/*
 * Parses one hand-written alert log and checks each item against it, so the order, the decoded
 * entities and the defaults for absent children are all pinned down.
 */
#include "gateway/AlertLogReply.h"

#include <gtest/gtest.h>

namespace {

TEST(AlertLogReplyTest, EntriesInGatewayOrderWithDefaultsForMissingChildren)
{
    const AlertLogReply reply = parseAlertLogXML(
        "<alertlog><alert><message>Door open &lt;front&gt;</message><when>16.12.2026 07:12</when>"
        "<snapshot>1</snapshot><snapdevice>2</snapdevice><snapac>a1b2</snapac>"
        "<priority>3</priority></alert><alert><message>Smoke</message>"
        "<snapshot>none</snapshot></alert><alert/></alertlog>");
    ASSERT_TRUE(reply.ok());
    ASSERT_EQ(reply.alerts.size(), 3u);
    const AlertLogItem &door = reply.alerts[0];
    EXPECT_EQ(door.Message, "Door open <front>");
    EXPECT_EQ(door.When, "16.12.2026 07:12");
    EXPECT_EQ(door.snapshot, 1);
    EXPECT_EQ(door.snapdevice, 2);
    EXPECT_EQ(door.snapac, "a1b2");
    EXPECT_EQ(reply.alerts[1].Message, "Smoke");
    // The text "none" is not a number, so the field stays at 0 and the alert itself is still kept.
    EXPECT_EQ(reply.alerts[1].snapshot, 0);
    EXPECT_TRUE(reply.alerts[2].Message.isEmpty());
    // A root without alerts gives an empty list, not a placeholder item.
    EXPECT_TRUE(parseAlertLogXML("<alertlog/>").alerts.empty());
}

} // namespace
