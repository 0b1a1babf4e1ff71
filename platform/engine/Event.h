#pragma once
// A list of handlers raised together: a button's click, a service's answer, an SDK callback.
// Handlers run in subscription order, each inside the engine's exception boundary, so one that
// fails writes one error line and the others still run. A handler bound to an owner is skipped
// (and dropped) once the owner is destroyed. Handlers added while the event runs wait for the
// next raise.
//
// Event is for the main thread. SharedEvent guards its list with a mutex, for events whose
// subscribers and raiser may be on different threads; the owner is checked where the event is
// raised, so bind owners only on events raised on the main thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace fw {

namespace detail {
struct NoLock {
    void lock() {}
    void unlock() {}
};
} // namespace detail

template <class Lock, class... Args> class BasicEvent {
public:
    using Handler = std::function<void(Args...)>;

    // The name is what the error line of a failing handler names.
    explicit BasicEvent(std::string name = "event") : name_(std::move(name)) {}
    BasicEvent(const BasicEvent &) = delete;
    BasicEvent &operator=(const BasicEvent &) = delete;

    // Each returns an id for Unsubscribe.
    int Subscribe(Handler handler) { return Add(nullptr, std::move(handler)); }
    int Subscribe(const Object &owner, Handler handler) {
        return Add(owner.LifetimeToken(), std::move(handler));
    }
    BasicEvent &operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    void Unsubscribe(int id) {
        std::lock_guard lock(lock_);
        std::erase_if(entries_, [id](const Entry &e) { return e.id == id; });
    }
    void Clear() {
        std::lock_guard lock(lock_);
        entries_.clear();
    }
    std::size_t Count() const {
        std::lock_guard lock(lock_);
        return entries_.size();
    }
    const std::string &Name() const { return name_; }

    void Raise(Args... args) { RaiseAs(name_, args...); }
    // `where` names this raise in an error line instead, e.g. "Button.onClick on 'Play'".
    void RaiseAs(std::string_view where, Args... args) {
        std::vector<Entry> snapshot;
        {
            std::lock_guard lock(lock_);
            snapshot = entries_;
        }
        bool dead = false;
        for (const Entry &e : snapshot) {
            if (e.owner && !*e.owner) {
                dead = true;
                continue;
            }
            if (e.handler)
                Engine::Guard(where, [&] { e.handler(args...); });
        }
        if (dead) {
            std::lock_guard lock(lock_);
            std::erase_if(entries_, [](const Entry &e) { return e.owner && !*e.owner; });
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Object *> owner;
        Handler handler;
    };
    int Add(std::shared_ptr<Object *> owner, Handler handler) {
        std::lock_guard lock(lock_);
        const int id = nextId_++;
        entries_.push_back({id, std::move(owner), std::move(handler)});
        return id;
    }

    std::string name_;
    mutable Lock lock_;
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

template <class... Args> using Event = BasicEvent<detail::NoLock, Args...>;
template <class... Args> using SharedEvent = BasicEvent<std::mutex, Args...>;

} // namespace fw
