// The farmer panel: the saved choice, browsing skins, buying, Select into the environment panel
// and video unlocks.
#include "MenuPanelsFixture.h"

#include "platform/engine/Renderer.h"
#include "platform/engine/Time.h"
#include "tests/ads/AdFormatsTestUtil.h"

using namespace menutest;
using fw::PlayerPrefs;

namespace {

// Four farmers on a three-material model; the hat slot has only two textures.
struct FarmerRig {
    // Indexed by farmer number. The first farmer costs nothing, and the label shows "FREE" for it.
    static inline const std::vector<int> kPrices{0, 800, 1500, 3000};
    FarmerSelection *panel = nullptr;
    fw::Renderer *model = nullptr;
    fw::GameObject *buy = nullptr, *select = nullptr, *buyPanel = nullptr, *lowCash = nullptr,
                   *loading = nullptr;
    fw::Text *coin = nullptr, *price = nullptr, *pricePnl = nullptr;

    // Needs m to be laid out already, since everything here hangs under its farmer panel.
    void Lay(Menu &m) {
        fw::GameObject *p = m.farmerPanel;
        panel = p->AddComponent<FarmerSelection>();
        model = fw::Renderer::CreatePrimitive(fw::PrimitiveType::Box, "Farmer", p);
        model->SetMaterials({{"body", fw::Colors::White, "body-old"},
                             {"hat", fw::Colors::White, "hat-old"},
                             {"shirt", fw::Colors::White, "shirt-old"}});
        panel->farmerRenderer = model;
        // Each entry pairs a material slot with its textures by farmer number. The first set's
        // length, 4, is also the number of farmers the arrows go round; the short hat list leaves
        // farmers 2 and 3 without a hat of their own.
        panel->materialTextureSets = {{0, {"body0", "body1", "body2", "body3"}},
                                      {1, {"hat0", "hat1"}},
                                      {2, {"shirt0", "shirt1", "shirt2", "shirt3"}}};
        panel->FarmerPrice = kPrices;
        buy = WithButton("Buy", p);
        select = WithButton("Select", p);
        buyPanel = Hidden("BuyPanel", p);
        lowCash = Hidden("LowCashPanel", p);
        loading = Hidden("FarmerLoading", p);
        coin = Label("Coin", p);
        price = Label("Price", p);
        pricePnl = Label("PriceBuyPnl", p);
        panel->Buybutton = buy;
        panel->LeftButton = WithButton("Left", p);
        panel->Rightbuton = WithButton("Right", p);
        panel->SelectButton = select;
        panel->BuyPanel = buyPanel;
        panel->LowCashPanel = lowCash;
        panel->loadingPanel = loading;
        panel->MainMenuPanel = m.bg;
        panel->farmerPanel = p;
        panel->totalCoin = coin;
        panel->Price = price;
        panel->PriceBuyPnl = pricePnl;
    }

    // The textures in slot order: body, hat, shirt.
    std::vector<std::string> Skin() const {
        std::vector<std::string> out;
        for (const auto &mat : model->materials())
            out.push_back(mat.mainTexture);
        return out;
    }
};

using Skin = std::vector<std::string>;

struct FarmerTest : ::testing::Test {
    fw::Engine engine;
    Menu m;
    FarmerRig f;

    // Builds the menu and runs one frame but does not open the panel, so a test can first change
    // preferences or prices.
    FarmerTest() {
        FreshRun();
        engine.Build([&] {
            m.Lay();
            f.Lay(m);
        });
        engine.Step();
    }
    // Opening is the moment the panel reads the saved choice, so whatever it should find has to be
    // saved before this call.
    void Open() { Show(engine, m.farmerPanel); }
};

} // namespace

TEST_F(FarmerTest, FreshInstallShowsTheFreeFirstFarmer) {
    // Stopped on purpose, to show that opening the panel sets time running again.
    fw::Time::timeScale = 0.0f;
    Open();
    EXPECT_EQ(fw::Time::timeScale, 1.0f);
    EXPECT_EQ(FarmerSelection::instance.get(), f.panel);
    EXPECT_EQ(FarmerSelection::_index, 0);
    // Opening records the first farmer as owned, without a purchase.
    EXPECT_EQ(PlayerPrefs::GetInt("Farmer0"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("SelectedFarmer")) << "written only by Select";
    EXPECT_EQ(f.price->text, "FREE");
    EXPECT_EQ(f.coin->text, "0");
    EXPECT_TRUE(f.select->activeSelf());
    EXPECT_FALSE(f.buy->activeSelf());
    EXPECT_EQ(f.Skin(), (Skin{"body0", "hat0", "shirt0"}));
    EXPECT_EQ(f.panel->GetTotalSkins(), 4);
}

TEST_F(FarmerTest, ArrowsWrapOverTheFirstSetsTextureCount) {
    Open();
    // The steps run one after another on the same model, so a skin depends on the way there:
    // farmer 2 has hat0 when reached from 3, but hat1 when reached after farmer 1. The first step
    // wraps from 0 to 3 and the last from 3 back to 0.
    struct Step {
        bool right; // else left
        int index;
        const char *price;
        Skin skin; // a farmer past the hat list keeps the hat it had
    } steps[] = {
        {false, 3, "3000", {"body3", "hat0", "shirt3"}},
        {false, 2, "1500", {"body2", "hat0", "shirt2"}},
        {false, 1, "800", {"body1", "hat1", "shirt1"}},
        {true, 2, "1500", {"body2", "hat1", "shirt2"}},
        {true, 3, "3000", {"body3", "hat1", "shirt3"}},
        {true, 0, "FREE", {"body0", "hat0", "shirt0"}},
    };
    for (const auto &s : steps) {
        if (s.right)
            f.panel->Right();
        else
            f.panel->Left();
        SCOPED_TRACE(s.index);
        EXPECT_EQ(FarmerSelection::_index, s.index);
        EXPECT_EQ(f.price->text, s.price);
        EXPECT_EQ(f.Skin(), s.skin);
    }
    // The last step went from farmer 3, at 3000, to farmer 0, which is owned, so the popup still
    // holds the earlier price.
    EXPECT_EQ(f.pricePnl->text, "3000") << "an owned farmer leaves the popup price alone";
}

TEST_F(FarmerTest, BuyingNeedsAtLeastThePrice) {
    struct Case {
        int cash;
        bool bought;
        int cashAfter;
    } cases[] = {{1500, true, 0}, {1499, false, 1499}};
    // Exactly the price is enough: 1500 - 1500 leaves 0. With 1499 nothing is taken and the
    // low-cash panel opens instead.
    Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cash);
        // The first case buys this farmer, so the key has to go before the second can try again.
        PlayerPrefs::DeleteKey("Farmer2");
        PlayerPrefs::SetInt("TotalCash", c.cash);
        f.buyPanel->SetActive(false);
        f.lowCash->SetActive(false);
        // Set directly, without the arrows, so the labels checked below come from the refresh that
        // Buy does.
        FarmerSelection::_index = 2;
        f.panel->Buy();
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), c.cashAfter);
        EXPECT_EQ(PlayerPrefs::HasKey("Farmer2"), c.bought);
        EXPECT_EQ(f.buyPanel->activeSelf(), c.bought);
        EXPECT_EQ(f.lowCash->activeSelf(), !c.bought);
        EXPECT_EQ(f.price->text, c.bought ? "FREE" : "1500");
        EXPECT_EQ(f.coin->text, std::to_string(c.cashAfter));
    }
    // Owned: only the refresh.
    PlayerPrefs::SetInt("Farmer2", 1);
    // More than the price, so an unchanged total shows that an owned farmer is not paid for twice.
    PlayerPrefs::SetInt("TotalCash", 5000);
    f.buyPanel->SetActive(false);
    f.panel->Buy();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 5000);
    EXPECT_FALSE(f.buyPanel->activeSelf());
}

TEST_F(FarmerTest, BuyingAnOwnedFarmerWithoutAPriceStillRefreshes) {
    // Leaves three prices for four farmers. Ownership has to be looked at before the price, or
    // index 3 would read past the list.
    f.panel->FarmerPrice.pop_back(); // the last farmer has no price, but is owned
    PlayerPrefs::SetInt("Farmer3", 1);
    Open();
    // Wraps from 0 to 3 in spite of the shorter price list, because the count comes from the
    // textures.
    f.panel->Left();
    // A made-up text that must be gone after Buy, to prove that the refresh took place.
    f.price->text = "stale";
    EXPECT_NO_THROW(f.panel->Buy());
    EXPECT_EQ(f.price->text, "FREE");
    EXPECT_EQ(f.Skin(), (Skin{"body3", "hat0", "shirt3"}));
}

TEST_F(FarmerTest, SelectSavesTheChoiceAndHandsOverToTheEnvironmentPanel) {
    Open();
    f.panel->Right();
    f.panel->Right();
    f.panel->SelectFarmer();
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedFarmer", -1), 2) << "at the press";
    EXPECT_TRUE(m.envPanel->activeSelf()) << "at once";
    EXPECT_TRUE(f.loading->activeSelf());
    // The farmer panel stays open under the loading panel for about four seconds: still there at
    // 3.9, closed by 4.1. The environment panel does not wait for this.
    engine.Simulate(3.9f);
    EXPECT_TRUE(m.farmerPanel->activeSelf());
    engine.Simulate(0.2f);
    EXPECT_FALSE(f.loading->activeSelf());
    EXPECT_TRUE(m.envPanel->activeSelf());
    EXPECT_FALSE(m.farmerPanel->activeSelf());

    // The environment panel's back keeps the farmer shown.
    m.farmerPanel->SetActive(true); // the environment panel's back
    m.envPanel->SetActive(false);
    engine.Step();
    EXPECT_EQ(FarmerSelection::_index, 2);
    EXPECT_EQ(f.Skin(), (Skin{"body2", "hat1", "shirt2"})) << "farmer 1's hat: none for 2";
}

TEST_F(FarmerTest, BackLeavesTheSavedChoiceAlone) {
    // Saved before opening, so the panel starts at 1. Two steps right reach farmer 3, and Back
    // must not save that.
    PlayerPrefs::SetInt("SelectedFarmer", 1);
    Open();
    EXPECT_EQ(FarmerSelection::_index, 1) << "opens on the farmer selected last";
    f.panel->Right();
    f.panel->Right();
    f.panel->Back();
    EXPECT_TRUE(m.bg->activeSelf());
    EXPECT_FALSE(m.farmerPanel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedFarmer"), 1);
}

TEST_F(FarmerTest, TheRewardMarksTheFarmerShownWhenItArrives) {
    // Far below the farmer's price of 800, and still 50 afterwards: a reward gives the farmer
    // without touching the cash.
    PlayerPrefs::SetInt("TotalCash", 50);
    Open();
    f.panel->Right();
    f.panel->Reward();
    EXPECT_EQ(PlayerPrefs::GetInt("Farmer1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 50);
    EXPECT_EQ(f.price->text, "FREE");
}

TEST_F(FarmerTest, NoSkinsLeavesLeftOnANumberThatNamesNoFarmer) {
    // With no sets there are no farmers to go round: Right ends on 0 and Left on -1. The index is
    // changed before the refresh, so it keeps the -1 when the refresh throws.
    f.panel->materialTextureSets.clear();
    Open();
    EXPECT_EQ(f.panel->GetTotalSkins(), 0);
    f.panel->Right();
    EXPECT_EQ(FarmerSelection::_index, 0);
    // Scene data the panel does not guard: the refresh fails instead of reading past a list.
    EXPECT_THROW(f.panel->Left(), std::out_of_range);
    EXPECT_EQ(FarmerSelection::_index, -1);
}

TEST_F(FarmerTest, SelectWithoutAMenuControllerSavesButGoesNoFurther) {
    Open();
    fw::Destroy(m.menu);
    // Runs a frame so that the destroyed menu controller is really gone before Select looks for
    // it.
    engine.Step();
    EXPECT_THROW(f.panel->SelectFarmer(), fw::MissingReference);
    // The default of -1 tells a saved farmer 0 from no saved choice. The save comes before the
    // controller is needed, and the loading panel after it.
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedFarmer", -1), 0);
    EXPECT_FALSE(f.loading->activeSelf());
}

// ---- through the ad component -------------------------------------------------------------

namespace {

struct FarmerAdsTest : adtest::FormatsTest {
    Menu m;
    FarmerRig f;
    FarmerAdsTest() {
        // The index is static and can still hold what an earlier test left, such as the -1 from
        // the test without skins.
        FarmerSelection::_index = 0;
        Online(true);
        engine.Build([&] {
            m.Lay();
            f.Lay(m);
        });
        engine.Step();
        Show(engine, m.farmerPanel);
        // Drops the lines collected during set-up, so that a later Take shows what the test itself
        // caused.
        Take();
    }
};

} // namespace

TEST_F(FarmerAdsTest, SelectAsksForNoAd) {
    SecondNetworkReady();
    f.panel->SelectFarmer();
    EXPECT_EQ(Take(), adtest::Lines{});
}

TEST_F(FarmerAdsTest, AVideoUnlocksTheFarmerShownWhenTheRewardArrives) {
    ads->InitializeRewardedAds();
    MediationAnswers();
    // The video is asked for on farmer 1, and the panel moves to farmer 2 before the reward comes.
    // The index is read on arrival, not at the press, so farmer 2 is unlocked and farmer 1 is not.
    f.panel->Right();
    f.panel->WatchVideoToUnlock();
    EXPECT_FALSE(PlayerPrefs::HasKey("Farmer1"));
    f.panel->Right();
    EXPECT_EQ(fw::AdScreen::Reward(), "");
    Settle();
    EXPECT_FALSE(PlayerPrefs::HasKey("Farmer1"));
    EXPECT_EQ(PlayerPrefs::GetInt("Farmer2"), 1);
    EXPECT_EQ(f.price->text, "FREE");
}

// The save comes first and needs no panel; only the refresh after it is lost.
TEST_F(FarmerAdsTest, ARewardAfterThePanelIsGoneStillSavesTheFarmer) {
    ads->InitializeRewardedAds();
    MediationAnswers();
    f.panel->Right();
    f.panel->WatchVideoToUnlock();
    // Removed between the request and the reward. The static index still says 1, which is enough
    // for the save; the refresh then meets the missing panel and leaves the logged line.
    fw::Destroy(&f.panel->gameObject());
    engine.Step();
    EXPECT_EQ(fw::AdScreen::Reward(), "");
    Settle();
    EXPECT_EQ(PlayerPrefs::GetInt("Farmer1"), 1);
    EXPECT_TRUE(LogHas("missing reference to FarmerSelection"));
}

TEST_F(FarmerAdsTest, NoVideoReadyUnlocksNothing) {
    // Nothing has prepared a rewarded video here, so the request ends in the popup and no key is
    // written.
    f.panel->Right();
    f.panel->WatchVideoToUnlock();
    Settle();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("Farmer1"));
}

// A new load of the menu scene opens the panel on the farmer selected in the earlier one.
TEST(FarmerScenes, TheChoiceOutlivesTheMenuScene) {
    fw::Engine engine;
    FreshRun();
    Menu m;
    FarmerRig f;
    engine.RegisterScene("MainMenu", 1, [&] {
        // The pointers from the previous load refer to objects of a scene that has been left, so
        // both are emptied before being filled again.
        m = Menu{};
        f = FarmerRig{};
        m.Lay();
        f.Lay(m);
    });
    engine.LoadSceneNow(1);
    engine.Step();
    Show(engine, m.farmerPanel);
    f.panel->Right();
    f.panel->Right();
    f.panel->SelectFarmer();
    FarmerSelection::_index = 0; // as if browsed elsewhere: the saved choice is what counts
    // Follows at once, without waiting for the loading panel: the choice was already saved at the
    // press.
    engine.LoadScene(1);
    engine.Step();
    Show(engine, m.farmerPanel);
    EXPECT_EQ(FarmerSelection::_index, 2);
    // The new model never wore farmer 1's hat, so the slot without a texture for farmer 2 shows
    // its original one.
    EXPECT_EQ(f.Skin(), (Skin{"body2", "hat-old", "shirt2"})) << "a fresh model";
}
