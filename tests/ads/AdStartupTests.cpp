// The start of both ad networks through InitializeMaxlovin and what each network's initialised
// callback sets up, on the simulated networks (the second one answers on its own thread: built
// and run under ThreadSanitizer in CI).
#include "AdFormatsTestUtil.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace fw;
using namespace adtest;

namespace {

// The adapter name whose ready state triggers the consent step in these tests.
const std::string kMobileAds = "com.google.android.gms.ads.MobileAds";

AdapterStatus Status(AdapterState state, std::string description) {
    AdapterStatus s;
    s.InitializationState = state;
    s.Description = std::move(description);
    return s;
}

// Starts both networks with different latencies, 0.1 s and 0.3 s, so that their callbacks can be
// checked one after the other. A test calls InitializeMaxlovin, then MediationInitialised, then
// SecondInitialised; each helper advances the engine and returns the lines logged since the last
// Take().
struct StartupTest : FormatsTest {
    static constexpr double kMediationInit = 0.1;
    static constexpr double kSecondInit = 0.3;

    StartupTest() {
        Online(true);
        max->Config().initLatency = kMediationInit;
        // Loads answer well after both start-up callbacks, so each step sees only its own lines.
        max->Config().loadLatency = 5;
        admob->Config().initLatency = kSecondInit;
        admob->Config().adapters = {{kMobileAds, Status(AdapterState::Ready, "Ready")}};
        ads->MaxSdkKey = "max-sdk-key";
    }
    // Everything the set-up looks at, switched on.
    void AllOn() {
        ads->isDoubleBannerBanner = true;
        ads->isAdmobAppOpen = true;
        remote->AdBanner = remote->AdBanner2 = remote->AdMrec = true;
        remote->FirstAdmobAppOpen = remote->SecondAdmobAppOpen = true;
    }
    // Until the mediation SDK's initialised event has been handled (the second network's comes
    // later).
    Lines MediationInitialised() {
        // One frame beyond the latency, so rounding in the frame steps does not leave the event
        // just short of delivery.
        engine.Simulate(static_cast<float>(kMediationInit) + kFrame);
        return Take();
    }
    // Until the second network's callback has been handed over and handled.
    Lines SecondInitialised() {
        // Counts on MediationInitialised having already spent the first 0.1 s, so only the
        // remaining 0.2 s is simulated. The two extra frames leave room for the hand-over from the
        // SDK's thread to the main thread.
        engine.Simulate(static_cast<float>(kSecondInit - kMediationInit) + 2 * kFrame);
        return Take();
    }
};

// The full mediation set-up in the order it is logged, with every switch on. The "Load" lines are
// requests only: answers take 5 s in this fixture, so no "loaded" line can mix in.
const Lines kMediationSetUp = {"InitSuccess",
                               "Initialized Banner",
                               "Initialized Banner2",
                               "Initial AppOpen AppLovin",
                               "Load AppOpen AppLovin",
                               "Initial MRec AppLovin",
                               "Initial Inters AppLovin",
                               "Load Inters AppLovin",
                               "Initial Reward AppLovin",
                               "Load Reward AppLovin"};

} // namespace

TEST_F(StartupTest, OneCallStartsBothNetworksAndTheirCallbacksSetUpEveryFormat) {
    AllOn();
    // The not-ready adapter is listed first to show that it does not stop the loop from reaching
    // the mobile-ads one.
    admob->Config().adapters = {
        {"com.google.ads.mediation.sim.SimAdapter", Status(AdapterState::NotReady, "Timeout")},
        {kMobileAds, Status(AdapterState::Ready, "Ready")}};
    // Checked before the call, so the later EXPECT_TRUE proves that InitializeMaxlovin itself gave
    // the consent.
    EXPECT_FALSE(max->HasUserConsent());

    ads->InitializeMaxlovin();
    EXPECT_EQ(Take(), Lines{"Initial Max AppLovin"}) << "the call itself creates no ad";
    EXPECT_TRUE(max->HasUserConsent()) << "the player is not asked";
    EXPECT_EQ(max->SdkKey(), "max-sdk-key");
    EXPECT_TRUE(AdScreen::Views().empty());

    EXPECT_EQ(MediationInitialised(), kMediationSetUp);
    EXPECT_TRUE(max->IsInitialized());
    // No view existed right after the call, so both banners and the MRec must come from the
    // initialised callback.
    EXPECT_NE(AdScreen::FindView(max.get(), ads->LovinBanner), nullptr);
    EXPECT_NE(AdScreen::FindView(max.get(), ads->LovinBanner2), nullptr);
    EXPECT_NE(AdScreen::FindView(max.get(), ads->LovinMRec), nullptr);
    // Only 0.1 s and a frame have passed, so the second network, due at 0.3 s, has not answered
    // yet.
    EXPECT_FALSE(ads->isAdmobInitialized);

    // A not-ready adapter's line carries its description first; a ready one is logged before
    // its consent step.
    EXPECT_EQ(
        SecondInitialised(),
        (Lines{"QV >> Admob:Initialized",
               "QV >> Adapter: Timeout not ready.Name=com.google.ads.mediation.sim.SimAdapter",
               "QV >> Adapter: " + kMobileAds + " is initialized.", "QV >> Admob consent is send",
               "QV >> Admob: AppOpen Ad : LoadRequest", "QV >> Admob: AppOpen Ad : LoadRequest",
               "QV >> Admob: inter ad :LoadRequest"}));
    EXPECT_TRUE(ads->isAdmobInitialized);
    // These counts come from the SDK and confirm the three LoadRequest lines above: two app-open
    // loads and one interstitial.
    EXPECT_EQ(admob->LoadRequests(AdFormat::AppOpen), 2);
    EXPECT_EQ(admob->LoadRequests(AdFormat::Interstitial), 1);
}

// Runs the same start under different conditions and compares the whole log each time. Only the
// value 1 of RemoveAds counts as removed: 2 gives the same lines as a missing key. Being offline
// is stricter than RemoveAds, since it also stops the rewarded video.
TEST_F(StartupTest, TheMediationSetUpFollowsReachabilityRemoveAdsAndTheComponentFlags) {
    struct Case {
        const char *name;
        bool online;
        int removeAds; // -1: missing
        bool doubleBanner, admobAppOpen;
        Lines lines;
    } cases[] = {
        {"all on", true, -1, true, true, kMediationSetUp},
        {"RemoveAds 2 is not removed", true, 2, true, true, kMediationSetUp},
        {"RemoveAds 1: only the rewarded video",
         true,
         1,
         true,
         true,
         {"InitSuccess", "Initial Reward AppLovin", "Load Reward AppLovin"}},
        {"offline: nothing, not even the rewarded video", false, -1, true, true, {"InitSuccess"}},
        {"one banner, no mediation app-open ad",
         true,
         -1,
         false,
         false,
         {"InitSuccess", "Initialized Banner", "Initial MRec AppLovin", "Initial Inters AppLovin",
          "Load Inters AppLovin", "Initial Reward AppLovin", "Load Reward AppLovin"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh SDK per case: the set-up's subscriptions would otherwise pile up.
        max = std::make_shared<SimulatedMediationSdk>(max->Config());
        // The new SDK copies the old one's configuration, so the fixture's latencies still hold,
        // but it has to be registered before InitializeMaxlovin looks for it.
        Services::SetMediation(max);
        AllOn();
        ads->isDoubleBannerBanner = c.doubleBanner;
        ads->isAdmobAppOpen = c.admobAppOpen;
        // The stored value outlives a case, so each case must either write it or delete it.
        if (c.removeAds < 0)
            PlayerPrefs::DeleteKey("RemoveAds");
        else
            PlayerPrefs::SetInt("RemoveAds", c.removeAds);
        ads->InitializeMaxlovin();
        Online(c.online); // tested when the callback arrives, not at the call
        Take();
        EXPECT_EQ(MediationInitialised(), c.lines);
        Online(true);
        // Lets the second network's callback from this case arrive and discards its lines;
        // otherwise they would turn up in the next case's log.
        SecondInitialised();
    }
}

// Calls InitializeAdmob directly, which leaves the mediation network out of the log. The cases
// show that a missing, differently spelled or not-ready adapter leaves isAdmobInitialized false,
// while RemoveAds = 1 still sets it and only holds back the ad requests.
TEST_F(StartupTest, TheConsentStepNeedsTheMobileAdsAdapterAndThenFollowsRemoveAds) {
    struct Case {
        const char *name;
        std::vector<std::pair<std::string, AdapterStatus>> adapters;
        int removeAds;
        bool admobAppOpen;
        Lines lines;
        bool initialized;
    } cases[] = {
        {"no adapter", {}, 0, true, {"QV >> Admob:Initialized"}, false},
        {"the name in another case does not count",
         {{"com.google.android.gms.ads.mobileads", Status(AdapterState::Ready, "Ready")}},
         0,
         true,
         {"QV >> Admob:Initialized",
          "QV >> Adapter: com.google.android.gms.ads.mobileads is initialized."},
         false},
        {"mobile ads not ready",
         {{kMobileAds, Status(AdapterState::NotReady, "Timeout")}},
         0,
         true,
         {"QV >> Admob:Initialized", "QV >> Adapter: Timeout not ready.Name=" + kMobileAds},
         false},
        {"RemoveAds 1: ready, but nothing requested",
         {{kMobileAds, Status(AdapterState::Ready, "Ready")}},
         1,
         true,
         {"QV >> Admob:Initialized", "QV >> Adapter: " + kMobileAds + " is initialized.",
          "QV >> Admob consent is send"},
         true},
        {"isAdmobAppOpen off: the interstitial only",
         {{kMobileAds, Status(AdapterState::Ready, "Ready")}},
         0,
         false,
         {"QV >> Admob:Initialized", "QV >> Adapter: " + kMobileAds + " is initialized.",
          "QV >> Admob consent is send", "QV >> Admob: inter ad :LoadRequest"},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one component, so what an earlier one left behind is undone here: the
        // RemoveAds case ends with the flag true, and a status left at Loading would make the
        // interstitial request do nothing.
        ads->isAdmobInitialized = false;
        Ads_Manager::iAdStatus = AdLoadingStatus::NotLoaded;
        remote->FirstAdmobAppOpen = remote->SecondAdmobAppOpen = true;
        ads->isAdmobAppOpen = c.admobAppOpen;
        admob->Config().adapters = c.adapters;
        PlayerPrefs::SetInt("RemoveAds", c.removeAds);
        Ads_ManagerTestAccess::InitializeAdmob(*ads);
        // Nothing has been simulated since the call, so this waits the full 0.3 s plus the
        // hand-over frames, unlike SecondInitialised.
        engine.Simulate(static_cast<float>(kSecondInit) + 2 * kFrame);
        EXPECT_EQ(Take(), c.lines);
        EXPECT_EQ(ads->isAdmobInitialized, c.initialized);
    }
}

// The consent step runs once per matching adapter, not once per start. "com.sim.MobileAdsMirror"
// matches although it only contains "MobileAds", whereas the all-lower-case name in the test above
// does not.
TEST_F(StartupTest, TwoMobileAdsAdaptersRunTheConsentStepTwice) {
    ads->isAdmobAppOpen = true;
    remote->FirstAdmobAppOpen = remote->SecondAdmobAppOpen = true;
    admob->Config().adapters = {{kMobileAds, Status(AdapterState::Ready, "Ready")},
                                {"com.sim.MobileAdsMirror", Status(AdapterState::Ready, "Ready")}};
    ads->InitializeMaxlovin();
    // Needed even though its lines are ignored: it spends the first 0.1 s that SecondInitialised
    // leaves out, and clears the mediation lines from the log.
    MediationInitialised();
    // The slots have no in-flight guard, so the second step starts two more app-open loads; the
    // interstitial's load in flight refuses the second request.
    EXPECT_EQ(SecondInitialised(),
              (Lines{"QV >> Admob:Initialized", "QV >> Adapter: " + kMobileAds + " is initialized.",
                     "QV >> Admob consent is send", "QV >> Admob: AppOpen Ad : LoadRequest",
                     "QV >> Admob: AppOpen Ad : LoadRequest", "QV >> Admob: inter ad :LoadRequest",
                     "QV >> Adapter: com.sim.MobileAdsMirror is initialized.",
                     "QV >> Admob consent is send", "QV >> Admob: AppOpen Ad : LoadRequest",
                     "QV >> Admob: AppOpen Ad : LoadRequest"}));
    // Both consent steps ran, yet only the first one's interstitial request reached the SDK.
    EXPECT_EQ(admob->LoadRequests(AdFormat::Interstitial), 1);
}

// InitializeMaxlovin subscribes its handler every time without removing the earlier subscription,
// so the set-up work multiplies with repeated calls.
TEST_F(StartupTest, EachCallAddsOneMoreSubscriptionOfTheInitialisedHandler) {
    ads->InitializeMaxlovin();
    ads->InitializeMaxlovin();
    Take();
    // Two initialisations, each raised to two subscriptions.
    const Lines lines = MediationInitialised();
    // Two events times two handlers makes four. Only this line is counted, because the rest of the
    // set-up is repeated in between.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "InitSuccess"), 4);
    EXPECT_EQ(max->OnSdkInitializedEvent.Count(), 2u);
}

// The switch blocks showing, not loading: both logs match those of a start with it on.
// AdmobInterstitialTest covers the refused show.
TEST_F(StartupTest, TheRemoteAdSwitchDoesNotStopTheSetUp) {
    AllOn();
    RemoteConfig::IsAddEnable(false);
    ads->InitializeMaxlovin();
    Take();
    EXPECT_EQ(MediationInitialised(), kMediationSetUp);
    EXPECT_EQ(
        SecondInitialised(),
        (Lines{"QV >> Admob:Initialized", "QV >> Adapter: " + kMobileAds + " is initialized.",
               "QV >> Admob consent is send", "QV >> Admob: AppOpen Ad : LoadRequest",
               "QV >> Admob: AppOpen Ad : LoadRequest", "QV >> Admob: inter ad :LoadRequest"}));
}
