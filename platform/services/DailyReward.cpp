/*
 * Decides whether a daily reward is due and pays it. Claim checks CanClaim, takes the number from
 * NextReward and the sum from Amount, then saves cash, day and next number in one call.
 */
#include "DailyReward.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/engine/Clock.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SavedSum.h"

namespace fw {

namespace {
// A day count can be zero or negative, so the lowest int stands for no claim yet.
constexpr int kNeverClaimed = std::numeric_limits<int>::min();
}

int DailyReward::LocalDay() {
    const auto days = std::chrono::floor<std::chrono::days>(Clock::Now());
    return static_cast<int>(days.time_since_epoch().count());
}

int DailyReward::NextReward() const {
    const int n = PlayerPrefs::GetInt(NextRewardKey, 1);
    // A damaged or shrunk calendar starts over rather than paying outside it.
    return (n >= 1 && n <= rewardCount) ? n : 1;
}

bool DailyReward::CanClaim() const {
    if (rewardCount < 1)
        return false;
    const int last = PlayerPrefs::GetInt(LastClaimDayKey, kNeverClaimed);
    return last == kNeverClaimed || LocalDay() > last;
}

int DailyReward::Amount(int n) const {
    if (n < 1 || n > rewardCount)
        throw std::out_of_range("daily reward " + std::to_string(n) + " is not in the calendar");
    // Multiplied in 64 bits so the range check sees the true product: 2,000,000,000 * 2 throws
    // instead of overflowing.
    const std::int64_t amount = static_cast<std::int64_t>(rewardStep) * n;
    if (amount < 0 || amount > std::numeric_limits<int>::max())
        throw std::overflow_error("daily reward amount out of range");
    return static_cast<int>(amount);
}

void DailyReward::Claim() {
    if (!CanClaim())
        return;
    // With the defaults, reward 3 pays 1500 and stores 4; reward 7 pays 3500 and stores 1.
    const int n = NextReward();
    // The pay and the calendar land together: a kill between them must not pay a day twice.
    AddSaturating(cashKey, Amount(n),
                  PrefsBatch()
                      .SetInt(LastClaimDayKey, LocalDay())
                      .SetInt(NextRewardKey, n < rewardCount ? n + 1 : 1));
    if (onClaimed)
        onClaimed();
}

} // namespace fw
