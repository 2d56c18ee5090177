/*
 * Checks when a request ledger gives up the requests it owns. Requests enter through addPending
 * and leave the pending set through release, and they are freed once no event is being handled.
 * Handling objects mark an event by their lifetime, so the braces in these tests decide when
 * freeing may happen. The remaining tests cover links between requests, pointers the ledger
 * doesn't hold, the ledger's own end and reply targets that go away.
 */
#include "gateway/RequestLedger.h"

#include "core/TorvixRequest.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// A pending request with a twin outside the ledger, whose link clears when the
// ledger frees the request.
struct Watched
{
    // The raw pointer is taken before the move, because the ledger owns the request afterwards.
    // Once freed() is true, request may only be compared as an address, not read.
    explicit Watched(RequestLedger &ledger)
    {
        auto owned = std::make_unique<TorvixRequest>();
        request = owned.get();
        request->relatedRequest = &watcher;
        watcher.relatedRequest = request;
        ledger.addPending(std::move(owned));
    }
    bool freed() const { return watcher.relatedRequest == nullptr; }

    TorvixRequest *request = nullptr;
    TorvixRequest watcher;
};

} // namespace

TEST(RequestLedgerTest, ReleasedRequestsAreFreedWhenTheOutermostEventEnds)
{
    struct Case
    {
        const char *name;
        int nestedEvents; // 0: released outside any event
    };
    for (const Case &c : {Case{"outside an event", 0}, Case{"in an event", 1},
                          Case{"in an event inside an event", 2}}) {
        SCOPED_TRACE(c.name);
        RequestLedger ledger;
        Watched watched(ledger);
        // Outside an event the request is already gone when isPending is asked, so that lookup has
        // to work by address without reading the request.
        auto released = [&] {
            ledger.release(watched.request);
            EXPECT_FALSE(ledger.isPending(watched.request));
        };
        if (c.nestedEvents == 0) {
            released();
        } else {
            const RequestLedger::Handling outer(ledger);
            if (c.nestedEvents == 2) {
                // The inner event ends with this block, before the checks below. That they still
                // find the request shows that the end of a nested event frees nothing.
                const RequestLedger::Handling inner(ledger);
                released();
            } else {
                released();
            }
            // Whatever frame of the event released it may still read it.
            EXPECT_TRUE(ledger.knows(watched.request));
            EXPECT_EQ(ledger.releasedCount(), 1);
            EXPECT_FALSE(watched.freed());
        }
        // The outer event has ended here, or there was none, so in all three cases nothing may be
        // left in the ledger.
        EXPECT_TRUE(watched.freed());
        EXPECT_EQ(ledger.releasedCount(), 0);
        EXPECT_EQ(ledger.pendingCount(), 0);
    }
}

TEST(RequestLedgerTest, ARequestReportedOnceMoreStaysUntilThatReport)
{
    RequestLedger ledger;
    Watched watched(ledger);
    // With this flag set, the end of the event that released the request must not free it.
    watched.request->reportFollows = true;
    {
        const RequestLedger::Handling first(ledger);
        ledger.release(watched.request);
    }
    { // another request's event
        // An event that releases nothing itself still ends here, and its end must pass over the
        // request that waits for its second report.
        const RequestLedger::Handling other(ledger);
    }
    EXPECT_FALSE(watched.freed());
    EXPECT_TRUE(ledger.knows(watched.request));
    {
        // The flag has to be cleared before this event ends, or the request would be kept once
        // more.
        watched.request->reportFollows = false;
        const RequestLedger::Handling second(ledger);
        ledger.release(watched.request);
    }
    EXPECT_TRUE(watched.freed());
    EXPECT_EQ(ledger.releasedCount(), 0);
}

TEST(RequestLedgerTest, ReleaseClearsLinksOfPendingRequests)
{
    RequestLedger ledger;
    // Stays alive to the end of the test, so the released request can still be read in the checks
    // below.
    const RequestLedger::Handling handling(ledger);
    auto local = std::make_unique<TorvixRequest>();
    auto remote = std::make_unique<TorvixRequest>();
    auto batch = std::make_unique<TorvixRequest>();
    local->relatedRequest = remote.get();
    remote->relatedRequest = local.get();
    // The unique_ptrs are empty after addPending, so the addresses are kept here.
    TorvixRequest *const answered = local.get();
    TorvixRequest *const twin = remote.get();
    for (auto *request : {&local, &remote, &batch})
        ledger.addPending(std::move(*request));

    ledger.release(answered);
    EXPECT_EQ(twin->relatedRequest, nullptr);
    // The released one still names its twin while its answer is handled.
    EXPECT_EQ(answered->relatedRequest, twin);
    // Three were added and one was released: two are pending and one waits for the event to end.
    EXPECT_EQ(ledger.pendingCount(), 2);
    EXPECT_EQ(ledger.releasedCount(), 1);
}

TEST(RequestLedgerTest, ReleasingWhatIsNotPendingChangesNothing)
{
    RequestLedger ledger;
    Watched watched(ledger);
    // Lives on the stack, so the ledger must neither take it over nor delete it.
    TorvixRequest stranger;
    ledger.release(&stranger);
    ledger.release(nullptr);
    EXPECT_FALSE(ledger.knows(&stranger));
    EXPECT_FALSE(ledger.knows(nullptr));
    EXPECT_TRUE(ledger.isPending(watched.request));
    EXPECT_EQ(ledger.pendingCount(), 1);
    EXPECT_EQ(ledger.releasedCount(), 0);
}

TEST(RequestLedgerTest, FreesPendingRequestsWhenItGoes)
{
    auto ledger = std::make_unique<RequestLedger>();
    Watched watched(*ledger);
    EXPECT_FALSE(watched.freed());
    // Nothing was released, so it is the ledger's destructor that frees the pending request and
    // clears the watcher's link.
    ledger.reset();
    EXPECT_TRUE(watched.freed());
}

TEST(RequestLedgerTest, DetachedTargetsAreForgotten)
{
    struct Case
    {
        const char *name;
        bool detachAll; // else only target a
        // What must still hold after the detach: whether each single request returns to its
        // sender, whether each batch member waits, and whether the request without a sender keeps
        // doReturn.
        bool singleA, singleB, memberA, memberB, senderless;
    };
    for (const Case &c : {Case{"one target", false, false, true, false, true, true},
                          Case{"every target", true, false, false, false, false, true}}) {
        SCOPED_TRACE(c.name);
        QObject a, b;
        RequestLedger ledger;
        const auto add = [&](QObject *target) {
            auto request = std::make_unique<TorvixRequest>();
            request->sender = target;
            request->doReturn = true;
            TorvixRequest *raw = request.get();
            ledger.addPending(std::move(request));
            return raw;
        };
        TorvixRequest *singleA = add(&a);
        TorvixRequest *singleB = add(&b);
        TorvixRequest *batch = add(nullptr);
        for (QObject *target : {&a, &b})
            batch->members.push_back({QStringLiteral("1/2/3"), 0, {target, [](auto...) {}}});
        // A null target stands for every target. With &a, only singleA and the first batch member
        // lose their receiver, while singleB and the second member keep theirs.
        ledger.detachTarget(c.detachAll ? nullptr : &a);
        // A detached request may lose its flag or its sender; either one stops the answer, so both
        // count.
        const auto returns = [](const TorvixRequest *request) {
            return request->doReturn && request->sender;
        };
        EXPECT_EQ(returns(singleA), c.singleA);
        EXPECT_EQ(returns(singleB), c.singleB);
        EXPECT_EQ(batch->members[0].reply.waiting(), c.memberA);
        EXPECT_EQ(batch->members[1].reply.waiting(), c.memberB);
        // A request without a target keeps its own answer (a write's warnings).
        EXPECT_EQ(batch->doReturn, c.senderless);
    }
}
