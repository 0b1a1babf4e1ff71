#pragma once
// A small gameplay scene assembled the way a level designer would: ten levels (0 walk-in, 6
// harvest), two parked vehicles with children 0..4, the harvester, markers, covers, buttons,
// labels, the progress slider and the cameras. Every object starts hidden unless the level
// shows it itself; the vehicles and the harvester are asleep (inactive, car controller off,
// kinematic) and float without gravity so their poses stay readable.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/GamePlay.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"

// Opens the controller's own steps and run-time state to the tests; it adds nothing else.
struct TestGamePlay : GamePlay {
    using GamePlay::AdS;
    using GamePlay::isFailTriggered;
    using GamePlay::isLevelCompleted;
    using GamePlay::isTimerRunning;
    using GamePlay::remainingTime;
    using GamePlay::TotalTime;

    using GamePlay::DriveCall;
    using GamePlay::ShowInstructions;
    using GamePlay::SwitchToHarvestor;
    using GamePlay::UpdateCurrentLevel;
};

// Counts its late updates: proof that the rest of a frame ran.
struct FrameCounter : fw::Behaviour {
    int lateUpdates = 0;
    void LateUpdate() override { ++lateUpdates; }
};

inline fw::GameObject *Hidden(const std::string &name, fw::GameObject *parent = nullptr) {
    fw::GameObject *o = fw::GameObject::Create(name, parent);
    o->SetActive(false);
    return o;
}

inline fw::GameObject *Marker(const std::string &name, glm::vec3 at, float yawDegrees) {
    fw::GameObject *o = fw::GameObject::Create(name);
    o->transform().SetPosition(at);
    o->transform().SetRotation(fw::Quat::Euler(0.0f, yawDegrees, 0.0f));
    return o;
}

// An object with child 0 (hidden), for guide lines, tools and effects.
inline fw::GameObject *WithChild0(const std::string &name) {
    fw::GameObject *o = fw::GameObject::Create(name);
    Hidden(name + "/0", o);
    return o;
}

inline fw::GameObject *SleepingCar(const std::string &name, glm::vec3 at) {
    fw::GameObject *o = Hidden(name);
    o->transform().SetPosition(at);
    auto *rb = o->AddComponent<fw::Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    o->AddComponent<fw::CarController>()->SetEnabled(false);
    return o;
}

struct GameplayScene {
    static constexpr int kLevels = 10;
    static constexpr int kVehicles = 2;

    TestGamePlay *gp = nullptr;
    std::vector<fw::GameObject *> vehicles;
    std::vector<fw::GameObject *> positions;
    std::vector<fw::GameObject *> cubePositions;
    std::vector<fw::GameObject *> levels;
    std::vector<fw::GameObject *> lines;
    std::vector<fw::GameObject *> tools;
    std::vector<fw::Text *> cash;
    fw::GameObject *harvester = nullptr;
    fw::GameObject *redCube = nullptr;
    fw::ChaseCamera *chase = nullptr;
    fw::Camera *rccCamera = nullptr;
    fw::Slider *progress = nullptr;
    fw::Text *levelLabel = nullptr;
    fw::Text *instructions = nullptr;
    fw::GameObject *cube = nullptr;

    fw::GameObject *vehicle(int i) const { return vehicles.at(i); }
    fw::GameObject &part(int vehicle, int child) const {
        return vehicles.at(vehicle)->child(child);
    }
    fw::CarController &car(int i) const {
        return *vehicles.at(i)->GetComponent<fw::CarController>();
    }
    fw::Rigidbody &body(int i) const { return *vehicles.at(i)->GetComponent<fw::Rigidbody>(); }
};

// A scene whose vehicles stand awake with their walking-phase part (child 4) shown: what
// placement puts away is then visible.
inline void WakeVehicles(GameplayScene &s) {
    for (int v = 0; v < GameplayScene::kVehicles; ++v) {
        s.vehicle(v)->SetActive(true);
        s.part(v, 4).SetActive(true);
    }
}

// Builds the scene as one scene build: `tweak` runs last, so the controller's creation sees
// whatever it changed.
inline GameplayScene BuildGameplayScene(fw::Engine &engine,
                                        const std::function<void(GameplayScene &)> &tweak = {}) {
    GameplayScene s;
    engine.Build([&] {
        fw::GameObject *root = fw::GameObject::Create("GamePlay");
        s.gp = root->AddComponent<TestGamePlay>();
        GamePlay &g = *s.gp;

        for (int v = 0; v < GameplayScene::kVehicles; ++v) {
            const std::string n = "Tractor" + std::to_string(v);
            fw::GameObject *car = SleepingCar(n, {-20.0f + 40.0f * v, 0.0f, -30.0f});
            for (int c = 0; c < 5; ++c)
                Hidden(n + "/" + std::to_string(c), car);
            s.vehicles.push_back(car);
            g.Player.push_back(car);
            s.lines.push_back(WithChild0("Line" + std::to_string(v)));
            g.TracterLine.push_back(s.lines.back());
            s.tools.push_back(WithChild0("Tool" + std::to_string(v)));
            g.TractorTools.push_back(s.tools.back());
        }
        for (int l = 0; l < GameplayScene::kLevels; ++l) {
            const std::string n = std::to_string(l);
            s.levels.push_back(Hidden("Level" + n));
            g.Levels.push_back(s.levels.back());
            s.positions.push_back(Marker("Start" + n, {10.0f * l, 1.0f, 5.0f + l}, 30.0f * l));
            g.Position.push_back(s.positions.back());
            s.cubePositions.push_back(Marker("CubeAt" + n, {3.0f * l, 0.5f, -7.0f}, 15.0f * l));
            g.BlueCubePosition1.push_back(s.cubePositions.back());
            g.LevelTime.push_back(60.0f + 10.0f * l);
            g.levelInstructions.push_back("Drive to field " + n);
        }

        s.harvester = SleepingCar("Harvester", {0.0f, 0.0f, 50.0f});
        g.Harvestor = s.harvester;
        s.redCube = WithChild0("HarvesterRedCube");
        g.HarvestorRedCube = s.redCube;

        fw::GameObject *cam = fw::GameObject::Create("RCCCam");
        s.chase = cam->AddComponent<fw::ChaseCamera>();
        g.cam = cam;
        fw::GameObject *rcc = fw::GameObject::Create("RCCCamera");
        s.rccCamera = rcc->AddComponent<fw::Camera>();
        s.rccCamera->SetEnabled(false);
        g.RccCamera = rcc;

        g.BlackScreen = Hidden("BlackScreen");
        g.StartEngineBtn = Hidden("StartEngineBtn");
        g.InstructionPanel = Hidden("InstructionPanel");
        g.ControlButtons = Hidden("ControlButtons");
        g.Farmer = Hidden("Farmer");
        g.joystickk = Hidden("Joystick");
        g.DragImage = Hidden("DragImage");
        s.cube = fw::GameObject::Create("BlueCube");
        g.Cube = s.cube;

        s.levelLabel = fw::GameObject::Create("LevelLabel")->AddComponent<fw::Text>();
        s.levelLabel->text = "00";
        g.currentlevel = s.levelLabel;
        for (int i = 0; i < 2; ++i) {
            s.cash.push_back(
                fw::GameObject::Create("Cash" + std::to_string(i))->AddComponent<fw::Text>());
            g.totalcoin.push_back(s.cash.back());
        }
        s.instructions = fw::GameObject::Create("InstructionText", g.InstructionPanel.get())
                             ->AddComponent<fw::Text>();
        g.instructionText = s.instructions;
        s.progress = Hidden("ProgressBar")->AddComponent<fw::Slider>();
        g.progressBar = s.progress;

        if (tweak)
            tweak(s);
    });
    return s;
}

// Statics that outlive an engine: the menus' choices, the controller's flags, the vehicle
// package's hooks and the saved keys.
struct GameplayTest : ::testing::Test {
    fw::Engine engine;

    void SetUp() override {
        fw::Log::SetEcho(false);
        fw::Log::Clear();
        fw::PlayerPrefs::DeleteAll();
        LevelSelection::LevelNo = 2;
        Garage::_index = 1;
        GamePlay::Engine = false;
        fw::VehicleHooks::engineSoundGate = nullptr;
        fw::VehicleSceneManager::DeRegisterPlayerVehicle();
    }
    void TearDown() override {
        fw::VehicleHooks::engineSoundGate = nullptr;
        fw::Log::SetEcho(true);
    }

    static int ErrorLines() {
        int n = 0;
        for (const fw::LogLine &l : fw::Log::Lines())
            n += l.level == fw::LogLevel::Error;
        return n;
    }
    static std::string Errors() {
        std::string all;
        for (const fw::LogLine &l : fw::Log::Lines())
            if (l.level == fw::LogLevel::Error)
                all += l.text + "\n";
        return all;
    }
};
