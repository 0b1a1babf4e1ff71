#pragma once
// Work the game waits on from another thread (a remote fetch, an SDK's worker callbacks). Each
// such job holds a PendingJob from the moment it is handed over until its result has been posted
// to the main thread (Engine::PostToMainThread). A headless engine waits, at the start of each
// frame, until no job is in flight, so a result lands on a defined frame whatever the machine's
// load: a headless run is a pure function of its inputs. Jobs bound their own time; the wait's
// own bound is only a safety net against a job that never ends.
#include <chrono>

namespace fw {

class PendingJob {
public:
    PendingJob(); // counts one job in flight; any thread
    ~PendingJob();
    PendingJob(PendingJob &&other) noexcept;
    PendingJob &operator=(PendingJob &&other) noexcept;
    PendingJob(const PendingJob &) = delete;
    PendingJob &operator=(const PendingJob &) = delete;

    // Ends the job now (its result has been posted); the destructor then does nothing.
    void Done();

private:
    bool active_ = true;
};

namespace pending_work {
// Jobs in flight now; any thread.
int InFlight();
// Until no job is in flight, or `limit` has passed (false then). Main thread.
bool WaitIdle(std::chrono::milliseconds limit);
} // namespace pending_work

} // namespace fw
