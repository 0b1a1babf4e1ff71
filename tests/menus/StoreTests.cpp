// The store: the two ad-watching goals, their controls and texts, and the free cash.
#include "MenuPanelsFixture.h"

#include <limits>

using namespace menutest;
using fw::PlayerPrefs;

namespace {

// Builds the store's part of a menu and keeps plain observing pointers to its controls, so a rig
// is used only with the engine that built it.
struct StoreRig {
    Store *store = nullptr;
    fw::GameObject *removeAds = nullptr, *unlockAll = nullptr;
    fw::Text *counter = nullptr, *counterAll = nullptr;

    // Needs m.storePanel, so Menu::Lay comes first. The goals are set before the store's first
    // frame because its texts and button states are derived from them.
    void Lay(Menu &m, int removeGoal, int unlockGoal) {
        fw::GameObject *p = m.storePanel;
        store = p->AddComponent<Store>();
        store->AdsToRemoveAll = removeGoal;
        store->AdsToUnlockEverything = unlockGoal;
        counter = Label("CounterText", p);
        counterAll = Label("CounterTextEverything", p);
        removeAds = WithButton("RemoveAds", p);
        unlockAll = WithButton("UnlockEverything", p);
        store->CounterText = counter;
        store->CounterTextEverything = counterAll;
        store->RemodesAdsBtn = removeAds;
        store->UnlockEverythingBtn = unlockAll;
    }
};

struct StoreTest : ::testing::Test {
    // Declared first, so it is destroyed after the menu and the rigs that point into it.
    fw::Engine engine;
    Menu m;
    StoreRig s;
    GarageRig g;

    // The reset runs before the test body, so counters that a test saves ahead of Lay survive.
    StoreTest() { FreshRun(); }
    void Lay(int removeGoal = 5, int unlockGoal = 10) {
        engine.Build([&] {
            m.Lay();
            s.Lay(m, removeGoal, unlockGoal);
            g.Lay(m);
        });
        engine.Step();
    }
    void Open() { Show(engine, m.storePanel); }
};

} // namespace

TEST_F(StoreTest, FreshInstallShowsBothGoalsOpen) {
    Lay(5, 10);
    Open();
    EXPECT_EQ(Store::instance.get(), s.store);
    EXPECT_EQ(s.counter->text, " 0/5");
    EXPECT_EQ(s.counterAll->text, " 0/10");
    EXPECT_TRUE(Interactable(s.removeAds));
    EXPECT_TRUE(Interactable(s.unlockAll));
    EXPECT_TRUE(s.removeAds->activeSelf());
}

TEST_F(StoreTest, TheLastAdOfTheGoalRemovesAds) {
    // With 4 of 5 saved, the next ad reaches the goal: 5 is stored, the flag is written and the
    // button goes off.
    PlayerPrefs::SetInt("AdsWatched", 4);
    Lay(5, 10);
    Open();
    EXPECT_EQ(s.store->Counter, 4);
    EXPECT_EQ(s.counter->text, " 4/5");
    s.store->OnAdWatched();
    EXPECT_EQ(s.counter->text, " 5/5");
    EXPECT_EQ(PlayerPrefs::GetInt("AdsWatched"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("RemoveAds"), 1);
    EXPECT_FALSE(Interactable(s.removeAds));
    // The two goals are separate, so reaching this one must not write the other's keys.
    EXPECT_FALSE(PlayerPrefs::HasKey("UnlockLevels"));

    // Past the goal each call counts on.
    PlayerPrefs::DeleteKey("RemoveAds");
    // With the flag deleted, a count of 6 against 5 writes it again, so the condition is not
    // limited to the exact goal.
    s.store->OnAdWatched();
    EXPECT_EQ(s.counter->text, " 6/5");
    EXPECT_EQ(PlayerPrefs::GetInt("RemoveAds"), 1) << "removed again";
}

TEST_F(StoreTest, AnAdBelowTheGoalOnlyCounts) {
    Lay(5, 10);
    Open();
    s.store->OnAdWatched();
    EXPECT_EQ(PlayerPrefs::GetInt("AdsWatched"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("RemoveAds"));
    EXPECT_TRUE(Interactable(s.removeAds));
}

// In these cases a saved RemoveAds flag hides and disables the remove button, while a reached
// count without the flag disables it but leaves it shown. The unlock button follows its own count.
// A goal of 0 is already reached at a count of 0, so both buttons start disabled.
TEST(StoreFirstFrame, DerivesTheControlsFromTheCounters) {
    struct Case {
        const char *name;
        int watched, unlockWatched, removeAds;
        int removeGoal, unlockGoal;
        bool removeShown, removeOn, unlockOn;
    } cases[] = {
        {"ads removed earlier", 5, 0, 1, 5, 10, false, false, true},
        {"remove goal reached, key not written", 5, 0, 0, 5, 10, true, false, true},
        {"unlock goal reached", 0, 10, 1, 5, 10, false, false, false},
        {"goals of 0", 0, 0, 0, 0, 0, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fw::Engine engine2; // a fresh menu scene per case
        FreshRun();
        PlayerPrefs::SetInt("AdsWatched", c.watched);
        PlayerPrefs::SetInt("OnUnlockEverything", c.unlockWatched);
        // For 0 the key stays absent, and the final check reads the default of 0.
        if (c.removeAds)
            PlayerPrefs::SetInt("RemoveAds", 1);
        Menu mm;
        StoreRig ss;
        engine2.Build([&] {
            mm.Lay();
            ss.Lay(mm, c.removeGoal, c.unlockGoal);
        });
        Show(engine2, mm.storePanel);
        EXPECT_EQ(ss.removeAds->activeSelf(), c.removeShown);
        EXPECT_EQ(Interactable(ss.removeAds), c.removeOn);
        EXPECT_EQ(Interactable(ss.unlockAll), c.unlockOn);
        EXPECT_EQ(PlayerPrefs::GetInt("RemoveAds"), c.removeAds) << "only a count writes RemoveAds";
    }
}

TEST_F(StoreTest, UnlockEverythingAfterTheGarageWasShown) {
    // Nine of ten, so the single call below reaches the goal.
    PlayerPrefs::SetInt("OnUnlockEverything", 9);
    Lay(5, 10);
    // Showing the garage first gives the store a living garage to call when everything is
    // unlocked.
    Show(engine, m.garagePanel);
    // Two presses lead to a vehicle that costs 2500, so the later change to FREE is visible.
    g.garage->Right();
    g.garage->Right();
    ASSERT_EQ(g.price->text, "2500");
    Open();
    s.store->OnUnlockEverything();
    EXPECT_EQ(s.counterAll->text, " 10/10");
    for (const char *key : {"RemoveAds", "UnlockTractor", "UnlockLevels"})
        EXPECT_EQ(PlayerPrefs::GetInt(key), 1) << key;
    EXPECT_FALSE(Interactable(s.removeAds));
    EXPECT_FALSE(Interactable(s.unlockAll));
    // Vehicles 0 to 3 are checked, since the unlock must also cover those that were not on
    // display.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PlayerPrefs::GetInt(Garage::VehicleKey(i)), 1) << i;
    EXPECT_EQ(g.price->text, "FREE") << "the vehicle shown, at once";
    g.garage->Right();
    EXPECT_EQ(g.price->text, "FREE");
    EXPECT_FALSE(PlayerPrefs::HasKey("Farmer1")) << "farmers are not unlocked";
}

TEST_F(StoreTest, UnlockEverythingBeforeAnyGarageReachesTheGarageOnItsFirstFrame) {
    PlayerPrefs::SetInt("OnUnlockEverything", 9);
    Lay(5, 10);
    Open();
    s.store->OnUnlockEverything();
    EXPECT_FALSE(PlayerPrefs::HasKey("Vehicle2")) << "no living garage to call";
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockLevels"), 1);
    EXPECT_EQ(ErrorLines(), 0);
    // The vehicle keys are written here, on the garage's first frame, because the unlock itself
    // found no garage and saved only its own flags.
    Show(engine, m.garagePanel);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PlayerPrefs::GetInt(Garage::VehicleKey(i)), 1) << i;
}

TEST_F(StoreTest, AGarageOfAnEarlierMenuSceneCountsAsAbsent) {
    // A goal of 1 lets one call finish it from a count of zero.
    Lay(5, 1);
    Show(engine, m.garagePanel);
    fw::Destroy(&g.garage->gameObject());
    // The step lets the destruction take effect; the assertion then confirms that the store will
    // find no garage.
    engine.Step();
    ASSERT_FALSE(Garage::instance);
    Open();
    s.store->OnUnlockEverything();
    EXPECT_EQ(PlayerPrefs::GetInt("RemoveAds"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Vehicle1"));
}

TEST_F(StoreTest, FreeCashAddsFiveHundredAndRefreshesNoLabel) {
    Lay();
    Show(engine, m.garagePanel);
    Open();
    s.store->FreeReward();
    s.store->FreeReward();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 1000);
    EXPECT_EQ(g.coin->text, "0") << "until its panel refreshes";
    // Unlike FreeReward, this call leaves the balance as it is, at 2 times 500.
    s.store->FreeRewardAd();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 1000);
}

TEST_F(StoreTest, FreeCashThatWouldWrapStopsAtTheLargestBalance) {
    Lay();
    Open();
    // Only 100 of room is left, so adding 500 would overflow a signed int, which is undefined in
    // C++; the balance is held at the maximum instead.
    PlayerPrefs::SetInt("TotalCash", std::numeric_limits<int>::max() - 100);
    s.store->FreeReward();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), std::numeric_limits<int>::max());
}
