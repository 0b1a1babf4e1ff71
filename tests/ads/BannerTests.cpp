// Banners 1 and 2, the MREC, and the two ad-bound scene components, on the simulated mediation
// network. The banner events belong to the format: with both banners set up, every banner event
// runs both handler sets.
#include "AdFormatsTestUtil.h"
#include "ads/AdEnable.h"
#include "ads/ShowMediumRectangle.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace fw;
using namespace adtest;

namespace {

// The views are looked up by ad unit id on each call, in whichever simulated network `max` holds
// at that moment. A test can therefore replace `max` and still use these helpers, and a view that
// was never created comes back as nullptr.
struct BannerTest : FormatsTest {
    BannerTest() { Online(true); }

    AdView *View(const std::string &id) { return AdScreen::FindView(max.get(), id); }
    AdView *Banner1() { return View(ads->LovinBanner); }
    AdView *Banner2() { return View(ads->LovinBanner2); }
    AdView *MRec() { return View(ads->LovinMRec); }

    // The MREC set up and loaded, not shown.
    void MRecLoaded() {
        // The ASSERT macros return from this helper only, so a calling test carries on after a
        // failure here. isMRecShowing is true while the view is still hidden: the flag follows the
        // load, not the visibility.
        remote->AdMrec = true;
        ads->InitializeMediumBanner();
        MediationAnswers();
        ASSERT_EQ(Take(), (Lines{"Initial MRec AppLovin", "MRec ad loaded"}));
        ASSERT_TRUE(ads->isMRecShowing);
        ASSERT_FALSE(MRec()->visible);
    }
};

// One successful show writes both lines, because showing the MREC also applies its position again.
const Lines kMRecShows = {"Show MRec AppLovin", "Show MRec on New Position"};

} // namespace

// Both rows ask for BottomRight. The adaptive banner ignores that and sits at TopCenter with a
// black background and no set width; the fixed one takes the position and a width of 300, with no
// background set.
TEST_F(BannerTest, BannerOneIsAdaptiveAtTheTopCentreOrFixedAtItsPosition) {
    struct Case {
        const char *name;
        bool adaptive;
        AdViewPosition position;
        const char *extra;
        std::optional<float> width;
        std::optional<Color> background;
    } cases[] = {
        {"adaptive", true, AdViewPosition::TopCenter, "true", std::nullopt, Colors::Black},
        {"fixed", false, AdViewPosition::BottomRight, "false", 300.0f, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new network with the same settings, so no view survives from the row
        // before. The fixture's pointer and the installed service must change together, or the
        // lookups would search a different network from the one the component uses.
        max = std::make_shared<SimulatedMediationSdk>(max->Config());
        Services::SetMediation(max);
        remote->AdBanner = true;
        remote->AdBannerAdaptive = c.adaptive;
        ads->_BannerPosition = BannerPosition::BottomRight;
        ads->InitializeSmallBanner();
        EXPECT_EQ(Take(), Lines{"Initialized Banner"});
        ASSERT_NE(Banner1(), nullptr);
        EXPECT_EQ(Banner1()->position, c.position);
        EXPECT_EQ(Banner1()->extraParameters.at("adaptive_banner"), c.extra);
        EXPECT_EQ(Banner1()->width, c.width);
        EXPECT_EQ(Banner1()->background, c.background);
        EXPECT_FALSE(Banner1()->visible) << "creating does not show";
    }
}

// The conditions are read when the load completes, not when the banner is set up. Each row
// therefore makes its change between InitializeSmallBanner() and the network's answer.
TEST_F(BannerTest, ABannerShowsAsItLoadsOnlyWithIsShowBannerAndItsGate) {
    const Lines loadedOnly = {"Banner ad loaded"};
    struct Case {
        const char *name;
        std::function<void()> set;
        Lines lines;
    } cases[] = {
        {"all on", [] {}, {"Banner ad loaded", "Show Banner"}},
        {"isShowBanner off", [this] { ads->isShowBanner = false; }, loadedOnly},
        {"RemoveAds 1", [] { PlayerPrefs::SetInt("RemoveAds", 1); }, loadedOnly},
        {"remote ad switch off", [] { RemoteConfig::IsAddEnable(false); }, loadedOnly},
        {"AdBanner off since the set-up", [this] { remote->AdBanner = false; }, loadedOnly},
        // Offline the load itself fails.
        {"offline", [] { Online(false); }, {"Banner ad failed to load with error code: NoNetwork"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        max = std::make_shared<SimulatedMediationSdk>(max->Config());
        Services::SetMediation(max);
        // Drops stored values such as RemoveAds, so that one row's refusal does not also decide
        // the next.
        PlayerPrefs::DeleteAll();
        remote->AdBanner = true;
        ads->isShowBanner = true;
        ads->InitializeSmallBanner();
        Take();
        c.set();
        MediationAnswers();
        EXPECT_EQ(Take(), c.lines);
        // The number of expected lines doubles as the expected visibility. Two lines mean the load
        // was followed by a show; the refusals and the failed load have one line each.
        EXPECT_EQ(Banner1()->OnScreen(), c.lines.size() == 2);
        Online(true);
    }
}

TEST_F(BannerTest, WithBothBannersSetUpEveryBannerEventRunsBothHandlerSets) {
    remote->AdBanner = remote->AdBanner2 = true;
    ads->isShowBanner = true;
    ads->InitializeSmallBanner();
    EXPECT_EQ(Take(), Lines{"Initialized Banner"});
    // Half a latency separates the two requests, so the loads finish at different times. With a
    // latency of L, banner 1 arrives at about L and banner 2 at about 1.5 L, which leaves a gap to
    // inspect between them.
    engine.Simulate(static_cast<float>(kMediationLatency) / 2);
    ads->InitializeSmallBanner2();
    EXPECT_EQ(Take(), Lines{"Initialized Banner2"});
    ASSERT_NE(Banner2(), nullptr);
    EXPECT_EQ(Banner2()->position, AdViewPosition::TopCenter);
    EXPECT_EQ(Banner2()->extraParameters.at("adaptive_banner"), "true") << "always adaptive";
    EXPECT_EQ(Banner2()->background, Colors::Black);

    // Banner 1 loads first; the show of banner 2 is asked for before banner 2 has loaded.
    engine.Simulate(static_cast<float>(kMediationLatency) / 2 + kFrame);
    EXPECT_EQ(Take(),
              (Lines{"Banner ad loaded", "Show Banner", "Banner ad loaded", "Show Banner2"}));
    EXPECT_TRUE(ads->isBannerShowing);
    EXPECT_TRUE(ads->isBanner2Showing) << "set by banner 1's load";
    EXPECT_TRUE(Banner1()->OnScreen());
    // Visible and loaded are separate states: banner 2 has been told to show but has no ad yet, so
    // it is not on screen until its own load arrives below.
    EXPECT_TRUE(Banner2()->visible);
    EXPECT_FALSE(Banner2()->loaded);

    engine.Simulate(static_cast<float>(kMediationLatency) / 2 + kFrame);
    EXPECT_EQ(Take(),
              (Lines{"Banner ad loaded", "Show Banner", "Banner ad loaded", "Show Banner2"}));
    EXPECT_TRUE(Banner2()->OnScreen());
    Settle();
    // The load and click events are handled twice, but revenue is subscribed once for the format.
    // Two banners thus give two reports; a second subscription would give four.
    EXPECT_EQ(analytics->events, 2) << "each banner's impression reported once, through banner 1";

    // A click on either banner runs both click handlers.
    Ads_Manager::OppenApp_Not_Shown = false;
    EXPECT_EQ(AdScreen::ClickView(AdFormat::Banner), "");
    Settle();
    EXPECT_EQ(Take(), (Lines{"Banner ad clicked", "Banner ad clicked"}));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);

    // A failed load of banner 2 clears both flags and is logged twice.
    max->Config().fill[static_cast<std::size_t>(AdFormat::Banner)] = 0;
    // The changed fill applies to the network already in use. Loading banner 2 again does not add
    // handlers: the failure is logged twice, once for each existing set, and not more often.
    ads->LoadSmallBanner2();
    MediationAnswers();
    EXPECT_EQ(Take(),
              (Lines{"Initialized Banner2", "Banner ad failed to load with error code: NoFill",
                     "Banner ad failed to load with error code: NoFill"}));
    EXPECT_FALSE(ads->isBannerShowing);
    EXPECT_FALSE(ads->isBanner2Showing);
    // Lets 70 simulated seconds pass, so that a delayed retry within that time would show up in
    // the log.
    engine.Simulate(70);
    EXPECT_EQ(Take(), Lines{}) << "no load is retried";
}

// With AdBanner off, InitializeSmallBanner() creates no view and logs nothing, but it still
// subscribes its handlers. Banner 2's load therefore logs twice and sets isBannerShowing, while
// the AdBanner check keeps "Show Banner" from following.
TEST_F(BannerTest, BannerTwoAloneStillSetsBannerOnesFlagAndReportsThroughItsSubscription) {
    remote->AdBanner = false;
    remote->AdBanner2 = true;
    ads->isShowBanner = true;
    ads->InitializeSmallBanner();
    ads->InitializeSmallBanner2();
    EXPECT_EQ(Take(), Lines{"Initialized Banner2"});
    EXPECT_EQ(Banner1(), nullptr) << "banner 1 is never created";
    MediationAnswers();
    EXPECT_EQ(Take(), (Lines{"Banner ad loaded", "Banner ad loaded", "Show Banner2"}));
    EXPECT_TRUE(ads->isBannerShowing);
    Settle();
    // One banner, one impression, one record in each service. The revenue handler comes from
    // banner 1's set-up, so that call is needed even when only banner 2 is in use.
    EXPECT_EQ(analytics->events, 1);
    EXPECT_EQ(attribution->records, 1);
}

TEST_F(BannerTest, BannerMovesAndHides) {
    remote->AdBanner = remote->AdBanner2 = true;
    ads->InitializeSmallBanner();
    ads->InitializeSmallBanner2();
    MediationAnswers();
    Take();

    // Banner 1 moves only while it is not adaptive.
    remote->AdBannerAdaptive = true;
    // The adaptive switch is read at the time of the call, not remembered from set-up. That is why
    // the same request is ignored here and obeyed once the switch is off.
    ads->ResetBannerPos(BannerPosition::BottomCenter);
    EXPECT_EQ(Take(), Lines{});
    remote->AdBannerAdaptive = false;
    ads->ResetBannerPos(BannerPosition::BottomCenter);
    EXPECT_EQ(Take(), Lines{"Show Banner on New Position"});
    EXPECT_EQ(Banner1()->position, AdViewPosition::BottomCenter);
    EXPECT_TRUE(Banner1()->OnScreen());
    ads->HideBannerLovin();
    EXPECT_EQ(Take(), Lines{"Hide Banner"});
    EXPECT_FALSE(Banner1()->visible);

    // Banner 2: reachability, RemoveAds, its loaded flag and its switch, in that order.
    struct Case {
        const char *name;
        std::function<void()> set;
    } refusals[] = {
        {"offline", [] { Online(false); }},
        {"RemoveAds 1", [] { PlayerPrefs::SetInt("RemoveAds", 1); }},
        {"not loaded", [this] { ads->isBanner2Showing = false; }},
        {"AdBanner2 off", [this] { remote->AdBanner2 = false; }},
    };
    // Each row breaks one condition, checks that banner 2 stays at its starting position without a
    // log line, and then restores everything. Without the restore, a later row could pass because
    // of an earlier refusal.
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.name);
        c.set();
        ads->ResetBanner2Pos(BannerPosition::BottomLeft);
        EXPECT_EQ(Take(), Lines{});
        EXPECT_EQ(Banner2()->position, AdViewPosition::TopCenter);
        Online(true);
        PlayerPrefs::DeleteKey("RemoveAds");
        ads->isBanner2Showing = remote->AdBanner2 = true;
    }
    RemoteConfig::IsAddEnable(false); // not part of this gate
    // Succeeds with the remote ad switch off, so this move does not depend on AdGate::AdsOn(),
    // which would be false here.
    ads->ResetBanner2Pos(BannerPosition::BottomLeft);
    EXPECT_EQ(Take(), Lines{"Show Banner2 on New Position"});
    EXPECT_EQ(Banner2()->position, AdViewPosition::BottomLeft);
    EXPECT_TRUE(Banner2()->OnScreen());
    ads->HideBanner2Lovin();
    EXPECT_EQ(Take(), Lines{"Hide Banner2"});
    EXPECT_FALSE(Banner2()->visible);
}

// The position has to be set before the set-up, because the view is created with it. Later shows
// apply the component's position again.
TEST_F(BannerTest, TheMRecLoadsHiddenAndShowsAtItsPositionEachTime) {
    ads->_MRecPosition = AdViewPosition::CenterRight;
    MRecLoaded();
    EXPECT_EQ(MRec()->position, AdViewPosition::CenterRight);

    ads->ShowMRecAdsLovin();
    EXPECT_EQ(Take(), kMRecShows);
    EXPECT_TRUE(MRec()->OnScreen());
    Settle();
    EXPECT_EQ(analytics->events, 1);

    // Moved elsewhere in the meantime: the next show puts it back.
    max->UpdateMRecPosition(ads->LovinMRec, AdViewPosition::TopLeft);
    // The line above moves the view directly in the network, so the component does not know of it.
    // Showing again brings it from TopLeft back to CenterRight.
    ads->ShowMRecAdsLovin();
    EXPECT_EQ(Take(), kMRecShows);
    EXPECT_EQ(MRec()->position, AdViewPosition::CenterRight);

    ads->HideMRecAdsLovin();
    EXPECT_EQ(Take(), Lines{"Hide MRec AppLovin"});
    EXPECT_FALSE(MRec()->visible);

    // The MREC is loaded but hidden, so the click is refused with a message. A view must be on
    // screen to be clicked.
    EXPECT_EQ(AdScreen::ClickView(AdFormat::MRec), "no mrec is on screen to click");
}

// One condition is broken per row, and the silent log and the hidden view are checked together. In
// the last row the ad is in fact loaded and only the flag is cleared, which shows that the gate
// goes by the flag.
TEST_F(BannerTest, TheMRecGateStopsSilentlyAtItsFirstFailingCheck) {
    MRecLoaded();
    struct Case {
        const char *name;
        std::function<void()> set;
    } cases[] = {
        {"offline", [] { Online(false); }},
        {"RemoveAds 1", [] { PlayerPrefs::SetInt("RemoveAds", 1); }},
        {"remote ad switch off", [] { RemoteConfig::IsAddEnable(false); }},
        {"AdMrec off", [this] { remote->AdMrec = false; }},
        {"not loaded", [this] { ads->isMRecShowing = false; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        ads->ShowMRecAdsLovin();
        EXPECT_EQ(Take(), Lines{});
        EXPECT_FALSE(MRec()->visible);
        Online(true);
        PlayerPrefs::DeleteAll();
        // Both flags must be back on before the next row, and also for the show that follows the
        // loop.
        remote->AdMrec = ads->isMRecShowing = true;
    }
    // The MREC's click and failed load.
    ads->ShowMRecAdsLovin();
    Take();
    Ads_Manager::OppenApp_Not_Shown = false;
    EXPECT_EQ(AdScreen::ClickView(AdFormat::MRec), "");
    Settle();
    EXPECT_EQ(Take(), Lines{"MRec ad clicked"});
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    // From here MREC loads find no ad. The failed load clears isMRecShowing although an earlier
    // load had succeeded, so the gate then refuses further shows.
    max->Config().fill[static_cast<std::size_t>(AdFormat::MRec)] = 0;
    ads->LoadMediumBanner();
    MediationAnswers();
    EXPECT_EQ(Take(),
              (Lines{"Initial MRec AppLovin", "MRec ad failed to load with error code: NoFill"}));
    EXPECT_FALSE(ads->isMRecShowing);
}

// Opening the panel asks for a show once and closing it asks for a hide. A refused request is not
// remembered, so a load that arrives while the panel is open leaves the MREC hidden until the next
// opening.
TEST_F(BannerTest, APanelWithShowMediumRectangleShowsTheMRecWhileItIsActive) {
    GameObject *panel = nullptr;
    ShowMediumRectangle *mrec = nullptr;
    engine.Build([&] {
        panel = GameObject::Create("ExitPanel");
        mrec = panel->AddComponent<ShowMediumRectangle>();
        panel->SetActive(false);
    });
    EXPECT_EQ(mrec->_MRecPosition, AdViewPosition::BottomLeft);
    remote->AdMrec = true;
    ads->InitializeMediumBanner();
    Take();

    // Opened before the MREC has loaded: nothing, and the load does not show it later.
    panel->SetActive(true);
    EXPECT_EQ(Take(), Lines{});
    MediationAnswers();
    EXPECT_EQ(Take(), Lines{"MRec ad loaded"});
    EXPECT_FALSE(MRec()->visible);
    panel->SetActive(false);
    // The hide is logged even though nothing was shown, because closing does not check whether the
    // opening succeeded.
    EXPECT_EQ(Take(), Lines{"Hide MRec AppLovin"});

    // The next opening shows it; closing hides it.
    panel->SetActive(true);
    EXPECT_EQ(Take(), kMRecShows);
    EXPECT_TRUE(MRec()->OnScreen());
    panel->SetActive(false);
    EXPECT_EQ(Take(), Lines{"Hide MRec AppLovin"});
    EXPECT_FALSE(MRec()->visible);

    // Ads removed: opening asks for nothing, closing still asks for the hide.
    PlayerPrefs::SetInt("RemoveAds", 1);
    panel->SetActive(true);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_FALSE(MRec()->visible);
    panel->SetActive(false);
    EXPECT_EQ(Take(), Lines{"Hide MRec AppLovin"});

    // No ad component: nothing either way.
    PlayerPrefs::DeleteKey("RemoveAds");
    // The panel's component reaches the ads through the static Instance. Clearing it is enough to
    // silence both opening and closing, even though the ad object itself has not been destroyed.
    Ads_Manager::Instance = nullptr;
    panel->SetActive(true);
    panel->SetActive(false);
    EXPECT_EQ(Take(), Lines{});
}

// Hiding has no gate and no check for a view: with no MREC set up it still logs its line and does
// not create one.
TEST_F(BannerTest, TheMRecHideNeedsNoMRec) {
    ads->HideMRecAdsLovin();
    EXPECT_EQ(Take(), Lines{"Hide MRec AppLovin"});
    EXPECT_EQ(MRec(), nullptr);
}

// Both conditions are needed for hiding: the switch is off and RemoveAds is exactly 1. A value of
// 2 or a missing key leaves the object active.
TEST_F(BannerTest, AdEnableHidesItsObjectOnlyWhenTheSwitchIsOffAndAdsAreRemoved) {
    struct Case {
        const char *name;
        bool adSwitch;
        int removeAds; // -1: missing
        bool active;
    } cases[] = {
        {"switch on, ads removed", true, 1, true},
        {"switch off, RemoveAds 0", false, 0, true},
        {"switch off, RemoveAds 2", false, 2, true},
        {"switch off, RemoveAds missing", false, -1, true},
        {"switch off, ads removed", false, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfig::IsAddEnable(c.adSwitch);
        if (c.removeAds < 0)
            PlayerPrefs::DeleteKey("RemoveAds");
        else
            PlayerPrefs::SetInt("RemoveAds", c.removeAds);
        Ref<GameObject> object = GameObject::Create("RemoveAdsButton");
        object->AddComponent<AdEnable>();
        EXPECT_TRUE(object->activeSelf()) << "decided on the first frame, not at creation";
        engine.Step();
        EXPECT_EQ(object->activeSelf(), c.active);

        // Decided once.
        RemoteConfig::IsAddEnable(!c.adSwitch);
        // The inputs change after the decision. In the first row they become switch off and
        // RemoveAds 1, which would hide a new object, yet this one stays active; in the last row
        // the hidden object stays hidden when the switch comes on.
        PlayerPrefs::SetInt("RemoveAds", c.active ? 1 : 0);
        engine.Step();
        EXPECT_EQ(object->activeSelf(), c.active);
        Destroy(object.get());
        // Gives the destroyed object a frame to go before the next row creates another of the same
        // name.
        engine.Step();
    }
}
