/*
 * Exercises a simulated mediation SDK in engine time, from initialisation and loading to
 * full-screen shows, banners and event handlers, then the settings that configure both simulated
 * networks. Record subscribes to a format's events and appends one line per event to a shared
 * list, which Take returns and empties. A typical test loads an ad, simulates the half-second
 * latency, shows it, steps a frame and compares the lines, since events arrive with a frame and
 * not inside the call. The settings tests merge small overrides over the shipped JSON file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/ads/AdScreen.h"
#include "platform/ads/ShippedAdServices.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "platform/ads/SimulatedSecondNetworkSdk.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Time.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"

using namespace fw;

namespace {

// Short delays keep the sums in the tests simple: a load is due after 0.5 s. The revenues are
// indexed by format, so an interstitial pays 0.01 and a rewarded ad 0.02, as the recorded lines
// show.
MediationSimConfig Quick() {
    MediationSimConfig c;
    c.initLatency = 0.1;
    c.loadLatency = 0.5;
    c.revenue = {0.001, 0.002, 0.01, 0.02, 0.005};
    return c;
}

struct MediationTest : ::testing::Test {
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    // Declared before the SDK, so it is destroyed after it and is still there when the SDK drops
    // its pending work.
    Engine engine;
    SimulatedMediationSdk sdk{Quick()};
    std::vector<std::string> seen;
    // Calling this twice on one format gives two sets of handlers, told apart by their tag. The
    // tag is copied because the handlers outlive the call, and they write to this fixture, so they
    // must not be called after it is gone.
    void Record(MediationEvents &ev, const std::string &tag) {
        ev.OnAdLoadedEvent += [this, tag](const std::string &id, const AdInfo &i) {
            seen.push_back(tag + " loaded " + id + " " + i.AdFormat);
        };
        ev.OnAdLoadFailedEvent += [this, tag](const std::string &id, const ErrorInfo &e) {
            seen.push_back(tag + " failed " + id + " " + e.CodeName());
        };
        ev.OnAdDisplayedEvent += [this, tag](const std::string &id, const AdInfo &) {
            seen.push_back(tag + " displayed " + id);
        };
        ev.OnAdDisplayFailedEvent +=
            [this, tag](const std::string &id, const ErrorInfo &e, const AdInfo &) {
                seen.push_back(tag + " display-failed " + id + " " + e.CodeName());
            };
        ev.OnAdClickedEvent += [this, tag](const std::string &id, const AdInfo &) {
            seen.push_back(tag + " clicked " + id);
        };
        ev.OnAdHiddenEvent += [this, tag](const std::string &id, const AdInfo &) {
            seen.push_back(tag + " hidden " + id);
        };
        ev.OnAdReceivedRewardEvent +=
            [this, tag](const std::string &id, const Reward &, const AdInfo &) {
                seen.push_back(tag + " reward " + id);
            };
        // to_string prints six decimals, so 0.01 is recorded as 0.010000.
        ev.OnAdRevenuePaidEvent += [this, tag](const std::string &id, const AdInfo &i) {
            seen.push_back(tag + " revenue " + id + " " + std::to_string(i.Revenue));
        };
    }
    // Leaves the list empty, so the next comparison covers just the events since this call.
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(MediationTest, InitialisedEventReachesEverySubscriptionOncePerInitialisation) {
    // The second handler is added between two initialisations. Both complete only after the
    // latency, when both handlers are subscribed, so each handler is called twice however late it
    // joined.
    int a = 0, b = 0;
    sdk.OnSdkInitializedEvent += [&](const SdkConfiguration &) { ++a; };
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    sdk.OnSdkInitializedEvent += [&](const SdkConfiguration &) { ++b; };
    sdk.InitializeSdk();
    EXPECT_FALSE(sdk.IsInitialized());
    // 0.05 s is half of the 0.1 s latency; the next stretch brings the total to 0.15 s, past it.
    engine.Simulate(0.05f);
    EXPECT_EQ(a + b, 0) << "initialisation takes its latency";
    engine.Simulate(0.1f);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(Log::Contains("without an SDK key"));
}

TEST_F(MediationTest, AFormatsEventsReachEveryHandlerWhicheverAdUnit) {
    Record(sdk.Banner, "A");
    Record(sdk.Banner, "B");
    sdk.CreateBanner("unit1", BannerPosition::TopCenter);
    sdk.CreateBanner("unit2", BannerPosition::BottomLeft);
    // Both loads fall due together. The lines come by unit in the order of creation and, within a
    // unit, by the order of subscription.
    engine.Simulate(0.5f);
    EXPECT_EQ(Take(), (Lines{"A loaded unit1 BANNER", "B loaded unit1 BANNER",
                             "A loaded unit2 BANNER", "B loaded unit2 BANNER"}));
}

TEST_F(MediationTest, LoadFailuresCarryTheCodeNameOrItsNumber) {
    // Known codes are reported by name and others by number, so 777 stays 777. Being offline wins
    // over a fill of 1, and the failure is then NoNetwork although the configured code is 204.
    struct Case {
        double fill;
        int code;
        bool online;
        std::string expected;
    } cases[] = {
        {0, 204, true, "I failed u NoFill"}, {0, -1000, true, "I failed u NetworkError"},
        {0, 777, true, "I failed u 777"},    {1, 204, false, "I failed u NoNetwork"},
        {1, 204, true, "I loaded u INTER"},
    };
    Record(sdk.Interstitial, "I");
    for (const auto &c : cases) {
        // The cases share one SDK, so each sets fill, code and reachability anew before it loads.
        sdk.Config().fill[static_cast<int>(AdFormat::Interstitial)] = c.fill;
        sdk.Config().loadErrorCode = c.code;
        Application::SetInternetReachability(c.online
                                                 ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                 : NetworkReachability::NotReachable);
        sdk.LoadInterstitial("u");
        engine.Simulate(0.5f);
        EXPECT_EQ(Take(), Lines{c.expected});
    }
}

TEST_F(MediationTest, FillIsSpreadEvenlyAndDeterministic) {
    // A fill of 0.5 must give exactly two ads in four loads. A random draw would only average
    // that, so the counts below rely on the even spread.
    sdk.Config().fill[static_cast<int>(AdFormat::Rewarded)] = 0.5;
    Record(sdk.Rewarded, "R");
    for (int i = 0; i < 4; ++i) {
        sdk.LoadRewardedAd("r");
        engine.Simulate(0.5f);
        // A filled load leaves an ad in the unit; showing and closing it lets the next round begin
        // with an empty one.
        if (sdk.IsRewardedAdReady("r")) {
            sdk.ShowRewardedAd("r");
            AdScreen::Close();
            engine.Simulate(0.05f);
        }
    }
    int loaded = 0, failed = 0;
    for (auto &s : Take()) {
        // The comparison adds 0 or 1. The lines that a shown ad produces here contain neither
        // word, so they do not disturb the counts.
        loaded += s.find("loaded") != std::string::npos;
        failed += s.find("failed") != std::string::npos;
    }
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(failed, 2);
}

TEST_F(MediationTest, LatencyCountsRealTimeSoAPausedGameStillLoads) {
    // Game time stands still at a scale of 0, so a load counted in game time would not finish.
    Time::timeScale = 0;
    sdk.LoadInterstitial("u");
    engine.Simulate(0.5f);
    EXPECT_TRUE(sdk.IsInterstitialReady("u"));
}

TEST_F(MediationTest, AShownAdStaysUntilThePlayerClosesIt) {
    Record(sdk.Interstitial, "I");
    // Nothing has been loaded yet, so this show is answered with the next frame by a display
    // failure.
    sdk.ShowInterstitial("u");
    engine.Step();
    EXPECT_EQ(Take(), Lines{"I display-failed u FullscreenAdNotReady"});

    sdk.LoadInterstitial("u");
    engine.Simulate(0.5f);
    ASSERT_TRUE(sdk.IsInterstitialReady("u"));
    // Drops the line of the load, so the next comparison begins with the show.
    Take();
    sdk.ShowInterstitial("u", "pause");
    EXPECT_FALSE(sdk.IsInterstitialReady("u")) << "a shown ad is spent";
    ASSERT_NE(AdScreen::Top(), nullptr);
    EXPECT_EQ(AdScreen::Top()->format, AdFormat::Interstitial);
    EXPECT_EQ(AdScreen::Top()->network, AdNetwork::Mediation);
    // The ending is left at its default, under which the ad waits for the player: 100 s bring the
    // displayed and revenue lines but no hidden one.
    engine.Simulate(100.0f);
    EXPECT_EQ(Take(), (Lines{"I displayed u", "I revenue u 0.010000"}));
    ASSERT_NE(AdScreen::Top(), nullptr) << "still up after 100 s";

    // AdScreen answers with an empty string on success and with a reason when it refuses.
    EXPECT_EQ(AdScreen::Click(), "");
    EXPECT_NE(AdScreen::Reward(), "") << "an interstitial grants no reward";
    EXPECT_EQ(AdScreen::Close(), "");
    EXPECT_EQ(AdScreen::Top(), nullptr) << "off the screen at once";
    EXPECT_TRUE(seen.empty()) << "events come with the next frame";
    engine.Step();
    EXPECT_EQ(Take(), (Lines{"I clicked u", "I hidden u"}));
    EXPECT_NE(AdScreen::Close(), "");
}

TEST_F(MediationTest, ASecondShowWhileOneIsUpFailsToDisplay) {
    Record(sdk.AppOpen, "O");
    sdk.LoadInterstitial("i");
    sdk.LoadAppOpenAd("o");
    engine.Simulate(0.5f);
    // The interstitial takes the screen inside this call, so the second show meets it within the
    // same frame. Only the app-open events are recorded, which keeps the interstitial's own lines
    // out of the list.
    sdk.ShowInterstitial("i");
    sdk.ShowAppOpenAd("o");
    engine.Step();
    EXPECT_EQ(Take(),
              (Lines{"O loaded o APPOPEN", "O display-failed o FullscreenAdAlreadyShowing"}));
}

TEST_F(MediationTest, RewardIsGrantedOnceAndOnlyByTheVideo) {
    Record(sdk.Rewarded, "R");
    sdk.LoadRewardedAd("r");
    engine.Simulate(0.5f);
    sdk.ShowRewardedAd("r");
    engine.Step();
    Take();
    EXPECT_EQ(AdScreen::Reward(), "");
    // A repeated reward also reports success but grants nothing more: a single reward line
    // follows.
    EXPECT_EQ(AdScreen::Reward(), "");
    EXPECT_EQ(AdScreen::Close(), "");
    engine.Step();
    EXPECT_EQ(Take(), (Lines{"R reward r", "R hidden r"}));
}

TEST_F(MediationTest, EndingsThatEndByThemselves) {
    // Completes differs from Closes by the reward line, which comes before the hidden one. Fails
    // gives neither a displayed nor a revenue line.
    struct Case {
        ShowEnding ending;
        Lines expected;
    } cases[] = {
        {ShowEnding::Closes, {"R displayed r", "R revenue r 0.020000", "R hidden r"}},
        {ShowEnding::Completes,
         {"R displayed r", "R revenue r 0.020000", "R reward r", "R hidden r"}},
        {ShowEnding::Fails, {"R display-failed r AdDisplayFailed"}},
    };
    Record(sdk.Rewarded, "R");
    sdk.Config().showSeconds = 2;
    for (const auto &c : cases) {
        sdk.Config().ending = c.ending;
        sdk.LoadRewardedAd("r");
        engine.Simulate(0.5f);
        Take();
        sdk.ShowRewardedAd("r");
        // 1.5 s lies inside the 2 s show; one more second makes 2.5 s, past its end.
        engine.Simulate(1.5f);
        if (c.ending != ShowEnding::Fails) {
            EXPECT_NE(AdScreen::Top(), nullptr);
        }
        engine.Simulate(1.0f);
        EXPECT_EQ(AdScreen::Top(), nullptr);
        EXPECT_EQ(Take(), c.expected) << ShowEndingName(c.ending);
    }
}

TEST_F(MediationTest, BannersRecordVisibilityAndPlaceAndPayPerImpression) {
    Record(sdk.Banner, "B");
    sdk.CreateBanner("b", BannerPosition::TopCenter);
    sdk.SetBannerExtraParameter("b", "adaptive_banner", "false");
    sdk.SetBannerWidth("b", 300);
    sdk.ShowBanner("b"); // before it has loaded: shows once it does
    // The view is held across the calls below, which change this same record, so their effect
    // shows through v without another lookup.
    const AdView *v = AdScreen::FindView(&sdk, "b");
    ASSERT_NE(v, nullptr);
    // visible records the request to show, while OnScreen also needs a loaded ad, so the two
    // differ until the load completes.
    EXPECT_TRUE(v->visible);
    EXPECT_FALSE(v->OnScreen());
    engine.Simulate(0.5f);
    engine.Step();
    EXPECT_TRUE(v->OnScreen());
    EXPECT_EQ(v->position, AdViewPosition::TopCenter);
    EXPECT_EQ(v->width, 300.0f);
    EXPECT_FALSE(v->background.has_value());
    EXPECT_EQ(v->extraParameters.at("adaptive_banner"), "false");
    EXPECT_EQ(Take(), (Lines{"B loaded b BANNER", "B revenue b 0.001000"}));

    sdk.ShowBanner("b"); // already up: no new impression
    sdk.UpdateBannerPosition("b", BannerPosition::BottomRight);
    engine.Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(v->position, AdViewPosition::BottomRight);
    sdk.HideBanner("b");
    EXPECT_FALSE(v->OnScreen());
    EXPECT_NE(AdScreen::ClickView(AdFormat::Banner), "") << "a hidden banner cannot be tapped";

    sdk.CreateMRec("m", AdViewPosition::BottomLeft);
    sdk.HideMRec("never-created"); // ignored, as by the real SDK
    engine.Simulate(0.5f);
    // Shown after it has loaded, the reverse of the banner's order, and it can be tapped before
    // another frame runs.
    sdk.ShowMRec("m");
    EXPECT_EQ(AdScreen::ClickView(AdFormat::MRec), "");
    engine.Step();
    EXPECT_TRUE(AdScreen::FindView(&sdk, "m")->OnScreen());
}

TEST_F(MediationTest, AFailingHandlerEndsOnlyItsOwnCall) {
    int after = 0;
    // The first of two handlers throws. The exception is logged under the event's name and the
    // second handler still runs, so one failure does not cost the others the event.
    sdk.Interstitial.OnAdLoadedEvent +=
        [](const std::string &, const AdInfo &) { throw std::out_of_range("index 3"); };
    sdk.Interstitial.OnAdLoadedEvent += [&](const std::string &, const AdInfo &) { ++after; };
    sdk.LoadInterstitial("u");
    engine.Simulate(0.5f);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(Log::Contains("Interstitial.OnAdLoadedEvent: index 3"));
}

TEST_F(MediationTest, AHandlerBoundToADestroyedOwnerIsDropped) {
    auto *owner = GameObject::Create("owner")->AddComponent<Behaviour>();
    int calls = 0;
    // Unlike +=, Subscribe ties the handler to an owner, whose destruction ends the subscription.
    sdk.Interstitial.OnAdLoadedEvent.Subscribe(
        *owner, [&](const std::string &, const AdInfo &) { ++calls; });
    Destroy(&owner->gameObject());
    // The step completes the destruction, so the owner is gone before the load falls due.
    engine.Step();
    sdk.LoadInterstitial("u");
    engine.Simulate(0.5f);
    EXPECT_EQ(calls, 0);
    // The entry is removed from the list, not merely skipped.
    EXPECT_EQ(sdk.Interstitial.OnAdLoadedEvent.Count(), 0u);
}

TEST_F(MediationTest, DestroyingTheSdkTakesItsAdsOffTheScreen) {
    // A second SDK on the heap, since the fixture's own member cannot be destroyed in the middle
    // of a test.
    auto other = std::make_unique<SimulatedMediationSdk>(Quick());
    other->LoadInterstitial("x");
    other->CreateBanner("y", BannerPosition::TopLeft);
    engine.Simulate(0.5f);
    other->ShowInterstitial("x");
    EXPECT_NE(AdScreen::Top(), nullptr);
    // AdScreen is shared by the SDKs, so one that is destroyed must take back its shown ad and its
    // views; otherwise entries without an owner would remain.
    other.reset();
    EXPECT_EQ(AdScreen::Top(), nullptr);
    EXPECT_TRUE(AdScreen::Views().empty());
    engine.Step(); // its pending work went with it
}

// ---- settings ---------------------------------------------------------------------------------

namespace {
// The override is merged over the shipped file, so a case states just the keys it changes and the
// rest keep their shipped values. The default of {} leaves the file as it is.
Settings Shipped(const std::string &overrideJson = "{}") {
    Settings::Json root = Settings::LoadFiles(Paths::ContentDir() / "settings.json", {}).Root();
    Settings::Merge(root, Settings::Json::parse(overrideJson));
    return Settings(root);
}
// Reads both network configurations, mediation first, and returns the message of the first
// settings error or a fixed marker when both are accepted. Other exception types are not caught
// and fail the test.
std::string ErrorOf(const std::string &overrideJson) {
    try {
        Settings s = Shipped(overrideJson);
        MediationSimConfig::FromSettings(s);
        SecondNetworkSimConfig::FromSettings(s);
    } catch (const SettingsError &e) {
        return e.what();
    }
    return "(no error)";
}
} // namespace

TEST(AdSettings, TheShippedSettingsAreValid) {
    Settings s = Shipped();
    auto m = MediationSimConfig::FromSettings(s);
    EXPECT_EQ(m.ending, ShowEnding::Stays);
    EXPECT_EQ(m.networkName, "AppLovin");
    auto n = SecondNetworkSimConfig::FromSettings(s);
    // Asserted, because front() below needs an entry.
    ASSERT_FALSE(n.adapters.empty());
    EXPECT_NE(n.adapters.front().first.find("MobileAds"), std::string::npos);
    EXPECT_EQ(n.adapters.front().second.InitializationState, AdapterState::Ready);
}

TEST(AdSettings, PerFormatValuesAndANullLoadError) {
    // The fill setting has two forms. An object changes the formats it names, so interstitial
    // keeps the shipped 1.0, while a plain number also reaches app_open, which is not named.
    Settings s = Shipped(R"({"ads": {"mediation": {"fill": {"rewarded": 0.5}},
                                     "second_network": {"load_error": null, "fill": 0}}})");
    auto m = MediationSimConfig::FromSettings(s);
    EXPECT_EQ(m.fill[static_cast<int>(AdFormat::Rewarded)], 0.5);
    EXPECT_EQ(m.fill[static_cast<int>(AdFormat::Interstitial)], 1.0);
    auto n = SecondNetworkSimConfig::FromSettings(s);
    // A null becomes an empty optional, whereas leaving the key out would keep the shipped error.
    EXPECT_FALSE(n.loadError.has_value());
    EXPECT_EQ(n.fill[static_cast<int>(AdFormat::AppOpen)], 0.0);
}

TEST(AdSettings, ABadValueIsNamedByItsKey) {
    // Messages give the dotted path down to the faulty key and what is accepted there. Unknown
    // keys are reported rather than ignored, so a misspelling such as "fil" cannot pass unnoticed.
    // A load_error with just the code 3 is valid, since its message comes from the shipped file,
    // but the string "3" is refused because text is not converted to a number.
    struct Case {
        const char *json;
        const char *message;
    } cases[] = {
        {R"({"ads": {"mediation": {"fill": 2}}})",
         "settings.json: ads.mediation.fill must be a number from 0 to 1"},
        {R"({"ads": {"mediation": {"fill": "all"}}})",
         "settings.json: ads.mediation.fill must be a number, or an object of numbers by format"},
        {R"({"ads": {"mediation": {"fill": {"interstitail": 1}}}})",
         "settings.json: ads.mediation.fill.interstitail is not a format of this network "
         "(banner, mrec, interstitial, rewarded, app_open)"},
        {R"({"ads": {"mediation": {"revenue": {"banner": -1}}}})",
         "settings.json: ads.mediation.revenue.banner must be a number from 0 to 1000"},
        {R"({"ads": {"mediation": {"load_latency": -0.5}}})",
         "settings.json: ads.mediation.load_latency must be a number from 0 to 3600"},
        {R"({"ads": {"mediation": {"load_error": 20.5}}})",
         "settings.json: ads.mediation.load_error must be a whole number from -1000000 to 1000000"},
        {R"({"ads": {"mediation": {"ending": "sometimes"}}})",
         "settings.json: ads.mediation.ending must be one of \"stays\", \"closes\", "
         "\"completes\", \"fails\""},
        {R"({"ads": {"mediation": {"fil": 1}}})",
         "settings.json: ads.mediation.fil is not a setting of ads.mediation"},
        {R"({"ads": {"second_network": {"fill": {"rewarded": 1}}}})",
         "settings.json: ads.second_network.fill.rewarded is not a format of this network "
         "(interstitial, app_open)"},
        {R"({"ads": {"second_network": {"adapters": {"X": {"state": "maybe"}}}}})",
         "settings.json: ads.second_network.adapters.X.state must be one of \"ready\", "
         "\"not_ready\""},
        {R"({"ads": {"second_network": {"paid_micros": 1.5}}})",
         "settings.json: ads.second_network.paid_micros must be a whole number from 0 to "
         "1000000000000"},
        {R"({"ads": {"second_network": {"currency": "US"}}})",
         "settings.json: ads.second_network.currency must be a three-letter currency code"},
        {R"({"ads": {"second_network": {"load_error": {"code": 3}}}})",
         "(no error)"}, // merged over the shipped message
        {R"({"ads": {"second_network": {"load_error": {"code": "3"}}}})",
         "settings.json: ads.second_network.load_error.code must be a whole number from 0 to "
         "1000000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf(c.json), c.message) << c.json;
}

TEST(AdSettings, InstallingTheShippedServicesFillsTheRegistryOrNothing) {
    Engine engine;
    // The process id keeps test runs at the same time from sharing one directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("furrow-shipped-ads-" + std::to_string(::getpid()));
    // The registry is process-wide, so services left by another test would spoil the check that
    // nothing was installed.
    Services::Reset();
    // The bad value belongs to the second network, which shows that mediation is not registered
    // before the other network's settings have been accepted.
    EXPECT_THROW(
        InstallShippedAdServices(Shipped(R"({"ads": {"second_network": {"fill": 3}}})"), dir),
        SettingsError);
    EXPECT_FALSE(Services::HasMediation()) << "a bad value leaves nothing half installed";

    InstallShippedAdServices(Shipped(), dir);
    EXPECT_TRUE(Services::HasMediation() && Services::HasSecondNetwork() &&
                Services::HasAnalytics() && Services::HasAttribution());
    // The cast reveals the class behind the interface: what is installed is the simulated SDK.
    EXPECT_NE(dynamic_cast<SimulatedMediationSdk *>(&Services::Mediation()), nullptr);
    Services::Reset();
    // After a reset the accessor throws, since it returns a reference and has no empty value to
    // give.
    EXPECT_THROW(Services::Mediation(), MissingService);
}
