#pragma once
// Seconds between two wall-clock time points, as a double. The spacing stamps start at the
// earliest time point, where an integer difference overflows; near times are subtracted
// exactly first, so a gap of exactly 10 s reads 10.0.
#include <chrono>

#include "platform/engine/Clock.h"

inline double ElapsedSeconds(fw::Clock::TimePoint from, fw::Clock::TimePoint to) {
    using Rep = fw::Clock::TimePoint::rep;
    using Period = fw::Clock::TimePoint::period;
    const Rep a = to.time_since_epoch().count();
    const Rep b = from.time_since_epoch().count();
    Rep diff = 0;
    if (!__builtin_sub_overflow(a, b, &diff))
        return std::chrono::duration<double>(std::chrono::duration<Rep, Period>(diff)).count();
    // Centuries apart: the rounding of each side no longer matters.
    return std::chrono::duration<double>(to.time_since_epoch()).count() -
           std::chrono::duration<double>(from.time_since_epoch()).count();
}
