#pragma once
// The outcome of an asynchronous platform call: pending until it completes once, normally or
// with an error. Continuations added with OnDone run when it completes (at once when it already
// has), each inside the engine's exception boundary. Main thread only: an implementation that
// works on another thread completes the operation through Engine::PostToMainThread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class AsyncOperation {
public:
    using Continuation = std::function<void(const AsyncOperation &)>;

    bool IsDone() const { return done_; }
    bool Failed() const { return done_ && failed_; }
    // Why it failed; empty otherwise.
    const std::string &Error() const { return error_; }

    void OnDone(Continuation continuation);

    // The first completion counts; later ones are ignored.
    void Complete();
    void Fail(std::string error);

    static std::shared_ptr<AsyncOperation> Completed();
    static std::shared_ptr<AsyncOperation> FailedWith(std::string error);

private:
    void Finish();

    bool done_ = false;
    bool failed_ = false;
    std::string error_;
    std::vector<Continuation> continuations_;
};

} // namespace fw
