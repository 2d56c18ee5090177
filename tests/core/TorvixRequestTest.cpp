#include "core/TorvixRequest.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the controller's pending bookkeeping: forgets twin links to a request that
// goes away, and records which requests went.
class TorvixRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TorvixRequest::removeAllRequestsHook = [this](TorvixRequest *gone) {
            removed.push_back(gone);
            for (TorvixRequest *request : pending) {
                if (request->relatedRequest == gone)
                    request->relatedRequest = nullptr;
            }
        };
    }
    void TearDown() override { TorvixRequest::removeAllRequestsHook = nullptr; }

    std::vector<TorvixRequest *> pending;
    std::vector<TorvixRequest *> removed;
};

} // namespace

TEST_F(TorvixRequestTest, NewRequestIsEmpty)
{
    TorvixRequest request;
    EXPECT_EQ(request.postsubver, -1);
    EXPECT_FALSE(request.simuPlayback);
    EXPECT_TRUE(request.postbody.isEmpty());
    EXPECT_TRUE(request.subrequests.empty());
    EXPECT_EQ(request.relatedRequest, nullptr);
}

TEST_F(TorvixRequestTest, DestroyingOneTwinClearsTheOthersLink)
{
    TorvixRequest local;
    auto remote = std::make_unique<TorvixRequest>();
    local.relatedRequest = remote.get();
    remote->relatedRequest = &local;
    TorvixRequest *const gone = remote.get();
    remote.reset();
    EXPECT_EQ(local.relatedRequest, nullptr);
    EXPECT_EQ(removed, std::vector<TorvixRequest *>{gone});
}

TEST_F(TorvixRequestTest, DestroyingABatchFreesItsMembersLastFirstAndClearsLinksToThem)
{
    auto batch = std::make_unique<TorvixRequest>();
    for (int i = 0; i < 2; ++i)
        batch->subrequests.push_back(std::make_unique<TorvixRequest>());
    TorvixRequest *const first = batch->subrequests[0].get();
    TorvixRequest *const second = batch->subrequests[1].get();

    TorvixRequest twinOfFirst;
    twinOfFirst.relatedRequest = first;
    first->relatedRequest = &twinOfFirst;
    TorvixRequest pendingPointingAtSecond;
    pendingPointingAtSecond.relatedRequest = second;
    pending.push_back(&pendingPointingAtSecond);

    TorvixRequest *const gone = batch.get();
    batch.reset();
    EXPECT_EQ(twinOfFirst.relatedRequest, nullptr);
    EXPECT_EQ(pendingPointingAtSecond.relatedRequest, nullptr);
    EXPECT_EQ(removed, (std::vector<TorvixRequest *>{gone, second, first}));
}

TEST_F(TorvixRequestTest, TargetThatGoesAwayIsNoLongerNamed)
{
    TorvixRequest request;
    auto listener = std::make_unique<TSetValueListener>();
    request.sender = listener.get();
    listener.reset();
    EXPECT_EQ(request.sender, nullptr);
}
