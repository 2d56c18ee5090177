/*
 * Owns the gateway requests from the moment they are added until they are freed. A request sits in
 * m_pending, then moves to m_released, where knows still finds it but isPending does not. It is
 * destroyed there once no Handling object is alive and its reportFollows is false, so code inside
 * a Handling can go on using a request it has released.
 */
#include "gateway/RequestLedger.h"

#include "core/TorvixRequest.h"

#include <algorithm>
#include <utility>

namespace {

using Requests = std::vector<std::unique_ptr<TorvixRequest>>;

Requests::iterator find(Requests &requests, const TorvixRequest *request)
{
    return std::find_if(requests.begin(), requests.end(),
                        [request](const auto &held) { return held.get() == request; });
}

bool contains(const Requests &requests, const TorvixRequest *request)
{
    return std::any_of(requests.begin(), requests.end(),
                       [request](const auto &held) { return held.get() == request; });
}

} // namespace

RequestLedger::RequestLedger() = default;

RequestLedger::~RequestLedger() = default;

void RequestLedger::addPending(std::unique_ptr<TorvixRequest> request)
{
    if (request)
        m_pending.push_back(std::move(request));
}

bool RequestLedger::isPending(const TorvixRequest *request) const
{
    return contains(m_pending, request);
}

std::vector<TorvixRequest *>
RequestLedger::pendingWhere(const std::function<bool(const TorvixRequest &)> &wanted) const
{
    std::vector<TorvixRequest *> found;
    for (const auto &pending : m_pending) {
        if (wanted(*pending))
            found.push_back(pending.get());
    }
    return found;
}

std::vector<TorvixRequest *> RequestLedger::pendingOfKind(int kind) const
{
    return pendingWhere([kind](const TorvixRequest &request) { return request.toDo == kind; });
}

std::vector<TorvixRequest *> RequestLedger::pendingOfDemo() const
{
    return pendingWhere([](const TorvixRequest &request) { return request.byDemo; });
}

bool RequestLedger::knows(const TorvixRequest *request) const
{
    // Only addresses are compared, so the pointer may belong to a request already freed.
    return request && (contains(m_pending, request) || contains(m_released, request));
}

void RequestLedger::release(TorvixRequest *request)
{
    const auto found = find(m_pending, request);
    // A request that is not pending is left alone, so a second release does nothing.
    if (found == m_pending.end())
        return;
    m_released.push_back(std::move(*found));
    m_pending.erase(found);
    // No pending request may keep a link to one that could be freed below.
    for (const auto &pending : m_pending) {
        if (pending->relatedRequest == request)
            pending->relatedRequest = nullptr;
    }
    freeReleasedOutsideEvents();
}

void RequestLedger::detachTarget(QObject *target)
{
    for (const auto &pending : m_pending) {
        if (target && pending->sender == target) {
            pending->forgetAsker();
            continue;
        }
        // Reached for requests of other askers, and for every pending one when target is null.
        forgetMembersOf(pending->members, target);
        if (!target && pending->sender)
            pending->forgetAsker();
    }
}

void RequestLedger::freeReleasedOutsideEvents()
{
    if (m_handlingDepth > 0)
        return;
    // Taken out first: a request's destructor must find the ledger consistent.
    Requests freed;
    for (auto it = m_released.begin(); it != m_released.end();) {
        // Stays in m_released until a later attempt finds the flag cleared.
        if ((*it)->reportFollows) {
            ++it;
        } else {
            freed.push_back(std::move(*it));
            it = m_released.erase(it);
        }
    }
    freed.clear();
}

RequestLedger::Handling::Handling(RequestLedger &ledger)
    : m_ledger(ledger)
{
    ++m_ledger.m_handlingDepth;
}

RequestLedger::Handling::~Handling()
{
    // Lowered first, or the freeing would return at once; with two nested handlings only the outer
    // end, from 1 to 0, frees.
    --m_ledger.m_handlingDepth;
    m_ledger.freeReleasedOutsideEvents();
}
