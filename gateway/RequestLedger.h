#pragma once

#include <functional>
#include <memory>
#include <vector>

class QObject;
class TorvixRequest;

// The controller's gateway requests from their sending until they are freed.
// A pending request waits for its answer. Once its answer or failure is being
// handled it is released: no pending request links to it any more, and it is
// freed when the outermost request event being handled ends (see Handling), so
// that no frame of that event still reads a freed request; one that the connector
// will report once more (reportFollows) is freed after that report. A request
// released outside an event is freed at once. Main thread only.
class RequestLedger
{
public:
    RequestLedger();
    // Frees every request, pending or released.
    ~RequestLedger();
    RequestLedger(const RequestLedger &) = delete;
    RequestLedger &operator=(const RequestLedger &) = delete;

    // Takes over a request that waits for its answer.
    void addPending(std::unique_ptr<TorvixRequest> request);
    bool isPending(const TorvixRequest *request) const;
    // The pending requests of that kind, in the order they were added.
    std::vector<TorvixRequest *> pendingOfKind(int kind) const;
    // The pending requests the demo gateway answers.
    std::vector<TorvixRequest *> pendingOfDemo() const;
    // Pending, or released during the event being handled.
    bool knows(const TorvixRequest *request) const;
    // Moves a pending request to the released ones and clears every twin link of
    // a pending request or batch member to it. Nothing for a request not pending.
    void release(TorvixRequest *request);
    // Nothing more is delivered to target: every pending request and batch member
    // that names it forgets it and returns nothing. Every target when nullptr.
    void detachTarget(QObject *target);

    int pendingCount() const { return int(m_pending.size()); }
    int releasedCount() const { return int(m_released.size()); }

    // Marks the handling of one request event for as long as it lives.
    class Handling
    {
    public:
        explicit Handling(RequestLedger &ledger);
        ~Handling();
        Handling(const Handling &) = delete;
        Handling &operator=(const Handling &) = delete;

    private:
        RequestLedger &m_ledger;
    };

private:
    std::vector<TorvixRequest *>
    pendingWhere(const std::function<bool(const TorvixRequest &)> &wanted) const;
    void freeReleasedOutsideEvents();

    std::vector<std::unique_ptr<TorvixRequest>> m_pending;
    std::vector<std::unique_ptr<TorvixRequest>> m_released;
    int m_handlingDepth = 0;
};
