#pragma once
// An event of a platform service: handlers run in subscription order, each inside the engine's
// exception boundary, so one failing handler does not keep the others from their call. A
// handler bound to an owner is skipped (and dropped) once the owner is destroyed. Main thread
// only: services that work on other threads raise their events from the main-thread queue.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace fw {

template <class... Args> class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    explicit ServiceEvent(std::string name) : name_(std::move(name)) {}
    ServiceEvent(const ServiceEvent &) = delete;
    ServiceEvent &operator=(const ServiceEvent &) = delete;

    int Subscribe(Handler handler) { return Add(nullptr, std::move(handler)); }
    int Subscribe(const Object &owner, Handler handler) {
        return Add(owner.LifetimeToken(), std::move(handler));
    }
    void Unsubscribe(int id) {
        std::erase_if(entries_, [id](const Entry &e) { return e.id == id; });
    }
    std::size_t Count() const { return entries_.size(); }

    // Handlers added while this runs wait for the next raise.
    void Raise(Args... args) {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry &e : snapshot)
            if (!e.owner || *e.owner)
                Engine::Guard(name_, [&] { e.handler(args...); });
        std::erase_if(entries_, [](const Entry &e) { return e.owner && !*e.owner; });
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Object *> owner;
        Handler handler;
    };
    int Add(std::shared_ptr<Object *> owner, Handler handler) {
        const int id = nextId_++;
        entries_.push_back({id, std::move(owner), std::move(handler)});
        return id;
    }

    std::string name_;
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

} // namespace fw
