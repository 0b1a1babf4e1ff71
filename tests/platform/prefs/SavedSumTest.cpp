// Saved counters stop at the ends of int, and a change lands together with its companions.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SavedSum.h"

namespace fw {
namespace {

// Checks the clamped addition alone from a table of cases, then the saving version of it against a
// preferences store held in memory. The fixture opens and empties that store before each test and
// closes it afterwards, so no test sees another's keys. Sums are int while deltas are 64-bit,
// which lets a delta lie far outside anything an int can hold.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();

TEST(SaturatingSum, HoldsAtTheEndsOfInt) {
    struct Case {
        const char *what;
        int value;
        std::int64_t delta;
        int sum;
    };
    // Adding 10 to kMax - 10 lands on the limit and adding 11 would pass it by one, so the pair
    // catches a limit that is off by one.
    const Case cases[] = {
        {"plain", 100, 400, 500},
        {"down to zero", 400, -400, 0},
        {"below zero", 0, -5, -5},
        {"exactly the top", kMax - 10, 10, kMax},
        {"past the top", kMax - 10, 11, kMax},
        {"exactly the bottom", kMin + 10, -10, kMin},
        {"past the bottom", kMin + 10, -11, kMin},
        {"a delta beyond any int", 0, kHuge, kMax},
        {"the most negative delta", kMax, -kHuge - 1, kMin},
        {"from the top back down", kMax, -1, kMax - 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SaturatingSum(c.value, c.delta), c.sum) << c.what;
}

struct AddSaturatingTest : ::testing::Test {
    AddSaturatingTest() {
        Log::SetEcho(false);
        PlayerPrefs::OpenInMemory();
        PlayerPrefs::DeleteAll();
    }
    ~AddSaturatingTest() override { PlayerPrefs::Close(); }
};

TEST_F(AddSaturatingTest, AMissingKeyStartsAtZeroAndTheCompanionsLandWithIt) {
    EXPECT_EQ(AddSaturating("Coins", 250, PrefsBatch().SetInt("Claimed", 1)), 250);
    // The fallback of -1 is a value this test never stores, so a key that was not written cannot
    // pass for a result.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 250);
    EXPECT_EQ(PlayerPrefs::GetInt("Claimed", -1), 1);
}

TEST_F(AddSaturatingTest, AHugeBalanceStopsAtTheTop) {
    PlayerPrefs::SetInt("Coins", kMax - 1);
    EXPECT_EQ(AddSaturating("Coins", 500), kMax);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), kMax);
}

} // namespace
} // namespace fw
