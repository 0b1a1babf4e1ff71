/*
 * Settles an operation once and then runs its waiting continuations in the order they were added.
 * Complete and Fail record the outcome before calling Finish, so a continuation sees the final
 * state and a further completion from inside one is ignored.
 */
#include "AsyncOperation.h"

#include "platform/engine/Engine.h"

namespace fw {

void AsyncOperation::OnDone(Continuation continuation) {
    if (!continuation)
        return;
    if (done_) {
        Engine::Guard("AsyncOperation continuation", [&] { continuation(*this); });
        return;
    }
    continuations_.push_back(std::move(continuation));
}

void AsyncOperation::Complete() {
    if (done_)
        return;
    done_ = true;
    Finish();
}

void AsyncOperation::Fail(std::string error) {
    if (done_)
        return;
    done_ = true;
    failed_ = true;
    // An empty message is replaced, so a failed operation has text to show.
    error_ = error.empty() ? "unknown error" : std::move(error);
    Finish();
}

void AsyncOperation::Finish() {
    // Moved out first: a continuation may add another, which then runs at once.
    std::vector<Continuation> pending = std::move(continuations_);
    continuations_.clear();
    // The operation must outlive this loop, because continuations receive a reference to it.
    for (auto &c : pending)
        Engine::Guard("AsyncOperation continuation", [&] { c(*this); });
}

std::shared_ptr<AsyncOperation> AsyncOperation::Completed() {
    auto op = std::make_shared<AsyncOperation>();
    op->Complete();
    return op;
}

std::shared_ptr<AsyncOperation> AsyncOperation::FailedWith(std::string error) {
    auto op = std::make_shared<AsyncOperation>();
    op->Fail(std::move(error));
    return op;
}

} // namespace fw
