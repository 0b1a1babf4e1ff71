#pragma once
// The daily-reward calendar: one claim per local calendar day. Reward number n (counted from 1)
// pays rewardStep x n to the saved cash; after the last reward of the calendar the count starts
// again at 1. A claim while none is available pays nothing. The game hears of each paid claim
// through onClaimed (the menu refreshes its cash labels there).
//
// State is two saved ints: the next reward number and the local day of the last claim. A clock
// set back before the last claim makes nothing claimable until that day has passed again.
// Main thread only.
#include <functional>
#include <string>

#include "platform/engine/Component.h"

namespace fw {

class DailyReward final : public Behaviour {
public:
    int rewardCount = 7;  // rewards in the calendar
    int rewardStep = 500; // reward n pays rewardStep * n
    std::string cashKey = "TotalCash";
    std::function<void()> onClaimed; // after a paid claim

    static constexpr const char *NextRewardKey = "DailyRewardNext";
    static constexpr const char *LastClaimDayKey = "DailyRewardLastDay";

    // The reward the next claim pays for, 1..rewardCount.
    int NextReward() const;
    bool CanClaim() const;
    // What reward n pays; throws for n outside the calendar.
    int Amount(int n) const;
    // Button handler: pays the next reward when one is available.
    void Claim();
    // Days since 1970-01-01 on the local clock.
    static int LocalDay();
};

} // namespace fw
