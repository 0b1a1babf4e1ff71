#pragma once
// The engine is single-threaded: objects, components, scene loads and the log's readers belong
// to the main thread (the one that created the running engine). Other threads hand work over
// with Engine::PostToMainThread. In debug and test builds (FURROW_THREAD_CHECKS) the engine's
// entry points check this, so a callback that skipped the hand-off fails where it happens
// instead of racing quietly; other builds compile the check away.
#include <thread>

namespace fw::thread_check {

// Called from another thread than the main one: prints `where` and aborts, unless a handler
// is set (tests record the calls instead).
using Handler = void (*)(const char *where);
void SetHandler(Handler handler); // nullptr: the default
void SetMainThread(std::thread::id id);
bool OnMainThread(); // true while no engine has set a main thread
void Check(const char *where);

} // namespace fw::thread_check

#ifdef FURROW_THREAD_CHECKS
#define FW_MAIN_THREAD_ONLY(where) ::fw::thread_check::Check(where)
#else
#define FW_MAIN_THREAD_ONLY(where) ((void)0)
#endif
