// The second network's interstitial through the simulated network, whose callbacks arrive on
// its own thread (built and run under ThreadSanitizer in CI).
#include "AdFormatsTestUtil.h"
#include "platform/engine/Time.h"

using namespace fw;
using namespace adtest;

namespace {

// Index of the interstitial in the per-format arrays of the simulation's configuration.
constexpr std::size_t kInter = static_cast<std::size_t>(AdFormat::Interstitial);

// Both helpers check and drain the log, so a test's next Take() starts after the load. Loaded()
// needs SecondNetworkReady() first, since a request on an uninitialised network is refused without
// a line.
struct AdmobInterstitialTest : FormatsTest {
    void Loaded() {
        ads->LoadAdmobInterstitial();
        SecondAnswers();
        EXPECT_EQ(Take(), (Lines{"QV >> Admob: inter ad :LoadRequest",
                                 "QV >> Admob:Interstitial Ad loaded."}));
        EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loaded);
    }
    // Prepares the ad that the second network falls back to. Tests that skip this find no
    // mediation interstitial to show.
    void MediationInterstitialReady() {
        ads->InitializeInterstitialAds();
        MediationAnswers();
        EXPECT_EQ(Take(), (Lines{"Initial Inters AppLovin", "Load Inters AppLovin",
                                 "Interstitial loaded"}));
    }
};

// The paid value is far beyond 32 bits and must be printed digit for digit; going through a 32-bit
// integer or a float would lose the final 17.
const Lines kShownEvents = {
    "QV >> Admob:Interstitial Ad open.", "QV >> Admob:Interstitial Ad recorded an impression.",
    "Interstitial ad received a paid event. (currency: USD, value: 4500000000017"};

} // namespace

// Follows one interstitial from load to close, and then the app-open ad that the close asks for.
// Each step drains the log, so the expected lists also fix the order of the events.
TEST_F(AdmobInterstitialTest, ACloseOnlineReloadsAndBringsUpTheAppOpenAd) {
    SecondNetworkReady();
    remote->showappOpenOnAdmobClose = true;
    remote->FirstAdmobAppOpen = true;
    Loaded();

    Time::timeScale = 0; // a pause panel asked for it
    ads->ShowAdmobInterstitial();
    EXPECT_EQ(Take(), (Lines{"QV >> Admob:iad:ShowCall", "QV >> Admob:iad:WillDisplay"}));
    EXPECT_TRUE(OnScreen(AdNetwork::Second, AdFormat::Interstitial));
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown) << "the show sets no flag";
    Settle();
    EXPECT_EQ(Take(), kShownEvents);
    // The status drops once the ad has opened, not when it closes, so a reload is permitted by the
    // time of the close.
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NotLoaded);
    EXPECT_EQ(analytics->events, 0) << "this network's revenue is not reported";

    // Holds a second reference, so the spent ad can still be queried after the component has
    // released its own.
    auto shown = ads->interstitialAd;
    AdScreen::Close();
    Settle();
    // The reload comes first and the old ad is destroyed as part of it. The app-open attempt finds
    // nothing loaded and starts a load, and the close itself is logged last.
    EXPECT_EQ(
        Take(),
        (Lines{"QV >> Admob: inter ad :LoadRequest", "QV >> Admob:Interstitial Ad Destroyed.",
               "QV >> is ad available True", "QV >> Admob: AppOpen Ad:ShowCall",
               "QV >> Admob: AppOpen Ad: No Ad Loaded", "QV >> Admob: AppOpen Ad : LoadRequest",
               "QV >> Admob: Interstitial Ad closed."}));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_EQ(Time::timeScale, 0.0f) << "this network leaves the time scale alone";
    // The reload requested by the close is still in flight, which is also why interstitialAd is
    // empty below.
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loading);
    EXPECT_FALSE(ads->interstitialAd);
    EXPECT_FALSE(shown->CanShowAd());

    // Nothing had loaded at start, so the app-open ad asked for here (before the interstitial's
    // own reload) is the first-open one.
    SecondAnswers();
    EXPECT_EQ(Take(),
              (Lines{"QV >> Admob: AppOpen Ad : loaded. Please background the app and "
                     "return.",
                     "FirstOpen AppOpen Ad", "QV >> is ad available True",
                     "QV >> Admob: AppOpen Ad:ShowCall", "QV >> Admob: AppOpen Ad:WillDisplay",
                     "QV >> Admob:Interstitial Ad loaded.", "QV >> Admob: AppOpen Ad : opened : ",
                     "QV >> Admob: App open ad recorded an impression : ",
                     "App open ad received a paid event. (currency: USD, value: 1200"}));
    EXPECT_TRUE(OnScreen(AdNetwork::Second, AdFormat::AppOpen));
    // One load from Loaded() and one from the close.
    EXPECT_EQ(admob->LoadRequests(AdFormat::Interstitial), 2);
}

// With no fill, a show request goes to the mediation interstitial, whether or not the SDK supplied
// an error with the missing ad.
TEST_F(AdmobInterstitialTest, NothingToShowFallsBackToTheMediationInterstitial) {
    struct Case {
        const char *name;
        bool withError;
        const char *failure;
    } cases[] = {
        {"load error", true, "QV >> Admob:Interstitial Ad failed to load with error: No fill."},
        {"neither ad nor error", false, "QV >> Admob:Interstitial Ad failed to load."},
    };
    SecondNetworkReady();
    // Affects only this network's interstitial; the mediation network has its own configuration
    // and still fills.
    admob->Config().fill[kInter] = 0;
    MediationInterstitialReady();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The error is cleared and never restored, so the case with an error has to stay first in
        // the table.
        if (!c.withError)
            admob->Config().loadError.reset();
        ads->LoadAdmobInterstitial();
        SecondAnswers();
        EXPECT_EQ(Take(), (Lines{"QV >> Admob: inter ad :LoadRequest", c.failure}));
        EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NoInventory);

        // Taken after the failed load, so the comparison below isolates what the show request
        // does.
        const int loads = admob->LoadRequests(AdFormat::Interstitial);
        ads->ShowAdmobInterstitial();
        EXPECT_EQ(Take(), (Lines{"QV >> Admob:iad:ShowCall", "Inters AppLovin Show Call",
                                 "Inters AppLovin Will Display",
                                 "QV >> Admob:Interstitial Ad No Inventory."}));
        EXPECT_TRUE(OnScreen(AdNetwork::Mediation, AdFormat::Interstitial));
        EXPECT_EQ(admob->LoadRequests(AdFormat::Interstitial), loads) << "no retry here";
        AdScreen::Close();
        Settle();
        // The mediation ad was used up by this show, so the next case needs its replacement loaded
        // before it can fall back again.
        MediationAnswers(); // the mediation interstitial is ready again
        Take();
    }
}

// Each condition alone must block the show before the fallback is considered. A mediation
// interstitial is kept ready throughout, so a wrong fallback would put an ad on the screen. The ad
// switch differs from the others in that it lets the load through.
TEST_F(AdmobInterstitialTest, RefusalsShowNothingAndNeverFallBack) {
    struct Case {
        const char *name;
        void (*set)(Ads_Manager &);
        bool loads; // the request at adapter-ready still loads
    } cases[] = {
        {"adsStatus NoAds", [](Ads_Manager &) { Ads_Manager::adsStatus = AdType::NoAds; }, false},
        {"not initialised", [](Ads_Manager &a) { a.isAdmobInitialized = false; }, false},
        {"RemoveAds = 1", [](Ads_Manager &) { PlayerPrefs::SetInt("RemoveAds", 1); }, false},
        {"ad switch off", [](Ads_Manager &) { RemoteConfig::IsAddEnable(false); }, true},
    };
    MediationInterstitialReady();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every condition is returned to its permissive value first, and c.set then breaks exactly
        // one. It has to run last, as these lines write the same fields.
        Ads_Manager::adsStatus = AdType::Ads;
        Ads_Manager::iAdStatus = AdLoadingStatus::NotLoaded;
        ads->interstitialAd.reset();
        PlayerPrefs::DeleteKey("RemoveAds");
        RemoteConfig::IsAddEnable(true);
        SecondNetworkReady();
        c.set(*ads);

        const int loads = admob->LoadRequests(AdFormat::Interstitial);
        ads->LoadAdmobInterstitial();
        SecondAnswers();
        // Load counts accumulate over the cases, so only the difference is meaningful.
        EXPECT_EQ(admob->LoadRequests(AdFormat::Interstitial) - loads, c.loads ? 1 : 0);
        // A load that goes through logs its request and its result; a refused one logs nothing.
        EXPECT_EQ(Take().size(), c.loads ? 2u : 0u);

        ads->ShowAdmobInterstitial();
        EXPECT_EQ(Take(), Lines{});
        EXPECT_EQ(AdScreen::Top(), nullptr) << "the ready mediation interstitial stays unshown";
    }
}

// Showing needs only the ad already held, but the reload on close needs the network. Without the
// reload the old ad is not released, and the app-open ad is not requested despite its switch being
// on.
TEST_F(AdmobInterstitialTest, OfflineAHeldInterstitialStillShowsButItsCloseCannotReload) {
    SecondNetworkReady();
    remote->showappOpenOnAdmobClose = true;
    Loaded();
    // Goes offline only after the load, so there is an ad to show.
    Online(false);
    ads->ShowAdmobInterstitial();
    EXPECT_EQ(Take(), (Lines{"QV >> Admob:iad:ShowCall:Offline", "QV >> Admob:iad:WillDisplay"}));
    EXPECT_TRUE(OnScreen(AdNetwork::Second, AdFormat::Interstitial));
    Settle();
    Take();
    AdScreen::Close();
    Settle();
    EXPECT_EQ(Take(), Lines{"QV >> Admob: Interstitial Ad closed."})
        << "no reload, so no destroy step and no app-open";
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    ASSERT_TRUE(ads->interstitialAd) << "the spent interstitial stays held";

    // Back online: every request now takes the mediation fallback.
    Online(true);
    ads->ShowAdmobInterstitial();
    // The held ad can no longer be shown, so the request falls back. No mediation interstitial was
    // prepared in this test, so the fallback only starts a load of its own.
    EXPECT_EQ(Take(), (Lines{"QV >> Admob:iad:ShowCall", "Inters AppLovin Show Call",
                             "Inters AppLovin Not Loaded", "Load Inters AppLovin",
                             "QV >> Admob:Interstitial Ad No Inventory."}));
    EXPECT_EQ(admob->LoadRequests(AdFormat::Interstitial), 1);
}

// Covers both reasons to ignore a request: a load still in flight, and an ad that is loaded but
// not yet shown. The final count of 1 covers all three calls.
TEST_F(AdmobInterstitialTest, ASecondRequestWhileOneIsInFlightDoesNothing) {
    SecondNetworkReady();
    ads->LoadAdmobInterstitial();
    ads->LoadAdmobInterstitial();
    EXPECT_EQ(Take(), Lines{"QV >> Admob: inter ad :LoadRequest"});
    SecondAnswers();
    ads->LoadAdmobInterstitial(); // a showable one is never replaced
    EXPECT_EQ(Take(), Lines{"QV >> Admob:Interstitial Ad loaded."});
    EXPECT_EQ(admob->LoadRequests(AdFormat::Interstitial), 1);
}

// A click takes the player out of the app, and coming back should not bring an app-open ad on top.
// The flag covers a single return, as that return clears it.
TEST_F(AdmobInterstitialTest, AClickSetsTheSuppressFlagSoTheNextReturnOnlyClearsIt) {
    SecondNetworkReady();
    Loaded();
    Ads_Manager::firstOpen = false; // an app-open ad has loaded earlier in the run
    remote->CloseAppOpen = true;
    ads->isAdmobAppOpen = true;
    ads->ShowAdmobInterstitial();
    Settle();
    Take();
    EXPECT_EQ(AdScreen::Click(), "");
    Settle();
    EXPECT_EQ(Take(), Lines{"QV >> Admob:Interstitial Ad recorded a click."});
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);

    // Losing and regaining focus stands for the player leaving and returning.
    engine.SendApplicationFocus(false);
    engine.SendApplicationFocus(true);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
    // The time is still at its initial minimum, so this return did not count as an app-open
    // showing.
    EXPECT_EQ(Ads_Manager::TimeForAppOpenAds, Ads_Manager::DateTime::min()) << "stamp untouched";
}

// A failed show keeps the ad and the Loaded status, unlike a successful one, which drops to
// NotLoaded on opening. No reload is requested and the suppress flag stays off.
TEST_F(AdmobInterstitialTest, AFailedShowChangesNothing) {
    SecondNetworkReady();
    Loaded();
    // Set after the load, so only the showing fails.
    admob->Config().ending = ShowEnding::Fails;
    ads->ShowAdmobInterstitial();
    Settle();
    EXPECT_EQ(Take(), (Lines{"QV >> Admob:iad:ShowCall", "QV >> Admob:iad:WillDisplay",
                             "QV >> Admob:Interstitial Ad failed to show with error: Simulated "
                             "display failure."}));
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loaded);
    EXPECT_TRUE(ads->interstitialAd);
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_EQ(admob->LoadRequests(AdFormat::Interstitial), 1);
}

// The fixture keeps the SDK alive, so the answer still arrives after its component is gone and
// must be discarded without a log line. The ads pointer must not be used after Destroy.
TEST_F(AdmobInterstitialTest, ACallbackForADestroyedComponentIsDropped) {
    SecondNetworkReady();
    ads->LoadAdmobInterstitial();
    Take();
    Destroy(&ads->gameObject());
    SecondAnswers();
    EXPECT_EQ(Take(), Lines{});
}
