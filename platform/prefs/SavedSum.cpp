/*
 * Changes a saved int without letting it wrap: the sum is clamped in 64 bits, then written first
 * in a batch with the caller's extra writes after it.
 */
#include "SavedSum.h"

#include <limits>

namespace fw {

int SaturatingSum(int value, std::int64_t delta) {
    // For value -5, `hi - value` is 2147483652, which needs the 64-bit type.
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    // Compared before adding, so no delta can overflow the sum itself.
    if (delta > hi - value)
        return static_cast<int>(hi);
    if (delta < lo - value)
        return static_cast<int>(lo);
    return static_cast<int>(value + delta);
}

int AddSaturating(std::string_view key, std::int64_t delta, const PrefsBatch &with) {
    const int sum = SaturatingSum(PlayerPrefs::GetInt(key, 0), delta);
    PrefsBatch batch;
    batch.SetInt(key, sum);
    batch.writes.insert(batch.writes.end(), with.writes.begin(), with.writes.end());
    PlayerPrefs::Apply(batch);
    return sum;
}

} // namespace fw
