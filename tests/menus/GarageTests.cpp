// The garage: first frame, browsing, buying, selecting into the mode panel, video unlocks.
#include "MenuPanelsFixture.h"

#include "ads/RemoteConfig.h"
#include "platform/engine/Time.h"
#include "tests/ads/AdFormatsTestUtil.h"

using namespace menutest;
using fw::PlayerPrefs;

namespace {

// The garage panel stays hidden after the constructor, so a test can still write saved keys,
// static fields or the price list and have the garage read them on its first frame, inside Open().
struct GarageTest : ::testing::Test {
    fw::Engine engine;
    Menu m;
    GarageRig g;

    GarageTest() {
        FreshRun();
        engine.Build([&] {
            m.Lay();
            g.Lay(m);
        });
        engine.Step(); // the menu's first frame; the garage waits for its panel
    }
    // What the main menu's Play does.
    void Open() {
        // Show() has to run a frame as well as activate the panel: the tests read what the
        // garage's first frame did straight after Open(), with no step of their own.
        m.bg->SetActive(false);
        Show(engine, m.garagePanel);
    }
};

} // namespace

TEST_F(GarageTest, FreshInstallOpensOnTheFreeFirstVehicle) {
    fw::Time::timeScale = 0.0f; // as a level left from its pause panel leaves it
    Garage::_index = 3;         // chosen before the menu loaded
    // Shows that the reset of the index and of the time scale below is the work of the garage's
    // first frame, not of building the scene.
    EXPECT_FALSE(g.garage->started());
    Open();
    EXPECT_EQ(fw::Time::timeScale, 1.0f);
    EXPECT_EQ(Garage::instance.get(), g.garage);
    EXPECT_EQ(Garage::_index, 0);
    // The first frame itself saves vehicle 0 as owned. That is why a run with no saved data shows
    // FREE and the select button rather than a price.
    EXPECT_EQ(PlayerPrefs::GetInt("Vehicle0"), 1);
    EXPECT_EQ(g.price->text, "FREE");
    EXPECT_EQ(g.coin->text, "0");
    EXPECT_TRUE(g.select->activeSelf());
    EXPECT_FALSE(g.buy->activeSelf());
    EXPECT_EQ(g.Shown(), 0);
}

TEST_F(GarageTest, ArrowsWrapAndShowEachPrice) {
    Open();
    // The rows build on each other, each press starting where the last one ended: from 0, Left
    // wraps to 3, Right wraps back to 0, then 1, 2, 3 and 0 again. Changing the order of the rows
    // changes the expected indices.
    struct Step {
        bool right; // else left
        int index;
        const char *price;
    } steps[] = {
        {false, 3, "4000"}, {true, 0, "FREE"}, {true, 1, "1000"},
        {true, 2, "2500"},  {true, 3, "4000"}, {true, 0, "FREE"},
    };
    for (const auto &s : steps) {
        if (s.right)
            g.garage->Right();
        else
            g.garage->Left();
        SCOPED_TRACE(s.index);
        EXPECT_EQ(Garage::_index, s.index);
        EXPECT_EQ(g.Shown(), s.index);
        EXPECT_EQ(g.price->text, s.price);
        EXPECT_EQ(g.buy->activeSelf(), s.index != 0);
        EXPECT_EQ(g.select->activeSelf(), s.index == 0);
    }
    // The popup price is the last locked one shown; an owned vehicle leaves it alone.
    EXPECT_EQ(g.pricePnl->text, "4000");
}

TEST_F(GarageTest, BuyingNeedsAtLeastThePrice) {
    // Vehicle 2 costs 2500. Exactly 2500 buys it and leaves 0, 2499 is refused and stays 2499, and
    // 9000 leaves 6500, so the comparison has to be "at least", not "more than".
    struct Case {
        int cash;
        bool bought;
        int cashAfter;
    } cases[] = {{2500, true, 0}, {2499, false, 2499}, {9000, true, 6500}};
    Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cash);
        // Undoes the purchase of the case before. With the key left in place Buy() would find the
        // vehicle owned and only refresh, and the 2499 case would never reach the price check.
        PlayerPrefs::DeleteKey("Vehicle2");
        PlayerPrefs::SetInt("TotalCash", c.cash);
        // Both popups are hidden by hand, so one that is open after Buy() was opened by this case.
        g.buyPanel->SetActive(false);
        g.lowCash->SetActive(false);
        // The index is written directly and SetVehicle() redraws from it, which puts each case on
        // vehicle 2 without counting arrow presses.
        Garage::_index = 2;
        g.garage->SetVehicle();

        g.garage->Buy();
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), c.cashAfter);
        // HasKey() is asked rather than GetInt(), because a refused purchase must leave no key at
        // all, not a stored 0.
        EXPECT_EQ(PlayerPrefs::HasKey("Vehicle2"), c.bought) << "nothing saved when short";
        EXPECT_EQ(g.buyPanel->activeSelf(), c.bought);
        EXPECT_EQ(g.lowCash->activeSelf(), !c.bought);
        EXPECT_EQ(g.price->text, c.bought ? "FREE" : "2500");
        EXPECT_EQ(g.select->activeSelf(), c.bought);
        EXPECT_EQ(g.buy->activeSelf(), !c.bought);
        EXPECT_EQ(g.coin->text, std::to_string(c.cashAfter));
    }
}

TEST_F(GarageTest, BuyingAnOwnedVehicleOnlyRefreshes) {
    Open();
    PlayerPrefs::SetInt("TotalCash", 5000);
    // Saved after the garage's first frame, so Right() and Buy() have to read the key afresh.
    // Vehicle 1 costs 1000, so a wrong charge would show as 4000 instead of 5000.
    PlayerPrefs::SetInt("Vehicle1", 1);
    g.garage->Right();
    g.garage->Buy();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 5000);
    EXPECT_FALSE(g.buyPanel->activeSelf());
    EXPECT_FALSE(g.lowCash->activeSelf());
    EXPECT_EQ(g.coin->text, "5000") << "the refresh shows the saved cash";
}

TEST_F(GarageTest, BuyingAnOwnedVehicleWithoutAPriceStillRefreshes) {
    // Leaves index 3 past the end of the price list. Both the display and Buy() must therefore
    // settle ownership before they look up a price.
    g.garage->VehiclePrice.pop_back(); // the last vehicle has no price, but is owned
    PlayerPrefs::SetInt("Vehicle3", 1);
    Open();
    // Left from 0 still reaches vehicle 3 although only three prices remain, so the wrap cannot be
    // counting prices.
    g.garage->Left();
    // Overwritten so that the FREE below can only come from the refresh inside Buy(), not from the
    // arrow press.
    g.price->text = "stale";
    EXPECT_NO_THROW(g.garage->Buy());
    EXPECT_EQ(g.price->text, "FREE");
    EXPECT_EQ(g.Shown(), 3);
}

TEST_F(GarageTest, OnlyASavedOneCountsAsOwned) {
    // The value must be exactly 1. A 2 is present and not zero, yet the vehicle stays locked at
    // its price of 1000.
    PlayerPrefs::SetInt("Vehicle1", 2);
    Open();
    g.garage->Right();
    EXPECT_EQ(g.price->text, "1000");
    EXPECT_TRUE(g.buy->activeSelf());
}

TEST_F(GarageTest, SelectOpensTheModePanelAndLeavesTheGarageAfterFourSeconds) {
    Open();
    g.garage->Right();
    g.garage->SelectVehicle();
    EXPECT_TRUE(m.modePanel->activeSelf()) << "at once";
    EXPECT_TRUE(g.loading->activeSelf());
    // 3.9 s is just short of the four-second wait, and the 0.2 s further down takes it to 4.1 s.
    // The garage panel stays active until then, because the sequence runs on it and would end if
    // it were hidden.
    engine.Simulate(3.9f);
    EXPECT_TRUE(g.loading->activeSelf());
    EXPECT_TRUE(m.garagePanel->activeSelf());
    engine.Simulate(0.2f);
    EXPECT_FALSE(g.loading->activeSelf());
    EXPECT_TRUE(m.modePanel->activeSelf());
    EXPECT_FALSE(m.garagePanel->activeSelf());
    EXPECT_EQ(Garage::_index, 1) << "the choice, never saved";
    EXPECT_FALSE(PlayerPrefs::HasKey("Vehicle1"));

    // Back from the mode panel keeps the vehicle: the first frame does not run again.
    m.garagePanel->SetActive(true); // the mode panel's back
    m.modePanel->SetActive(false);
    engine.Step();
    EXPECT_EQ(Garage::_index, 1);
    EXPECT_EQ(g.Shown(), 1);
}

TEST_F(GarageTest, SelectWithoutAMenuControllerStopsAtTheFirstStep) {
    Open();
    fw::Destroy(m.menu);
    // Lets the destruction finish before the press, and before the error count is taken as a
    // baseline.
    engine.Step();
    const int errors = ErrorLines();
    EXPECT_THROW(g.garage->SelectVehicle(), fw::MissingReference);
    EXPECT_FALSE(g.loading->activeSelf());
    // The exception comes before the loading panel opens and before the sequence starts, so
    // nothing is left half done. It goes to the caller and is not logged, hence the unchanged
    // error count.
    EXPECT_EQ(g.garage->RunningSequenceCount(), 0);
    EXPECT_EQ(ErrorLines(), errors);
}

TEST_F(GarageTest, LeavingTheGarageMidwayStopsTheLoading) {
    Open();
    g.garage->SelectVehicle();
    engine.Simulate(1.0f);
    g.garage->Back();
    EXPECT_TRUE(m.bg->activeSelf());
    EXPECT_FALSE(m.garagePanel->activeSelf());
    // 1 s before Back() and 4 s after it make 5 s, well past the point where the sequence would
    // have hidden the loading panel.
    engine.Simulate(4.0f);
    EXPECT_TRUE(g.loading->activeSelf()) << "the sequence died with the panel";
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(GarageTest, UnlockAllVehiclesMarksEveryOneAndRefreshes) {
    Open();
    // Moves to a locked vehicle first, so that FREE below shows the refresh and not the state the
    // garage opened in.
    g.garage->Right();
    g.garage->Right();
    g.garage->UnlockAllVehicles();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PlayerPrefs::GetInt(Garage::VehicleKey(i)), 1) << i;
    EXPECT_EQ(g.price->text, "FREE");
    EXPECT_TRUE(g.select->activeSelf());
}

TEST_F(GarageTest, AnEarlierUnlockEverythingGoalOpensEveryVehicleOnTheFirstFrame) {
    // Has to be set before Open(), since the garage acts on it in its first frame and then saves a
    // 1 for each of the four vehicles.
    PlayerPrefs::SetInt("UnlockTractor", 1);
    Open();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PlayerPrefs::GetInt(Garage::VehicleKey(i)), 1) << i;
}

TEST_F(GarageTest, TheRewardMarksTheVehicleShownWhenItArrives) {
    // Less than vehicle 2's price of 2500, so the unlock cannot be a purchase, and the unchanged
    // 300 shows that a reward charges nothing.
    PlayerPrefs::SetInt("TotalCash", 300);
    Open();
    g.garage->Right();
    g.garage->Right();
    g.garage->Reeard();
    EXPECT_EQ(PlayerPrefs::GetInt("Vehicle2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 300);
    EXPECT_EQ(g.price->text, "FREE");
    g.garage->Reeard(); // again: simply marked again
    EXPECT_EQ(PlayerPrefs::GetInt("Vehicle2"), 1);
}

TEST_F(GarageTest, WithoutAnAdComponentNothingIsAskedAndTheModePanelStillComes) {
    Open();
    g.garage->WatchVideoToUnlock();
    g.garage->SelectVehicle();
    engine.Simulate(4.1f);
    EXPECT_FALSE(m.garagePanel->activeSelf());
    EXPECT_TRUE(m.modePanel->activeSelf());
    EXPECT_EQ(ErrorLines(), 0);
}

// A new load of the menu scene: the choice survives the gameplay scene, the garage does not.
TEST(GarageScenes, ComingBackFromALevelOpensOnVehicleZero) {
    fw::Engine engine;
    FreshRun();
    Menu m;
    GarageRig g;
    engine.RegisterScene("MainMenu", 1, [&] {
        // This builder runs on both loads of scene 1. Starting from empty rigs drops the pointers
        // to the first load's objects.
        m = Menu{};
        g = GarageRig{};
        m.Lay();
        g.Lay(m);
    });
    engine.RegisterScene("GamePlay", 2, [] { fw::GameObject::Create("Level"); });
    engine.LoadSceneNow(1);
    engine.Step();
    Show(engine, m.garagePanel);
    for (int i = 0; i < 3; ++i)
        g.garage->Right();
    EXPECT_EQ(Garage::_index, 3);

    // LoadScene() only queues the load and the next Step() carries it out, unlike LoadSceneNow()
    // above.
    engine.LoadScene(2);
    engine.Step();
    EXPECT_EQ(Garage::_index, 3) << "read by the gameplay scene";
    EXPECT_FALSE(Garage::instance) << "its garage is gone";

    engine.LoadScene(1);
    engine.Step();
    EXPECT_EQ(Garage::_index, 3) << "until the new garage's first frame";
    Show(engine, m.garagePanel);
    EXPECT_EQ(Garage::_index, 0);
    EXPECT_EQ(Garage::instance.get(), g.garage);
}

// ---- through the ad component -------------------------------------------------------------

namespace {

struct GarageAdsTest : adtest::FormatsTest {
    Menu m;
    GarageRig g;
    GarageAdsTest() {
        Garage::_index = 0;
        Online(true);
        engine.Build([&] {
            m.Lay();
            g.Lay(m);
        });
        engine.Step();
        Show(engine, m.garagePanel);
        // The lines are thrown away on purpose, so that a test's own Take() does not return what
        // the setup logged.
        Take();
    }
};

} // namespace

TEST_F(GarageAdsTest, MenuAdStepOneIsAskedAtThePress) {
    struct Case {
        const char *name;
        bool on, admobFirst;
        // The last case keeps admobFirst true to show that the switch for the whole step outranks
        // the choice of network.
        const char *firstLine; // nullptr: no ad asked for
    } cases[] = {
        {"second network first", true, true, "QV >> Admob:iad:ShowCall"},
        {"mediation", true, false, "Inters AppLovin Show Call"},
        {"switch off", false, true, nullptr},
    };
    // Ready in all three cases, so when mediation is asked first, that follows from the switch and
    // not from a missing ad.
    SecondNetworkReady();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfig::IshowMenuAd1st(c.on);
        RemoteConfig::AdmobFirstAd(c.admobFirst);
        // The case before ended with the garage hidden and the mode panel open; this restores the
        // state a press starts from.
        m.garagePanel->SetActive(true);
        m.modePanel->SetActive(false);
        g.garage->SelectVehicle();
        // No time passes between the press and this line, so the request must come from
        // SelectVehicle() itself and not from the end of the four-second wait.
        const adtest::Lines asked = Take();
        if (c.firstLine) {
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked.front(), c.firstLine);
        } else {
            EXPECT_EQ(asked, adtest::Lines{});
        }
        fw::AdScreen::Close(); // whatever came up
        engine.Simulate(4.1f);
        Take();
        EXPECT_TRUE(m.modePanel->activeSelf());
        EXPECT_FALSE(m.garagePanel->activeSelf());
    }
}

TEST_F(GarageAdsTest, AVideoUnlocksTheVehicleShownWhenTheRewardArrives) {
    PlayerPrefs::SetInt("TotalCash", 700);
    // A video has to be loaded before the press. NoVideoReadyUnlocksNothing leaves this out and
    // gets the popup instead.
    ads->InitializeRewardedAds();
    MediationAnswers();
    Take();
    g.garage->Right();
    g.garage->WatchVideoToUnlock();
    EXPECT_FALSE(PlayerPrefs::HasKey("Vehicle1")) << "nothing at the press";
    g.garage->Right(); // browsed on while the video plays
    EXPECT_EQ(fw::AdScreen::Reward(), "");
    Settle();
    EXPECT_FALSE(PlayerPrefs::HasKey("Vehicle1"));
    // The press was made on vehicle 1, but the reward uses the index at the time it arrives, which
    // is 2 by then. The cash stays at 700.
    EXPECT_EQ(PlayerPrefs::GetInt("Vehicle2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 700);
    EXPECT_EQ(g.price->text, "FREE");
}

TEST_F(GarageAdsTest, NoVideoReadyUnlocksNothing) {
    g.garage->Right();
    g.garage->WatchVideoToUnlock();
    Settle();
    EXPECT_TRUE(popup->activeSelf()) << "the ad component's no-ad popup";
    EXPECT_FALSE(PlayerPrefs::HasKey("Vehicle1"));
}

// The save comes first and needs no garage; only the refresh after it is lost.
TEST_F(GarageAdsTest, ARewardAfterTheGarageIsGoneStillSavesTheVehicle) {
    ads->InitializeRewardedAds();
    MediationAnswers();
    g.garage->Right();
    g.garage->WatchVideoToUnlock();
    // Garage::_index is static and outlives the object, so the reward can still tell that vehicle
    // 1 is meant.
    fw::Destroy(&g.garage->gameObject());
    engine.Step();
    EXPECT_EQ(fw::AdScreen::Reward(), "");
    Settle();
    EXPECT_EQ(PlayerPrefs::GetInt("Vehicle1"), 1);
    EXPECT_TRUE(LogHas("missing reference to Garage")) << "the refresh ended at the dead garage";
}
