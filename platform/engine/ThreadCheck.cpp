/*
 * Compares the calling thread with a recorded main thread and reports mismatches to a handler, or
 * aborts.
 */
#include "ThreadCheck.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace fw::thread_check {

namespace {
std::atomic<Handler> handler{nullptr};
// A default id belongs to no running thread, so it serves as "not set", and OnMainThread then
// accepts every caller.
std::atomic<std::thread::id> mainThread{};
} // namespace

void SetHandler(Handler h) {
    handler = h;
}
void SetMainThread(std::thread::id id) {
    mainThread = id;
}

bool OnMainThread() {
    const std::thread::id main = mainThread.load();
    return main == std::thread::id() || main == std::this_thread::get_id();
}

void Check(const char *where) {
    if (OnMainThread())
        return;
    // Loaded once, so a concurrent SetHandler(nullptr) cannot clear it between test and call. If
    // the handler returns, the checked call carries on.
    if (Handler h = handler.load())
        return h(where);
    // Not through the log: its readers are among the checked calls.
    std::fprintf(stderr, "furrow: %s called off the main thread\n", where);
    std::abort();
}

} // namespace fw::thread_check
