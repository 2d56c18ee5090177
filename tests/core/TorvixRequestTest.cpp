#include "core/TorvixRequest.h"

#include <gtest/gtest.h>

TEST(TorvixRequestTest, NewRequestIsEmpty)
{
    TorvixRequest request;
    EXPECT_EQ(request.postsubver, -1);
    EXPECT_FALSE(request.simuPlayback);
    EXPECT_TRUE(request.postbody.isEmpty());
    EXPECT_TRUE(request.subrequests.empty());
    EXPECT_EQ(request.relatedRequest, nullptr);
}

TEST(TorvixRequestTest, DestroyingOneTwinClearsTheOthersLink)
{
    TorvixRequest local;
    auto remote = std::make_unique<TorvixRequest>();
    local.relatedRequest = remote.get();
    remote->relatedRequest = &local;
    remote.reset();
    EXPECT_EQ(local.relatedRequest, nullptr);
}

TEST(TorvixRequestTest, DestroyingABatchFreesItsMembersAndClearsTheirTwinsLinks)
{
    auto batch = std::make_unique<TorvixRequest>();
    for (int i = 0; i < 2; ++i)
        batch->subrequests.push_back(std::make_unique<TorvixRequest>());
    TorvixRequest twinOfFirst;
    twinOfFirst.relatedRequest = batch->subrequests[0].get();
    batch->subrequests[0]->relatedRequest = &twinOfFirst;
    batch.reset();
    EXPECT_EQ(twinOfFirst.relatedRequest, nullptr);
}

TEST(TorvixRequestTest, TargetThatGoesAwayIsNoLongerNamed)
{
    TorvixRequest request;
    auto listener = std::make_unique<QObject>();
    request.sender = listener.get();
    listener.reset();
    EXPECT_EQ(request.sender, nullptr);
}
