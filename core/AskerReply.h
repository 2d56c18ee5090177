#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>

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
