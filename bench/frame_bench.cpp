// Whole Engine::Step frames: what a frame costs with many components that have no per-frame
// work, how long a big scene takes to tear down, and the level frame with a vehicle driving.
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "ads/Ads_Manager.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GameplayHooks.h"
#include "menus/FarmerSelection.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "platform/ads/ShippedAdServices.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/GameServices.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/Autopilot.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/Scenes.h"

namespace {

struct Turner : fw::Behaviour {
    float angle = 0;
    void Update() override { angle += 90.0f * fw::Time::deltaTime; }
};

struct Sensor : fw::Behaviour {
    long long entries = 0;
    void OnTriggerEnter(fw::Collider &other) override { entries += other.CompareTag("lineR"); }
};

// Moves its kinematic body at 10 m/s along z and back to the start of the field at its end.
struct Crosser : fw::Behaviour {
    float length = 0;
    void FixedUpdate() override {
        glm::vec3 p = transform().position();
        p.z += 10.0f * fw::Time::fixedDeltaTime;
        if (p.z > length + 2.0f)
            p.z = -2.0f;
        transform().SetPosition(p);
    }
};

// N static trigger volumes 2 m apart, 50 props turning in Update, one kinematic body with a
// sensor crossing the field at 10 m/s.
void TriggerScene(int volumes, Sensor *&sensor) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(volumes))));
    const float length = static_cast<float>(side) * 2.0f;
    for (int i = 0; i < volumes; ++i) {
        auto *v = fw::GameObject::Create("line");
        v->tag = "lineR";
        v->transform().SetPosition({static_cast<float>(i % side) * 2.0f + 1.0f, 0.5f,
                                    static_cast<float>(i / side) * 2.0f + 1.0f});
        v->AddComponent<fw::BoxCollider>()->SetTrigger(true);
    }
    for (int i = 0; i < 50; ++i)
        fw::GameObject::Create("prop")->AddComponent<Turner>();
    auto *o = fw::GameObject::Create("sensor");
    // Down the middle of one column of volumes, whatever the field's size.
    o->transform().SetPosition({static_cast<float>((side / 2) * 2) + 1.0f, 0.5f, -2.0f});
    o->AddComponent<fw::Rigidbody>()->isKinematic = true;
    o->AddComponent<fw::BoxCollider>()->SetTrigger(true);
    o->AddComponent<Crosser>()->length = length;
    sensor = o->AddComponent<Sensor>();
}

void TriggerSceneFrame(benchmark::State &state) {
    fw::Log::SetEcho(false);
    fw::Engine engine;
    Sensor *sensor = nullptr;
    engine.Build([&] { TriggerScene(static_cast<int>(state.range(0)), sensor); });
    for (int i = 0; i < 120; ++i)
        engine.Step();
    const long long before = sensor->entries;
    for (auto _ : state)
        engine.Step();
    state.counters["entries_per_100_frames"] = static_cast<double>(sensor->entries - before) *
                                               100.0 / static_cast<double>(state.iterations());
    fw::Log::SetEcho(true);
}
BENCHMARK(TriggerSceneFrame)->Arg(900)->Arg(9000)->Arg(36000)->Unit(benchmark::kMicrosecond);

// Tearing down a scene of N objects: by loading another scene (arg 1 = 0) and by the engine's
// end (arg 1 = 1).
void Teardown(benchmark::State &state) {
    fw::Log::SetEcho(false);
    const int objects = static_cast<int>(state.range(0));
    const bool byEngineEnd = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<fw::Engine>();
        Sensor *sensor = nullptr;
        engine->RegisterScene("Field", 0, [&] { TriggerScene(objects - 51, sensor); });
        engine->RegisterScene("Empty", 1, [] {});
        engine->LoadSceneNow(0);
        engine->Step();
        state.ResumeTiming();
        if (byEngineEnd)
            engine.reset();
        else
            engine->LoadSceneNow(1);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    fw::Log::SetEcho(true);
}
BENCHMARK(Teardown)
    ->Args({36000, 0})
    ->Args({36000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

struct OfflineRemoteConfig : fw::RemoteConfigService {
    void Fetch(const fw::ConfigAttributes &, const fw::ConfigAttributes &) override {
        Deliver({}, {fw::ConfigOrigin::Default, fw::ConfigRequestStatus::Failed, "offline"});
    }
};

// Points standard output at a file for the lifetime of the object.
struct StdoutToFile {
    explicit StdoutToFile(const std::filesystem::path &file) {
        std::fflush(stdout);
        saved = ::dup(1);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::close(fd);
    }
    ~StdoutToFile() {
        std::fflush(stdout);
        ::dup2(saved, 1);
        ::close(saved);
    }
    int saved;
};

// The first tractor level, started, with the player's vehicle driving from its start marker to
// its finish and back to the start on each lap. Logging on, standard output to a file.
void LevelFrame(benchmark::State &state) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("furrow-bench-level-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    fw::Log::SetFile(dir / "furrow.log");
    fw::Log::SetEcho(true);
    fw::PlayerPrefs::OpenInMemory();
    fw::PlayerPrefs::DeleteAll();
    Ads_Manager::ResetClassState();
    fw::Services::Reset();
    fw::InstallShippedAdServices(
        fw::Settings::LoadFiles(fw::Paths::ContentDir() / "settings.json", {}), dir);
    fw::Services::SetGames(std::make_shared<fw::StandInGameServices>());
    fw::Services::SetRemoteConfig(std::make_shared<OfflineRemoteConfig>());
    fw::Application::SetInternetReachability(fw::NetworkReachability::NotReachable);
    Garage::_index = 0;
    FarmerSelection::_index = 0;
    LevelSelection::LevelNo = 1;
    {
        StdoutToFile redirect(dir / "stdout.txt");
        fw::Engine engine;
        InstallGameplayHooks();
        scenes::RegisterAll(engine);
        engine.LoadSceneNow(scenes::GamePlayBuildIndex);
        engine.Simulate(1.5f);
        GamePlay &g = *GamePlay::Instance;
        g.StartEngineBtn->GetComponent<fw::Button>()->Click();
        engine.Step();
        g.Ok();
        engine.Step();
        fw::CarController *car = fw::VehicleSceneManager::activePlayerVehicle.get();
        if (!car) {
            state.SkipWithError("no player vehicle in level 1");
            return;
        }
        const glm::vec3 start = g.Position.at(1)->transform().position();
        auto *pilot = car->gameObject().AddComponent<fw::Autopilot>();
        // Short of the finish volume, so the level keeps running.
        pilot->waypoints = {start + glm::vec3(0, 0, 20), start + glm::vec3(0, 0, 40),
                            start + glm::vec3(0, 0, 120)};
        auto lap = [&] {
            if (pilot->finished()) {
                car->transform().SetPosition(start);
                pilot->Restart();
            }
        };
        for (int i = 0; i < 300; ++i) {
            engine.Step();
            lap();
        }
        for (auto _ : state) {
            engine.Step();
            lap();
        }
        state.counters["km_h"] = car->speed();
    }
    fw::Services::Reset();
    fw::Log::SetFile({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(LevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
