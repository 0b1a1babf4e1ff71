#pragma once
// A fresh run for the splash, intro, main-menu and audio tests: an engine, an empty in-memory
// preference store, the menu and ad statics cleared, page openings recorded, a quiet log. With
// WithAds() an ad component runs on the simulated mediation network, so each ad request shows
// up as its log line ("Inters AppLovin Show Call" for the mediation interstitial, "QV >>
// Admob:iad:ShowCall" first when the second network is asked).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "menus/MainMenu.h"
#include "menus/MusicScript.h"
#include "menus/SoundScript.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Analytics.h"
#include "platform/services/Attribution.h"
#include "platform/services/Services.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace m1test {

// The revenue report of a shown video goes somewhere quiet.
struct QuietAnalytics : fw::AnalyticsService {
    void LogEvent(std::string_view, const std::vector<fw::AnalyticsParameter> &) override {}
};
struct QuietAttribution : fw::AttributionService {
    void RecordAdRevenue(const fw::AdRevenueRecord &) override {}
};

constexpr float kFrame = fw::Engine::kHeadlessFrame;

struct MenuFixture : ::testing::Test {
    fw::Engine engine;
    std::shared_ptr<fw::SimulatedMediationSdk> max;
    Ads_Manager *ads = nullptr;
    fw::GameObject *noAdPopup = nullptr;

    MenuFixture() {
        fw::Log::SetEcho(false);
        fw::ResetProcessState();
        fw::PlayerPrefs::OpenInMemory();
        fw::PlayerPrefs::DeleteAll();
        fw::Application::SetUrlOpener([](const std::string &) { return true; });
    }
    ~MenuFixture() override { fw::ResetProcessState(); }

    // A persistent ad component on the simulated mediation network, its second network ready
    // but holding no ad (so a second-network request falls back to the mediation one).
    void WithAds(double mediationLoadLatency = 0.1) {
        fw::MediationSimConfig config;
        config.loadLatency = mediationLoadLatency;
        max = std::make_shared<fw::SimulatedMediationSdk>(config);
        fw::Services::SetMediation(max);
        fw::Services::SetAnalytics(std::make_shared<QuietAnalytics>());
        fw::Services::SetAttribution(std::make_shared<QuietAttribution>());
        engine.Build([&] {
            // The popup is the ad component's own child, so it persists with it.
            auto *holder = fw::GameObject::Create("AdsManager");
            noAdPopup = fw::GameObject::Create("NoAdLoaded", holder);
            noAdPopup->SetActive(false);
            ads = holder->AddComponent<Ads_Manager>();
            ads->NoAdLoaded = noAdPopup;
        });
        ads->isAdmobInitialized = true;
        engine.Step();
    }

    static bool Logged(const std::string &line) {
        for (const auto &l : fw::Log::Lines())
            if (l.text == line)
                return true;
        return false;
    }
    static int Count(const std::string &line) {
        int n = 0;
        for (const auto &l : fw::Log::Lines())
            n += l.text == line;
        return n;
    }
    static int Errors() {
        int n = 0;
        for (const auto &l : fw::Log::Lines())
            n += l.level == fw::LogLevel::Error;
        return n;
    }

    // Steps frames until `done` holds, at most `seconds` of frame time; returns whether it did.
    template <class F> bool StepUntil(F done, float seconds) {
        for (float t = 0; t <= seconds; t += kFrame) {
            if (done())
                return true;
            engine.Step();
        }
        return done();
    }

    static fw::GameObject *Panel(const std::string &name, bool active) {
        fw::GameObject *o = fw::GameObject::Create(name);
        o->SetActive(active);
        return o;
    }
};

} // namespace m1test
