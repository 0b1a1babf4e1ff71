// One window frame of the busiest level (the harvest, with its field of wheat units) at
// 1280x720 under Mesa's software renderer. Run it in a display: xvfb-run -a bench/window_bench
#include <benchmark/benchmark.h>

#ifdef FURROW_HAS_WINDOW
#include <filesystem>
#include <unistd.h>

#include "ads/Ads_Manager.h"
#include "gameplay/GameplayHooks.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "platform/ads/ShippedAdServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Gl.h"
#include "platform/services/GameServices.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/ui/Selectable.h"
#include "scenes/Scenes.h"

namespace {

// Answers a fetch from inside the call with an empty configuration and a failed status, so the
// benchmark neither waits for a network nor depends on one.
struct OfflineRemoteConfig : fw::RemoteConfigService {
    void Fetch(const fw::ConfigAttributes &, const fw::ConfigAttributes &) override {
        Deliver({}, {fw::ConfigOrigin::Default, fw::ConfigRequestStatus::Failed, "offline"});
    }
};

// Levels count from 0, so this is the one labelled 07 on screen; DriveCall swaps the garage
// vehicle for the harvester at exactly this number.
constexpr int kHarvestLevel = 6;

void BM_WindowFrameHarvestLevel(benchmark::State &state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("furrow-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    fw::Log::SetEcho(false);
    // Preferences held in memory start empty and leave the player's saved ones untouched.
    fw::PlayerPrefs::OpenInMemory();
    fw::Services::Reset();
    fw::InstallShippedAdServices(
        fw::Settings::LoadFiles(fw::Paths::ContentDir() / "settings.json", {}), dir);
    fw::Services::SetGames(std::make_shared<fw::StandInGameServices>());
    fw::Services::SetRemoteConfig(std::make_shared<OfflineRemoteConfig>());
    fw::Application::SetInternetReachability(fw::NetworkReachability::NotReachable);
    {
        // The inner block destroys the engine and everything it owns before the services are
        // reset, the preferences closed and the folder removed.
        fw::Engine engine;
        InstallGameplayHooks();
        fw::WindowOptions o;
        o.dataDir = dir;
        o.width = 1280;
        o.height = 720;
        o.sound = false;
        fw::GameWindow *window = nullptr;
        try {
            window = &engine.GetOrAddSystem<fw::GameWindow>(o);
        } catch (const fw::WindowError &e) {
            state.SkipWithError(e.what());
            return;
        }
        scenes::RegisterAll(engine);
        // Both statics must be set before the scene loads, because GamePlay reads them while it is
        // created and during placement.
        LevelSelection::LevelNo = kHarvestLevel;
        Garage::_index = 0;
        engine.LoadSceneNow(scenes::GamePlayBuildIndex);
        // DriveCall waits 0.1 s and then 1.0 s before it shows the start button, so 1.5 s of game
        // time is enough for the search below to find it active.
        engine.Simulate(1.5f);
        for (auto &obj : engine.objects())
            if (obj->name == "StartEngineBtn" && obj->activeInHierarchy())
                obj->GetComponent<fw::Button>()->Click();
        // Lets the level settle before timing; at 0.1 s a word, 3 s is room for about 30 words of
        // typed instructions.
        engine.Simulate(3.0f);
        for (auto _ : state) {
            window->Draw();
            // GL may only queue the drawing; waiting for it to finish puts the rendering work
            // inside the measured time.
            glFinish();
        }
        // These counters describe the last frame drawn, not an average over the run.
        state.counters["draw_calls"] = window->lastFrame().drawCalls;
        state.counters["scene_draws"] = window->lastFrame().sceneDraws;
        state.counters["instances"] = window->lastFrame().instances;
        state.counters["ui_graphics"] = window->lastFrame().uiGraphics;
    }
    fw::Services::Reset();
    fw::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WindowFrameHarvestLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
#endif

// Stands outside the #ifdef, so a build without window support still links and simply has no
// benchmark to run.
BENCHMARK_MAIN();
