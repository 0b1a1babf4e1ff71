/*
 * Counts jobs in flight under one mutex and wakes waiters when the count reaches zero. Each active
 * PendingJob owns one unit of that count; moving it transfers the unit, and Done or the destructor
 * gives it back once.
 */
#include "PendingWork.h"

#include <condition_variable>
#include <mutex>

namespace fw {

namespace {

struct Counter {
    std::mutex mutex;
    std::condition_variable idle;
    int inFlight = 0;
};
// Never destroyed: a worker left to finish on its own at exit may still end its job.
Counter &Jobs() {
    static Counter *c = new Counter;
    return *c;
}

} // namespace

PendingJob::PendingJob() {
    std::lock_guard lock(Jobs().mutex);
    ++Jobs().inFlight;
}

PendingJob::~PendingJob() {
    Done();
}

// The count does not change; deactivating the source keeps its destructor from giving the unit
// back a second time.
PendingJob::PendingJob(PendingJob &&other) noexcept : active_(other.active_) {
    other.active_ = false;
}

PendingJob &PendingJob::operator=(PendingJob &&other) noexcept {
    if (this != &other) {
        // Ends the job already held, which would otherwise stay counted for good.
        Done();
        active_ = other.active_;
        other.active_ = false;
    }
    return *this;
}

void PendingJob::Done() {
    if (!active_)
        return;
    // Cleared first, so a second Done or the destructor leaves the count alone.
    active_ = false;
    std::lock_guard lock(Jobs().mutex);
    if (--Jobs().inFlight == 0)
        Jobs().idle.notify_all();
}

namespace pending_work {

int InFlight() {
    std::lock_guard lock(Jobs().mutex);
    return Jobs().inFlight;
}

bool WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(Jobs().mutex);
    // The predicate is checked before sleeping and after each wake, so an idle counter returns
    // true at once and spurious wakes do not end the wait.
    return Jobs().idle.wait_for(lock, limit, [] { return Jobs().inFlight == 0; });
}

} // namespace pending_work

} // namespace fw
