#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

// The answer to one request, bound to the object that asked: it is delivered at most once,
// and never after the asker is gone. A request keeps its own reply, so two askers of the same
// kind each get only their own answer.
template <typename... Args> class AskerReply
{
public:
    AskerReply() = default;
    // take runs with the answer while asker exists; an asker of nullptr gets nothing.
    AskerReply(QObject *asker, std::function<void(Args...)> take)
        : m_asker(asker)
        , m_take(std::move(take))
    {}

    QObject *asker() const { return m_asker; }
    // Not yet delivered, and the asker still exists.
    bool waiting() const { return m_asker && m_take; }

    void deliver(Args... args)
    {
        if (!waiting())
            return;
        // Cleared first: the asker may ask again from inside take.
        const std::function<void(Args...)> take = std::exchange(m_take, nullptr);
        take(std::forward<Args>(args)...);
    }

private:
    QPointer<QObject> m_asker;
    std::function<void(Args...)> m_take;
};

// Tells its askers, once, when it goes: it travels with a request, and goes when the request
// is done with (answered, failed, or dropped unanswered) or was never made. Whoever paces
// its requests by their answers learns here that it may ask again. A notice moved elsewhere
// tells nobody; one assigned over tells its own askers first.
class SettleNotice
{
public:
    SettleNotice() = default;
    SettleNotice(SettleNotice &&other) noexcept
        : m_askers(std::exchange(other.m_askers, {}))
    {}
    SettleNotice &operator=(SettleNotice &&other) noexcept
    {
        if (this != &other) {
            tell();
            m_askers = std::exchange(other.m_askers, {});
        }
        return *this;
    }
    ~SettleNotice() { tell(); }

    void add(AskerReply<> asker) { m_askers.push_back(std::move(asker)); }

private:
    void tell()
    {
        for (AskerReply<> &asker : std::exchange(m_askers, {}))
            asker.deliver();
    }

    std::vector<AskerReply<>> m_askers;
};
