#pragma once
// Wall clock, UTC and local. Tests fix it and move it. Safe from any thread.
#include <chrono>

namespace fw {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint UtcNow();
    static TimePoint Now(); // local time, as a time point shifted by the local offset
    static void SetFixed(TimePoint utc, std::chrono::minutes localOffset = {});
    static void Advance(std::chrono::system_clock::duration d);
    static void UseSystem();
};

} // namespace fw
