/*
 * Gives the time from the system clock or from a fixed state that can be set and moved. Each
 * public function takes the one mutex, so a reader sees flag, time and offset as a consistent set.
 */
#include "Clock.h"

#include <ctime>
#include <mutex>

namespace fw {

namespace {

struct ClockState {
    std::mutex mutex;
    bool fixed = false;
    Clock::TimePoint utc{};
    std::chrono::minutes offset{};
};
ClockState &ClockS() {
    static ClockState s;
    return s;
}

std::chrono::minutes SystemLocalOffset(Clock::TimePoint utc) {
    std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff counts seconds east of UTC: 7200 gives 120 minutes.
    return std::chrono::minutes(local.tm_gmtoff / 60);
}

} // namespace

Clock::TimePoint Clock::UtcNow() {
    auto &s = ClockS();
    std::lock_guard lock(s.mutex);
    return s.fixed ? s.utc : std::chrono::system_clock::now();
}

Clock::TimePoint Clock::Now() {
    auto &s = ClockS();
    std::lock_guard lock(s.mutex);
    if (s.fixed)
        return s.utc + s.offset;
    auto now = std::chrono::system_clock::now();
    return now + SystemLocalOffset(now);
}

void Clock::SetFixed(TimePoint utc, std::chrono::minutes localOffset) {
    auto &s = ClockS();
    std::lock_guard lock(s.mutex);
    s.fixed = true;
    s.utc = utc;
    s.offset = localOffset;
}

void Clock::Advance(std::chrono::system_clock::duration d) {
    auto &s = ClockS();
    std::lock_guard lock(s.mutex);
    // Advancing a running clock first freezes it at the present time, with the offset valid then.
    if (!s.fixed) {
        s.fixed = true;
        s.utc = std::chrono::system_clock::now();
        s.offset = SystemLocalOffset(s.utc);
    }
    s.utc += d;
}

void Clock::UseSystem() {
    auto &s = ClockS();
    std::lock_guard lock(s.mutex);
    // The old utc and offset may stay: both ways of fixing the clock overwrite them.
    s.fixed = false;
}

} // namespace fw
