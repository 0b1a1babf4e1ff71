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
#include "gameplay/Player.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "menus/MusicScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/ProcessState.h"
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
    fw::Text *timer = nullptr;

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
        s.timer = fw::GameObject::Create("Timer")->AddComponent<fw::Text>();
        s.timer->text = "--:--"; // the scene's own text until the count-down writes it
        g.Timer = s.timer;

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
        fw::ResetProcessState();
        fw::PlayerPrefs::DeleteAll();
        LevelSelection::LevelNo = 2;
        Garage::_index = 1;
    }
    void TearDown() override {
        fw::ResetProcessState();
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

// ---- the level's end and its cut-scenes -------------------------------------------------------

// A sound that plays long enough to be heard stopping.
inline fw::AudioSource *Sound(const std::string &name) {
    auto *source = fw::GameObject::Create(name)->AddComponent<fw::AudioSource>();
    source->playOnAwake = false;
    source->clip = fw::AudioClip::Create(name, 44100 * 30, 1, 44100);
    return source;
}

// Objects of the timer, completion, pause and cut-scene steps, added to a scene build (use it
// inside the tweak of BuildGameplayScene). Each level group gets child 0 and the loose tool as
// child 1; each vehicle carries its trigger script with hidden tools; the trigger lists hold two
// objects each, the Level6Triggers ones hidden with child 0 low; every panel, cover and
// cut-scene starts hidden, the trolley and its marker shown.
struct LevelEnd {
    fw::Text *completeTimer = nullptr;
    fw::Text *percentage = nullptr;
    fw::AudioSource *fireworks = nullptr;
    fw::AudioSource *completeSound = nullptr;
    std::vector<fw::GameObject *> cubePositions2;
    std::vector<Player *> scripts; // per vehicle
    fw::GameObject *l3 = nullptr, *l4 = nullptr, *l6 = nullptr, *attachpos = nullptr;
    fw::GameObject *tubewellAt = nullptr;
};

inline LevelEnd LayLevelEnd(GameplayScene &s) {
    LevelEnd e;
    GamePlay &g = *s.gp;
    g.CompletePanel = Hidden("CompletePanel");
    g.FailPanel = Hidden("FailPanel");
    g.PausePanel = Hidden("PausePanel");
    g.BlackPanel = Hidden("BlackPanel");
    g.StartSceneCamera = Hidden("StartSceneCamera");
    g.TubewailScene = Hidden("TubewellScene");
    g.HarvestorSscene = Hidden("HarvesterScene");
    g.Trolley = fw::GameObject::Create("Trolley");
    g.Attachcube = fw::GameObject::Create("AttachCube");
    g.DriveBtn = Hidden("DriveBtn");
    e.l3 = Marker("L3AttachPosition", {31.0f, 0.0f, 3.0f}, 90.0f);
    e.l4 = Marker("L4AttachPosition", {41.0f, 0.0f, 4.0f}, 120.0f);
    e.l6 = Marker("L6AttachPosition", {61.0f, 0.0f, 6.0f}, 200.0f);
    e.attachpos = Marker("Attachpos", {-5.0f, 0.0f, 12.0f}, 45.0f);
    e.tubewellAt = Marker("TubewailPosition", {7.0f, 0.0f, 70.0f}, 270.0f);
    g.L3AttachPosition = e.l3;
    g.L4AttachPosition = e.l4;
    g.L6AttachPosition = e.l6;
    g.Attachpos = e.attachpos;
    g.TubewailPosition = e.tubewellAt;

    e.completeTimer = fw::GameObject::Create("CompleteTimer")->AddComponent<fw::Text>();
    e.completeTimer->text = "--:--";
    g.CompleteTimer = e.completeTimer;
    e.percentage = fw::GameObject::Create("Percentage")->AddComponent<fw::Text>();
    g.percentageText = e.percentage;
    e.fireworks = Sound("Fireworks");
    g.fireworks = e.fireworks;
    e.completeSound = Sound("CompleteSound");
    g.CompleteS = e.completeSound;
    g.ParticalsHarv = WithChild0("ParticalsHarv");

    for (int v = 0; v < GameplayScene::kVehicles; ++v) {
        const std::string n = std::to_string(v);
        g.Particals.push_back(WithChild0("Particals" + n));
        g.MachineAttachScene.push_back(Hidden("MachineAttach" + n));
        g.RotvaterAttachScene.push_back(Hidden("RotavatorAttach" + n));
        g.SeedingAttachScene.push_back(Hidden("SeedingAttach" + n));
        g.SepreyAttachScene.push_back(Hidden("SprayerAttach" + n));
        g.TrollyAttched.push_back(Hidden("TrolleyAttach" + n));
        Player *script = s.vehicle(v)->AddComponent<Player>();
        script->cam = g.cam;
        script->Rotavator = Hidden("Rotavator" + n, s.vehicle(v));
        script->Seeding = Hidden("Seeding" + n, s.vehicle(v));
        script->Seprey = Hidden("Sprayer" + n, s.vehicle(v));
        e.scripts.push_back(script);
    }
    for (int l = 0; l < GameplayScene::kLevels; ++l) {
        fw::GameObject::Create("Level" + std::to_string(l) + "/0", s.levels.at(l));
        fw::GameObject::Create("Level" + std::to_string(l) + "/LooseTool", s.levels.at(l));
        e.cubePositions2.push_back(
            Marker("CubeAt2_" + std::to_string(l), {-3.0f * l, 0.5f, 9.0f}, 10.0f * l));
        g.BlueCubePosition2.push_back(e.cubePositions2.back());
    }
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        g.Level2Triggers.push_back(fw::GameObject::Create("L2Trigger" + n));
        g.Level3Triggers.push_back(fw::GameObject::Create("L3Trigger" + n));
        g.Level4Triggers.push_back(WithChild0("L4Trigger" + n));
        fw::GameObject *lifted = Hidden("L6Trigger" + n);
        fw::GameObject *low = fw::GameObject::Create("L6Trigger" + n + "/0", lifted);
        low->transform().SetPosition({2.0f * i, -3.0f, 8.0f});
        g.Level6Triggers.push_back(lifted);
    }
    return e;
}
