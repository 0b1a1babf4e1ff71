/*
 * Checks the ad component from creation to revenue report: defaults, the memory test, survival
 * across scene loads, the timed popup, the ad gates and the two revenue records. A component made
 * through the engine runs its memory test at creation, while its first-frame work waits for a
 * step, so the order of Create, Clear and Step decides what a test sees. Much of the state is
 * static and outlives a component, which is why the base fixture resets it around each test.
 * Failures are checked both as exceptions and as the log lines that the engine writes for them.
 */
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "AdsTestUtil.h"
#include "ads/AdGate.h"
#include "ads/RemoteConfig.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "platform/engine/Application.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"

using namespace fw;
namespace fs = std::filesystem;

namespace {

struct Ads_ManagerTest : AdsTest {
    Ads_Manager *Create(const std::string &name = "Ads") {
        return GameObject::Create(name)->AddComponent<Ads_Manager>();
    }
};

const char *kMore = "QV >> System Memory is greater than 1024, Showing Ads";
const char *kLess = "QV >> System Memory is less than or equal to 1024, Not Showing Ads";

} // namespace

// The component is built on the stack, with no game object behind it, so creation work does not
// run. Instance therefore stays empty and adsStatus stays at NoAds, which would not hold after
// Create().
TEST_F(Ads_ManagerTest, ANewComponentHoldsItsDefaults) {
    Ads_Manager a;
    EXPECT_TRUE(a.remoteSetting.IsEmpty());
    EXPECT_FALSE(a.isShowBanner);
    EXPECT_FALSE(a.isDoubleBannerBanner);
    EXPECT_TRUE(a.MaxSdkKey.empty());
    // Only the shape of the ids is checked: 16 characters, all hex digits. find_first_not_of
    // returns npos when it meets no other character, and a failure prints the id concerned.
    for (const std::string *id : {&a.LovinBanner, &a.LovinBanner2, &a.LovinMRec,
                                  &a.LovinInterstitial, &a.LovinRewarded, &a.LovinAppOpen}) {
        EXPECT_EQ(id->size(), 16u);
        EXPECT_EQ(id->find_first_not_of("0123456789abcdefABCDEF"), std::string::npos) << *id;
    }
    // The casts pin the numeric values, so renumbering the enumerators fails here even when their
    // names stay the same.
    EXPECT_EQ(static_cast<int>(a._BannerPosition), 1) << "top centre";
    EXPECT_EQ(static_cast<int>(a._BannerPosition2), 1);
    EXPECT_EQ(static_cast<int>(a._MRecPosition), 6) << "bottom left";
    EXPECT_FALSE(a.isBannerShowing || a.isBanner2Showing || a.isMRecShowing);
    EXPECT_EQ(a.interstitialRetryAttempt, 0);
    EXPECT_EQ(a.rewardedRetryAttempt, 0);
    EXPECT_TRUE(a.NoAdLoaded.IsEmpty());
    EXPECT_FALSE(a.isAdmobAppOpen);
    EXPECT_TRUE(a.ADMOB_ID.ADMOB_APP_ID.empty() && a.ADMOB_ID.ADMOB_AppOpen_AD_ID.empty() &&
                a.ADMOB_ID.ADMOB_INTERTITIAL_AD_ID.empty());
    EXPECT_FALSE(a.isAdmobInitialized);
    EXPECT_FALSE(a.appOpenAd || a.appOpenAd2 || a.interstitialAd);
    EXPECT_EQ(a.APPOPEN_TIMEOUT, std::chrono::hours(4));
    EXPECT_EQ(a.APPOPEN_TIMEOUT2, std::chrono::hours(4));
    EXPECT_EQ(a.appOpenExpireTime, Ads_Manager::DateTime::min());
    EXPECT_EQ(a.appOpenExpireTime2, Ads_Manager::DateTime::min());
    // Class set-up.
    EXPECT_TRUE(Ads_Manager::Instance.IsEmpty());
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_FALSE(Ads_Manager::NotifyReward);
    EXPECT_EQ(Ads_Manager::TimeForAppOpenAds, Ads_Manager::DateTime::min());
    EXPECT_EQ(Ads_Manager::TimeForInterAds, Ads_Manager::DateTime::min());
    EXPECT_TRUE(Ads_Manager::firstOpen);
    EXPECT_TRUE(Ads_Manager::firstOpen2);
    EXPECT_FALSE(Ads_Manager::interReward);
    EXPECT_EQ(Ads_Manager::adsStatus, AdType::NoAds);
    EXPECT_EQ(Ads_Manager::rAdStatus, AdLoadingStatus::NotLoaded);
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NotLoaded);
    EXPECT_EQ(static_cast<int>(AdLoadingStatus::NoInventory), 3);
    EXPECT_EQ(static_cast<int>(AdType::Ads), 1);
}

// The limit itself counts as too little: 1024 gives NoAds, and 1025 is the first size that gives
// Ads.
TEST_F(Ads_ManagerTest, TheMemoryTestDrawsTheLineAt1024Megabytes) {
    struct Case {
        int megabytes;
        AdType status;
        const char *line;
    } cases[] = {
        {1024, AdType::NoAds, kLess}, {1025, AdType::Ads, kMore}, {512, AdType::NoAds, kLess}};
    for (const auto &c : cases) {
        Log::Clear();
        // Starts from the opposite status, so the check passes only if creation really wrote the
        // value. For the 1025 row it begins at NoAds and must become Ads.
        Ads_Manager::adsStatus = c.status == AdType::Ads ? AdType::NoAds : AdType::Ads;
        SystemInfo::SetSystemMemorySize(c.megabytes);
        // No step follows before the checks, so the status and the log line must both come from
        // creation itself.
        auto *a = Create();
        EXPECT_EQ(Ads_Manager::adsStatus, c.status) << c.megabytes;
        EXPECT_EQ(LogTexts(), std::vector<std::string>{c.line}) << c.megabytes;
        // The object goes, and a frame passes, before the next row creates its own. Otherwise a
        // later row would meet a live earlier copy and take the path of a duplicate.
        Destroy(&a->gameObject());
        engine.Step();
    }
}

// Both scenes build their own ad object, so loading the second brings up a duplicate beside the
// survivor of the first. The log is cleared between the loads, which leaves only what the
// duplicate writes.
TEST_F(Ads_ManagerTest, CreationKeepsTheScreenOnAndTheFirstCopyAcrossScenes) {
    engine.RegisterScene("IntroScene", 0,
                         [] { GameObject::Create("Ads")->AddComponent<Ads_Manager>(); });
    engine.RegisterScene("MainMenu", 1,
                         [] { GameObject::Create("Ads")->AddComponent<Ads_Manager>(); });
    engine.LoadSceneNow(0);
    EXPECT_EQ(Screen::sleepTimeout, Screen::NeverSleep);
    Ads_Manager *first = Ads_Manager::Instance.get();
    ASSERT_NE(first, nullptr);
    Log::Clear();

    // LoadScene is given a step to take effect, whereas the results of LoadSceneNow above are read
    // at once.
    engine.LoadScene("MainMenu");
    engine.Step();
    EXPECT_EQ(Ads_Manager::Instance, first) << "survived the load and stayed the live one";
    EXPECT_EQ(engine.FindObjectsOfType<Ads_Manager>().size(), 1u) << "the copy removed itself";
    EXPECT_EQ(LogTexts(), std::vector<std::string>{kMore}) << "the copy still ran the memory test";
}

TEST_F(Ads_ManagerTest, TheFirstFrameClearsTheTwoFlags) {
    Ads_Manager::OppenApp_Not_Shown = true;
    Ads_Manager::interReward = true;
    Create();
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown) << "not at creation";
    engine.Step();
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
    EXPECT_FALSE(Ads_Manager::interReward);
}

namespace {
// The popup is assigned before the step in SetUp, so the component's first frame is already over
// when a test starts. It begins hidden, so seeing it active proves that a request showed it.
struct PopupTest : Ads_ManagerTest {
    Ads_Manager *ads = nullptr;
    GameObject *popup = nullptr;
    void SetUp() override {
        ads = Create();
        popup = GameObject::Create("NoAdLoaded");
        popup->SetActive(false);
        ads->NoAdLoaded = popup;
        engine.Step();
    }
};
} // namespace

TEST_F(PopupTest, AskingAgainRestartsTheSecond) {
    ads->EnableNoAdLoaded();
    EXPECT_TRUE(popup->activeSelf());
    engine.Simulate(0.6f);
    ads->EnableNoAdLoaded();
    EXPECT_TRUE(popup->activeSelf());
    engine.Simulate(0.9f); // 1.5 s after the first request: its hide must not fire
    EXPECT_TRUE(popup->activeSelf());
    engine.Simulate(0.15f);
    EXPECT_FALSE(popup->activeSelf()) << "1 s after the second request";
    EXPECT_FALSE(ads->IsInvoking("DisanleNoAd"));
}

// Five simulated seconds at time scale 0 use up none of the delay. After the scale returns to 1
// the full second still has to pass: 0.9 s is too short, 1.05 s is enough.
TEST_F(PopupTest, TheHideWaitsWithGameTime) {
    Time::timeScale = 0;
    ads->EnableNoAdLoaded();
    engine.Simulate(5.0f);
    EXPECT_TRUE(popup->activeSelf());
    Time::timeScale = 1;
    engine.Simulate(0.9f);
    EXPECT_TRUE(popup->activeSelf());
    engine.Simulate(0.15f);
    EXPECT_FALSE(popup->activeSelf());
}

// The delayed hide is found by its text name, so the spelling here and in the component's method
// table must agree. The popup is switched on directly, which leaves the invoked method as the only
// thing that hides it.
TEST_F(PopupTest, TheHideIsCallableByName) {
    ASSERT_NE(ads->Methods().Find("DisanleNoAd"), nullptr);
    popup->SetActive(true);
    ads->Invoke("DisanleNoAd", 0.0f);
    engine.Step();
    EXPECT_FALSE(popup->activeSelf());
}

// A direct call lets MissingReference reach the caller, and it is thrown before the hide is
// scheduled. The same failure in a method invoked by name is caught by the engine and logged with
// class and method, so Step() returns normally.
TEST_F(Ads_ManagerTest, AMissingPopupStopsTheRequestAtItsFirstUse) {
    auto *ads = Create();
    EXPECT_THROW(ads->EnableNoAdLoaded(), MissingReference);
    EXPECT_FALSE(ads->IsInvoking("DisanleNoAd")) << "nothing scheduled";
    // By name, the failure ends at the engine's boundary.
    ads->Invoke("DisanleNoAd", 0.0f);
    engine.Step();
    EXPECT_TRUE(Log::Contains("Exception in Ads_Manager.DisanleNoAd"));
}

// RemoveAds turns ads off only at exactly 1; missing, 0, 2 and -1 leave them on. Show() needs
// AdsOn() and a connection, so the last row has ads on but nothing to show.
TEST_F(Ads_ManagerTest, TheGates) {
    struct Case {
        const char *removeAds; // nullptr: missing
        bool adSwitch;
        NetworkReachability net;
        bool adsOn, show;
    } cases[] = {
        {nullptr, true, NetworkReachability::ReachableViaLocalAreaNetwork, true, true},
        {"0", true, NetworkReachability::ReachableViaCarrierDataNetwork, true, true},
        {"2", true, NetworkReachability::ReachableViaLocalAreaNetwork, true, true},
        {"-1", true, NetworkReachability::ReachableViaLocalAreaNetwork, true, true},
        {"1", true, NetworkReachability::ReachableViaLocalAreaNetwork, false, false},
        {nullptr, false, NetworkReachability::ReachableViaLocalAreaNetwork, false, false},
        {nullptr, true, NetworkReachability::NotReachable, true, false},
    };
    for (const auto &c : cases) {
        // Deleting the key first makes a nullptr row test a missing value rather than the one left
        // by the row before.
        PlayerPrefs::DeleteKey("RemoveAds");
        if (c.removeAds)
            PlayerPrefs::SetInt("RemoveAds", std::stoi(c.removeAds));
        RemoteConfig::IsAddEnable(c.adSwitch);
        Application::SetInternetReachability(c.net);
        SCOPED_TRACE(std::string("RemoveAds=") + (c.removeAds ? c.removeAds : "missing") +
                     " switch=" + std::to_string(c.adSwitch) +
                     " net=" + std::to_string(static_cast<int>(c.net)));
        EXPECT_EQ(AdGate::AdsOn(), c.adsOn);
        EXPECT_EQ(AdGate::Reachable(), c.net != NetworkReachability::NotReachable);
        EXPECT_EQ(AdGate::Show(), c.show);
    }
}

namespace {
// Installs a simulated mediation network and two services that write JSON lines into a directory
// of their own, so the tests check what was really written.
struct RevenueTest : Ads_ManagerTest {
    fs::path dir;
    std::shared_ptr<SimulatedMediationSdk> sdk;
    void SetUp() override {
        // Unique per process: ctest runs each case in its own process, side by side.
        dir = fs::temp_directory_path() / ("furrow-ads-revenue-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, since old lines would
        // upset the record counts.
        fs::remove_all(dir);
        MediationSimConfig c;
        c.loadLatency = 0.1;
        c.networkName = "Google AdMob";
        sdk = std::make_shared<SimulatedMediationSdk>(c); // revenue 0 for every format
        Services::SetMediation(sdk);
        Services::SetAnalytics(std::make_shared<JsonLinesAnalytics>(dir / "analytics.jsonl"));
        Services::SetAttribution(std::make_shared<JsonLinesAttribution>(dir / "attribution.jsonl"));
    }
    void TearDown() override {
        sdk.reset();
        // The services are dropped before their directory is deleted. The base destructor resets
        // the state again afterwards.
        ResetProcessState();
        fs::remove_all(dir);
    }
    // Turns an object into a list of pairs, so that comparing two lists checks the order of the
    // keys as well as their values.
    static std::vector<std::pair<std::string, nlohmann::ordered_json>>
    Pairs(const nlohmann::ordered_json &object) {
        std::vector<std::pair<std::string, nlohmann::ordered_json>> out;
        for (auto it = object.begin(); it != object.end(); ++it)
            out.emplace_back(it.key(), it.value());
        return out;
    }
    // Parses one JSON value per line. A file that cannot be opened gives an empty list, and a
    // malformed or blank line throws and fails the test.
    static std::vector<nlohmann::ordered_json> Read(const fs::path &file) {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
};
} // namespace

TEST_F(RevenueTest, AnImpressionOfZeroIsStillReportedToBothServices) {
    auto *ads = Create();
    auto handler = [ads](const std::string &id, const AdInfo &info) {
        ads->OnAdRevenuePaidEvent(id, info);
    };
    // Subscribed before the ad is shown, because the revenue event is raised by the show. The load
    // needs the 0.1 s latency set in SetUp to pass first.
    sdk->Interstitial.OnAdRevenuePaidEvent.Subscribe(*ads, handler);
    sdk->LoadInterstitial(ads->LovinInterstitial);
    engine.Simulate(0.1f);
    sdk->ShowInterstitial(ads->LovinInterstitial);
    engine.Step();

    auto analytics = Read(dir / "analytics.jsonl");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0]["event"], "ad_impression");
    const auto &p = analytics[0]["params"];
    using J = nlohmann::ordered_json;
    const auto got = Pairs(p);
    const std::vector<std::pair<std::string, J>> expected = {
        {"ad_platform", "AppLovin"},
        {"ad_source", "Google AdMob"},
        {"ad_unit_name", ads->LovinInterstitial},
        {"ad_format", "INTER"},
        {"value", 0.0},
        {"currency", "USD"},
    };
    EXPECT_EQ(got, expected);
    // The JSON library treats 0 and 0.0 as equal, so the comparison above would accept an integer.
    // This check insists on a floating-point value.
    EXPECT_TRUE(p["value"].is_number_float());

    auto attribution = Read(dir / "attribution.jsonl");
    ASSERT_EQ(attribution.size(), 1u);
    const auto &r = attribution[0];
    EXPECT_EQ(r["monetization_network"], "Google AdMob");
    EXPECT_EQ(r["mediation_network_id"], 3);
    EXPECT_TRUE(r["revenue"].is_number_float());
    EXPECT_EQ(r["revenue"].get<double>(), 0.0);
    EXPECT_EQ(r["currency"], "USD");
    EXPECT_EQ(Pairs(r["extra"]), (std::vector<std::pair<std::string, J>>{
                                     {"ad_unit", ads->LovinInterstitial}, {"ad_type", "INTER"}}));
    EXPECT_TRUE(LogTexts().size() == 1u) << "no log line of its own beyond the memory line";
}

// The two ids differ on purpose: the argument must not appear in either record. The handler is
// called directly, so no ad has to be loaded.
TEST_F(RevenueTest, TheAdUnitComesFromTheImpressionNotTheArgument) {
    auto *ads = Create();
    AdInfo info;
    info.AdUnitIdentifier = "from-record";
    info.AdFormat = "BANNER";
    info.NetworkName = "AppLovin";
    info.Revenue = 0.00042;
    ads->OnAdRevenuePaidEvent("from-argument", info);
    auto a = Read(dir / "analytics.jsonl");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]["params"]["ad_unit_name"], "from-record");
    EXPECT_DOUBLE_EQ(a[0]["params"]["value"].get<double>(), 0.00042);
    // at(0) throws when no record was written, so a missing report fails the test instead of
    // reading past the end.
    EXPECT_EQ(Read(dir / "attribution.jsonl").at(0)["extra"]["ad_unit"], "from-record");
}

// This fixture installs no services. Guard catches the exception from the handler, and the test
// finds its text in the log.
TEST_F(Ads_ManagerTest, AReportWithoutItsServicesFailsAtTheBoundary) {
    auto *ads = Create();
    Engine::Guard("revenue", [&] { ads->OnAdRevenuePaidEvent("x", AdInfo{}); });
    EXPECT_TRUE(Log::Contains("the analytics service is not installed"));
}
