/*
 * Holds process-wide application state behind static functions. OpenURL checks the scheme, records
 * the address and then hands it to the opener, if one is set. ResetApplicationState puts the state
 * back for a new engine but leaves the opener installed.
 */
#include "Application.h"

#include <atomic>
#include <spawn.h>
#include <sys/wait.h>

#include "Log.h"
#include "Screen.h"

extern char **environ;

namespace fw {

void ResetSystemInfo();

namespace {

// Atomic, so a signal handler can set it while the main thread polls it.
std::atomic<bool> quitRequested{false};
std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
std::vector<std::string> openedUrls;
std::function<bool(const std::string &)> urlOpener;

} // namespace

void Application::Quit() {
    quitRequested = true;
    Log::Info("Application quit requested");
}
bool Application::QuitRequested() {
    return quitRequested;
}
void Application::QuitFromSignal() {
    quitRequested = true;
}

bool Application::OpenURL(std::string_view url) {
    std::string u(url);
    if (u.rfind("http://", 0) != 0 && u.rfind("https://", 0) != 0) {
        Log::Warning("Refused to open address that is not http or https: " + u);
        return false;
    }
    openedUrls.push_back(u);
    if (urlOpener)
        return urlOpener(u);
    return true; // recorded only: headless runs and tests open nothing
}

bool Application::SystemUrlOpener(const std::string &url) {
    // The system opener with the address as one argument; no shell is involved.
    pid_t pid = 0;
    char opener[] = "xdg-open";
    // argv takes writable char pointers, hence the local copy.
    std::string arg = url;
    char *argv[] = {opener, arg.data(), nullptr};
    // Success means that the process was started, not that a page was shown.
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Could not start the system browser for " + url);
        return false;
    }
    return true;
}

void Application::SetUrlOpener(std::function<bool(const std::string &)> opener) {
    urlOpener = std::move(opener);
}
const std::vector<std::string> &Application::OpenedUrls() {
    return openedUrls;
}

NetworkReachability Application::internetReachability() {
    return reachability;
}
void Application::SetInternetReachability(NetworkReachability r) {
    reachability = r;
}

// Application and device state back to a fresh start (a new engine, a test's reset).
void ResetApplicationState() {
    quitRequested = false;
    ResetSystemInfo();
    reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    openedUrls.clear();
    Screen::sleepTimeout = Screen::SystemSetting;
}

} // namespace fw
