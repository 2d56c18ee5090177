/*
 * Checks the initial state of a TorvixRequest and what its destruction does to linked twins, batch
 * members and a watched sender.
 */
#include "core/TorvixRequest.h"

#include <gtest/gtest.h>
#include <memory>

TEST(TorvixRequestTest, NewRequestIsEmpty)
{
    TorvixRequest request;
    EXPECT_EQ(request.postsubver, -1);
    EXPECT_FALSE(request.simuPlayback);
    EXPECT_TRUE(request.postbody.isEmpty());
    EXPECT_TRUE(request.members.empty());
    EXPECT_EQ(request.relatedRequest, nullptr);
}

TEST(TorvixRequestTest, DestroyingOneTwinClearsTheOthersLink)
{
    TorvixRequest local;
    auto remote = std::make_unique<TorvixRequest>();
    local.relatedRequest = remote.get();
    // The link is set in both directions, because the request being destroyed finds its twin
    // through its own pointer.
    remote->relatedRequest = &local;
    remote.reset();
    EXPECT_EQ(local.relatedRequest, nullptr);
}

TEST(TorvixRequestTest, DestroyingABatchFreesItsMembers)
{
    QObject asker;
    const auto held = std::make_shared<int>(0);
    auto batch = std::make_unique<TorvixRequest>();
    // Each member's callback copies the shared pointer, so the count goes from 1 to 3 and returns
    // to 1 once both callbacks are freed.
    for (int i = 0; i < 2; ++i)
        batch->members.push_back({QStringLiteral("1/2/3"), i, {&asker, [held](auto...) {}}});
    EXPECT_EQ(held.use_count(), 3);
    batch.reset();
    EXPECT_EQ(held.use_count(), 1);
}

TEST(TorvixRequestTest, TargetThatGoesAwayIsNoLongerNamed)
{
    TorvixRequest request;
    auto listener = std::make_unique<QObject>();
    // The pointer clears itself when the listener is destroyed, so it has to be tested before use.
    request.sender = listener.get();
    listener.reset();
    EXPECT_EQ(request.sender, nullptr);
}
