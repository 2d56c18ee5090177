/*
 * Checks that asking for the profile list and reloading the configuration each send a linked pair
 * of requests, one on each route. The checks read what kanzo recorded in sending order: requests 0
 * and 1 belong to the profile list, 2 and 3 to the configuration.
 */
#include "gateway/ProfileRequests.h"

#include "core/DeviceIdentity.h"
#include "gateway/KanzoRequestsFixture.h"
#include "gateway/TKanzo.h"

#include <gtest/gtest.h>

namespace {

class ProfileRequestsTest : public KanzoRequestsFixture
{
};

TEST_F(ProfileRequestsTest, ProfileRequestsGoAsLinkedTwinsOnBothRoutes)
{
    kanzo.WarningNR(4, false);
    kanzo.WarningNR(1, false);
    // Both flags have to be up first; otherwise the checks after getProfiles would pass without
    // showing that it clears them.
    ASSERT_TRUE(kanzo.warningFlags().OtherWarning3 && kanzo.warningFlags().UPSKStatusWarning);
    kanzo.profiles().getProfiles(nullptr);
    EXPECT_FALSE(kanzo.warningFlags().OtherWarning3);
    EXPECT_FALSE(kanzo.warningFlags().UPSKStatusWarning);
    kanzo.profiles().reloadConfigProxy(nullptr);
    ASSERT_EQ(kanzo.sent.size(), 4);
    EXPECT_EQ(kanzo.routes, (QList<int>{1, 2, 1, 2}));
    EXPECT_EQ(kanzo.persistent, (QList<bool>{false, false, false, false}));
    EXPECT_EQ(body(0), "\r\n/iphone/getprofilesproxy.php\r\n\r\n");
    EXPECT_EQ(kanzo.sent[0]->toDo, 3);
    const QString config = "\r\n/iphone/getconfigproxy.php?Profile=3&DevType=Desktop&appv=3&"
                           "DeviceToken=" +
                           GetDeviceUUID() + "\r\n\r\n";
    EXPECT_EQ(body(2), config);
    EXPECT_EQ(body(3), config);
    // 0 and 2 are the first of each pair, so i + 1 is the twin, and the link must lead both ways.
    for (int i : {0, 2}) {
        EXPECT_EQ(kanzo.sent[i]->postcom, "/iphone/proxygeturl");
        EXPECT_EQ(kanzo.sent[i]->postver, 3);
        EXPECT_EQ(kanzo.sent[i]->relatedRequest, kanzo.sent[i + 1]);
        EXPECT_EQ(kanzo.sent[i + 1]->relatedRequest, kanzo.sent[i]);
    }
    EXPECT_EQ(kanzo.sent[2]->toDo, 2);
    EXPECT_EQ(kanzo.pendingRequestCount(), 4);
}

} // namespace
