#pragma once
// Hands an SDK callback that may arrive on another thread to the main thread. The returned
// function copies its arguments, posts them with Engine::PostToMainThread and returns at once;
// on the main thread, at the start of the next frame, `handler` runs with the copies, unless
// `owner` has been destroyed by then. The owner's liveness is only looked at on the main thread.
// A pointer argument (an SDK's error, which lives only as long as its callback) is copied by
// value and handed on as a pointer to that copy, or null.
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/engine/Engine.h"

namespace main_thread_detail {

template <class T> struct Held {
    using Type = std::decay_t<T>;
    static Type Keep(const Type &v) { return v; }
    static const Type &Pass(const Type &v) { return v; }
};

template <class T> struct Held<const T *> {
    using Type = std::optional<T>;
    static Type Keep(const T *p) { return p ? Type(*p) : Type(); }
    static const T *Pass(const Type &v) { return v ? &*v : nullptr; }
};

} // namespace main_thread_detail

template <class... Args, class Handler>
std::function<void(Args...)> ToMainThread(const fw::Object &owner, Handler handler) {
    return [token = owner.LifetimeToken(), handler = std::move(handler)](Args... args) {
        fw::Engine::PostToMainThread(
            [token, handler, ... copies = main_thread_detail::Held<Args>::Keep(args)] {
                if (*token)
                    handler(main_thread_detail::Held<Args>::Pass(copies)...);
            });
    };
}
