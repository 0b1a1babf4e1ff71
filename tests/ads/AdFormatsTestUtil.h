#pragma once
// A running ad component on both simulated networks, for the format stories: the remote
// switches component linked (disabled, so its start-up does not run), the no-ad popup set, the
// clock fixed (UTC and a local offset of two hours), 2048 MB of memory (adsStatus Ads), the first
// frame run. Nothing is set up or loaded: each story starts its formats itself. Take() returns the
// log lines since the last call, so each step of a story checks exactly what it logged. Every
// story also checks that the ad component's handlers ran on the main thread: an engine call
// from the second network's thread (a handler that skipped the hand-off) fails the story.
#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "AdsTestUtil.h"
#include "ads/RemoteConfig.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "platform/ads/SimulatedSecondNetworkSdk.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/ThreadCheck.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"

// Tests reach the set-up that the network start-up will call.
struct Ads_ManagerTestAccess {
    static void InitializeAppOppen(Ads_Manager &a) { a.InitializeAppOppen(); }
    static void InitializeAdmob(Ads_Manager &a) { a.InitializeAdmob(); }
};

namespace adtest {

using Lines = std::vector<std::string>;

struct CountingAnalytics : fw::AnalyticsService {
    int events = 0;
    void LogEvent(std::string_view, const std::vector<fw::AnalyticsParameter> &) override {
        ++events;
    }
};
struct CountingAttribution : fw::AttributionService {
    int records = 0;
    void RecordAdRevenue(const fw::AdRevenueRecord &) override { ++records; }
};

inline const fw::Clock::TimePoint kStartUtc =
    fw::Clock::TimePoint(std::chrono::sys_days(std::chrono::year{2024} / 3 / 9)) +
    std::chrono::hours(22);
inline constexpr std::chrono::minutes kLocalOffset{120};

// Latencies in real frame time; every frame is 1/60 s.
inline constexpr double kMediationLatency = 0.25;
inline constexpr double kSecondLatency = 0.5;
inline constexpr float kFrame = fw::Engine::kHeadlessFrame;

// Engine calls made off the main thread, as the thread check reports them.
struct OffMainThread {
    static std::mutex &Mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string> &Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    static void Record(const char *where) {
        std::lock_guard lock(Mutex());
        Calls().push_back(where);
    }
    static std::vector<std::string> Take() {
        std::lock_guard lock(Mutex());
        return std::exchange(Calls(), {});
    }
};

struct FormatsTest : AdsTest {
    std::shared_ptr<fw::SimulatedMediationSdk> max;
    std::shared_ptr<fw::SimulatedSecondNetworkSdk> admob;
    std::shared_ptr<CountingAnalytics> analytics = std::make_shared<CountingAnalytics>();
    std::shared_ptr<CountingAttribution> attribution = std::make_shared<CountingAttribution>();
    RemoteConfigurationSetting *remote = nullptr;
    Ads_Manager *ads = nullptr;
    fw::GameObject *popup = nullptr;
    std::size_t seen = 0;

    FormatsTest() {
        OffMainThread::Take();
        fw::thread_check::SetHandler(&OffMainThread::Record);
        fw::Clock::SetFixed(kStartUtc, kLocalOffset);
        fw::SystemInfo::SetSystemMemorySize(2048);
        fw::MediationSimConfig m;
        m.loadLatency = kMediationLatency;
        m.revenue = {0.001, 0.002, 0.01, 0.02, 0.005};
        max = std::make_shared<fw::SimulatedMediationSdk>(m);
        fw::SecondNetworkSimConfig s;
        s.loadLatency = kSecondLatency;
        s.paidMicros[static_cast<std::size_t>(fw::AdFormat::Interstitial)] = 4'500'000'000'017;
        s.paidMicros[static_cast<std::size_t>(fw::AdFormat::AppOpen)] = 1200;
        admob = std::make_shared<fw::SimulatedSecondNetworkSdk>(s);
        fw::Services::SetMediation(max);
        fw::Services::SetSecondNetwork(admob);
        fw::Services::SetAnalytics(analytics);
        fw::Services::SetAttribution(attribution);

        engine.Build([&] {
            remote =
                fw::GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigurationSetting>();
            // Its launch start-up (fallbacks, fetch, network start) is not run here: each story
            // sets its switches and starts its formats itself.
            remote->SetEnabled(false);
            popup = fw::GameObject::Create("NoAdLoaded");
            popup->SetActive(false);
            ads = fw::GameObject::Create("AdsManager")->AddComponent<Ads_Manager>();
            ads->remoteSetting = remote;
            ads->NoAdLoaded = popup;
            ads->ADMOB_ID.ADMOB_AppOpen_AD_ID = "admob-app-open";
            ads->ADMOB_ID.ADMOB_INTERTITIAL_AD_ID = "admob-inter";
        });
        engine.Step();
        Take();
    }
    ~FormatsTest() override {
        max.reset();
        admob.reset();
        fw::ResetProcessState();
        fw::thread_check::SetHandler(nullptr);
        EXPECT_EQ(OffMainThread::Take(), Lines{}) << "engine calls from another thread";
    }

    Lines Take() {
        Lines out;
        for (const auto &l : fw::Log::LinesSince(seen))
            out.push_back(l.text);
        seen = fw::Log::Count();
        return out;
    }

    // Enough frames for a mediation load to answer.
    void MediationAnswers() { engine.Simulate(static_cast<float>(kMediationLatency) + kFrame); }
    // A second-network load: delivered on the SDK's thread, then handled on the main thread.
    void SecondAnswers() { engine.Simulate(static_cast<float>(kSecondLatency) + 2 * kFrame); }
    // A player's action on the screen, and the frames until its events have been handled.
    void Settle() { engine.Simulate(4 * kFrame); }

    // The second network as the start-up leaves it once its mobile-ads adapter is ready.
    void SecondNetworkReady() { ads->isAdmobInitialized = true; }

    static bool OnScreen(fw::AdNetwork network, fw::AdFormat format) {
        const fw::ShownAd *top = fw::AdScreen::Top();
        return top && top->network == network && top->format == format;
    }
    static void Online(bool on) {
        fw::Application::SetInternetReachability(
            on ? fw::NetworkReachability::ReachableViaLocalAreaNetwork
               : fw::NetworkReachability::NotReachable);
    }
};

} // namespace adtest
