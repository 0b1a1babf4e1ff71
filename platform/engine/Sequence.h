#pragma once
// Timed step sequences: C++20 coroutines started on a Behaviour.
//
//   Sequence GamePlay::DriveCall() {
//       BlackScreen->SetActive(true);
//       co_await WaitForSeconds(0.1f);
//       ...
//   }
//   StartSequence(DriveCall());
//
// The first step runs inside StartSequence. A wait resumes after Update on the first later frame
// at which the game clock has passed it, so any wait ends no earlier than the next frame. The
// sequence is destroyed when its owner's object is deactivated or destroyed, or on
// StopAllSequences. Take parameters by value; never use a capturing lambda as the body.
#include <coroutine>
#include <exception>
#include <utility>

namespace fw {

class Sequence {
public:
    struct promise_type {
        float waitSeconds = 0.0f; // requested by the last co_await
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence &&o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence &operator=(Sequence &&o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence &) = delete;
    Sequence &operator=(const Sequence &) = delete;
    ~Sequence() {
        if (handle_)
            handle_.destroy();
    }

    // Hands the coroutine to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// co_await WaitForSeconds(s): wait s seconds of game time (scaled by Time::timeScale).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume on the next frame.
struct NextFrame : WaitForSeconds {
    NextFrame() : WaitForSeconds(0.0f) {}
};

} // namespace fw
