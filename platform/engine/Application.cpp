#include <atomic>
#include <ctime>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>

#include "Engine.h"
#include "Log.h"

extern char** environ;

namespace fw {

namespace {

struct ClockState {
    std::mutex mutex;
    bool fixed = false;
    Clock::TimePoint utc{};
    std::chrono::minutes offset{};
};
ClockState& ClockS() {
    static ClockState s;
    return s;
}

std::chrono::minutes SystemLocalOffset(Clock::TimePoint utc) {
    std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::minutes(local.tm_gmtoff / 60);
}

std::atomic<bool> quitRequested{false};
std::atomic<int> memoryMb{4096};
std::atomic<NetworkReachability> reachability{NetworkReachability::ReachableViaLocalAreaNetwork};
std::vector<std::string> openedUrls;
std::function<bool(const std::string&)> urlOpener;

} // namespace

Clock::TimePoint Clock::UtcNow() {
    auto& s = ClockS();
    std::lock_guard lock(s.mutex);
    return s.fixed ? s.utc : std::chrono::system_clock::now();
}

Clock::TimePoint Clock::Now() {
    auto& s = ClockS();
    std::lock_guard lock(s.mutex);
    if (s.fixed)
        return s.utc + s.offset;
    auto now = std::chrono::system_clock::now();
    return now + SystemLocalOffset(now);
}

void Clock::SetFixed(TimePoint utc, std::chrono::minutes localOffset) {
    auto& s = ClockS();
    std::lock_guard lock(s.mutex);
    s.fixed = true;
    s.utc = utc;
    s.offset = localOffset;
}

void Clock::Advance(std::chrono::system_clock::duration d) {
    auto& s = ClockS();
    std::lock_guard lock(s.mutex);
    if (!s.fixed) {
        s.fixed = true;
        s.utc = std::chrono::system_clock::now();
        s.offset = SystemLocalOffset(s.utc);
    }
    s.utc += d;
}

void Clock::UseSystem() {
    auto& s = ClockS();
    std::lock_guard lock(s.mutex);
    s.fixed = false;
}

void Application::Quit() {
    quitRequested = true;
    Log::Info("Application quit requested");
}
bool Application::QuitRequested() { return quitRequested; }
void Application::QuitFromSignal() { quitRequested = true; }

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

bool Application::SystemUrlOpener(const std::string& url) {
    // The system opener with the address as one argument; no shell is involved.
    pid_t pid = 0;
    char opener[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {opener, arg.data(), nullptr};
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Could not start the system browser for " + url);
        return false;
    }
    return true;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    urlOpener = std::move(opener);
}
const std::vector<std::string>& Application::OpenedUrls() { return openedUrls; }

NetworkReachability Application::internetReachability() { return reachability; }
void Application::SetInternetReachability(NetworkReachability r) { reachability = r; }

int SystemInfo::systemMemorySize() { return memoryMb; }
void SystemInfo::SetSystemMemorySize(int megabytes) { memoryMb = megabytes; }

void ResetApplicationState() {
    quitRequested = false;
    memoryMb = 4096;
    reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    openedUrls.clear();
    Screen::sleepTimeout = Screen::SystemSetting;
}

} // namespace fw
