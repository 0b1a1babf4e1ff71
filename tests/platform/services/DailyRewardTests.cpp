/*
 * Checks the daily reward's payout, its day boundary and its limits against a fixed clock and
 * in-memory prefs. The fixture rebuilds that state for each case and counts onClaimed calls in
 * refreshed. The cases then claim, move the clock with Advance and read the money back through
 * Cash, so no case depends on the real date.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/DailyReward.h"

using namespace fw;
using namespace std::chrono;

namespace {

struct DailyRewardTest : ::testing::Test {
    Engine engine;
    DailyReward *calendar = nullptr;
    int refreshed = 0;
    DailyRewardTest() {
        Log::SetEcho(false);
        ResetProcessState();
        PlayerPrefs::OpenInMemory();
        PlayerPrefs::DeleteAll();
        // 23:30 local on 1 May: the day turns half an hour later.
        Clock::SetFixed(sys_days(year{2024} / 5 / 1) + hours(21) + minutes(30), minutes(120));
        calendar = GameObject::Create("Calendar")->AddComponent<DailyReward>();
        calendar->onClaimed = [this] { ++refreshed; };
    }
    ~DailyRewardTest() override { ResetProcessState(); }
    int Cash() const { return PlayerPrefs::GetInt("TotalCash", 0); }
};

TEST_F(DailyRewardTest, RewardNPays500TimesNOncePerLocalDayAndStartsOverAfterTheLast) {
    calendar->rewardCount = 3;
    // With three rewards the fourth claim wraps to reward 1, so the running total goes 500, 1500,
    // 3000, 3500.
    const int expected[] = {500, 1000, 1500, 500};
    int total = 0;
    for (int pay : expected) {
        ASSERT_TRUE(calendar->CanClaim());
        calendar->Claim();
        total += pay;
        EXPECT_EQ(Cash(), total);
        calendar->Claim(); // a second claim the same day
        EXPECT_EQ(Cash(), total) << "nothing more today";
        Clock::Advance(hours(24));
    }
    EXPECT_EQ(refreshed, 4) << "told once per paid claim";
}

TEST_F(DailyRewardTest, TheLocalMidnightOpensTheNextReward) {
    calendar->Claim();
    EXPECT_FALSE(calendar->CanClaim());
    Clock::Advance(minutes(31)); // 00:01 local, still 1 May in UTC
    EXPECT_TRUE(calendar->CanClaim());
    EXPECT_EQ(calendar->NextReward(), 2);
}

TEST_F(DailyRewardTest, AClockSetBackOpensNothing) {
    calendar->Claim();
    // The local date becomes 29 April, which differs from the claimed day but lies before it; a
    // plain "not the same day" test would pay again here.
    Clock::Advance(-hours(48));
    EXPECT_FALSE(calendar->CanClaim());
    calendar->Claim();
    EXPECT_EQ(Cash(), 500);
}

TEST_F(DailyRewardTest, AStoredNumberOutsideTheCalendarStartsOver) {
    PlayerPrefs::SetInt(DailyReward::NextRewardKey, 99);
    // The stored 99 is read as reward 1, while Amount throws for a number outside the calendar.
    EXPECT_EQ(calendar->NextReward(), 1);
    EXPECT_THROW(calendar->Amount(0), std::out_of_range);
    EXPECT_THROW(calendar->Amount(8), std::out_of_range);
}

TEST_F(DailyRewardTest, TheCashSaturatesInsteadOfWrapping) {
    // Adding 500 would give 2147483900, which is 253 above the largest 32-bit int.
    PlayerPrefs::SetInt("TotalCash", 2147483400);
    calendar->Claim();
    EXPECT_EQ(Cash(), 2147483647);
}

} // namespace
