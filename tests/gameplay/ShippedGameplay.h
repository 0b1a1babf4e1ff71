#pragma once
// The shipped gameplay scene, built by the production builder (scenes::BuildGamePlay) from a
// small content fixture: ten levels (0 walk-in, 6 harvest) with easy-to-read markers, two garage
// vehicles, and the few work objects the level's end walks. The tests get handles to what they
// look at. Two things differ from the shipped game, both so that poses stay readable: the
// vehicles and the harvester float without gravity, and their markers stand high enough that
// the wheels never reach the ground.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/GamePlay.h"
#include "gameplay/Player.h"
#include "gameplay/RotateObject.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "menus/MusicScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/ProcessState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"
#include "scenes/Scenes.h"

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

// ---- the content fixture ----------------------------------------------------------------------

// The shipped content file with ten levels of the fixture's own, whose markers tell apart by level:
// start (10 l, 3, 5 + l) turned 30 l degrees, the cube's first place (3 l, 0.5, -7) turned 15 l,
// its second (-3 l, 0.5, 9) turned 10 l, time limit 60 + 10 l s, instructions "Drive to field l".
// The level's end lists hold two objects each (Level6Triggers hidden, with child 0 low), every
// vehicle two wheattrigger objects; the pose markers of the attach, hitch and tube-well sequences
// stand apart. No trigger volume is laid, so nothing fires unless a test asks for it.
inline scenes::Content FixtureContent() {
    using scenes::Pose;
    // The shipped vehicles, prices and farmer; the levels are the fixture's own.
    static const scenes::Content shipped = [] {
        std::ifstream in(scenes::Content::DefaultFile());
        std::ostringstream text;
        text << in.rdbuf();
        scenes::Content read = scenes::Content::Parse(text.str(), "content.json");
        read.layout = scenes::Layout::Load(scenes::Layout::DefaultFile());
        return read;
    }();
    scenes::Content c = shipped;
    c.levels.clear();
    c.levels.resize(10);
    for (int l = 0; l < 10; ++l) {
        scenes::LevelContent &lc = c.levels[static_cast<std::size_t>(l)];
        const float f = static_cast<float>(l);
        lc.time = 60.0f + 10.0f * f;
        lc.instructions = "Drive to field " + std::to_string(l);
        lc.start = {{10.0f * f, 3.0f, 5.0f + f}, 30.0f * f};
        lc.cube1 = {{3.0f * f, 0.5f, -7.0f}, 15.0f * f};
        lc.cube2 = {{-3.0f * f, 0.5f, 9.0f}, 10.0f * f};
        lc.route = {scenes::RouteLeg{10.0f, {{0.0f, 0.0f}}, false}};
    }
    scenes::LevelContent &walkIn = c.levels[0];
    walkIn.farmer = Pose{{0.0f, 1.0f, -60.0f}, 0.0f};
    walkIn.parked = {Pose{{-20.0f, 3.0f, -30.0f}, 0.0f}, Pose{{20.0f, 3.0f, -30.0f}, 0.0f}};
    c.levels[2].attachPose = Pose{{33.0f, 3.0f, 3.0f}, 90.0f};
    c.levels[3].attachPose = Pose{{43.0f, 3.0f, 4.0f}, 120.0f};
    c.levels[5].attachPose = Pose{{63.0f, 3.0f, 6.0f}, 200.0f};
    c.levels[4].attachPose = Pose{{-5.0f, 3.0f, 12.0f}, 45.0f};
    c.levels[4].trolley = Pose{{-40.0f, 0.6f, 40.0f}, 0.0f};
    c.levels[4].tubewellPose = Pose{{7.0f, 3.0f, 70.0f}, 270.0f};
    c.levels[4].sprinkler = scenes::SprinklerSpec{{-60.0f, 0.5f, 60.0f}, 3.0f, 0.0f};
    c.levels[7].harvesterScene = Pose{{-60.0f, 0.0f, -60.0f}, 0.0f};
    for (int l : {2, 3, 5})
        c.levels[static_cast<std::size_t>(l)].tool = Pose{{-50.0f, 0.5f, 10.0f * l}, 0.0f};

    auto objects = [](const std::string &name, const std::string &list, glm::vec3 at, bool hidden,
                      std::vector<scenes::ChildSpec> children) {
        scenes::VolumeSpec v;
        v.name = name;
        v.at = at;
        v.collider = false;
        v.hidden = hidden;
        v.gridX = 2;
        v.stepX = 2.0f;
        v.children = std::move(children);
        v.list = list;
        return v;
    };
    c.levels[1].volumes.push_back(objects("L2Trigger", "Level2Triggers", {0, 0, 0}, false, {}));
    c.levels[2].volumes.push_back(objects("L3Trigger", "Level3Triggers", {0, 0, 0}, false, {}));
    c.levels[3].volumes.push_back(
        objects("L4Trigger", "Level4Triggers", {0, 0, 0}, false, {{"L4TriggerPart", false}}));
    c.levels[5].volumes.push_back(objects("L6Trigger", "Level6Triggers", {0.0f, -3.0f, 8.0f}, true,
                                          {{"L6TriggerLow", true}}));
    c.levels[2].volumes.push_back(objects("Wheat", "wheattrigger", {0, 0, 0}, false, {}));
    return c;
}

// ---- handles on the built scene ---------------------------------------------------------------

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

template <class T> std::vector<T *> Raw(const std::vector<fw::Ref<T>> &refs) {
    std::vector<T *> out;
    for (const auto &r : refs)
        out.push_back(r.get());
    return out;
}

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
        scenes::BuildGamePlay(FixtureContent(), [&](fw::GameObject &root) {
            s.gp = root.AddComponent<TestGamePlay>();
            return s.gp;
        });
        GamePlay &g = *s.gp;
        s.vehicles = Raw(g.Player);
        s.positions = Raw(g.Position);
        s.cubePositions = Raw(g.BlueCubePosition1);
        s.levels = Raw(g.Levels);
        s.lines = Raw(g.TracterLine);
        s.tools = Raw(g.TractorTools);
        s.cash = Raw(g.totalcoin);
        s.harvester = g.Harvestor.get();
        s.redCube = g.HarvestorRedCube.get();
        s.chase = g.cam->GetComponent<fw::ChaseCamera>();
        s.rccCamera = g.RccCamera->GetComponent<fw::Camera>();
        s.progress = g.progressBar.get();
        s.levelLabel = g.currentlevel.get();
        s.instructions = g.instructionText.get();
        s.cube = g.Cube.get();
        s.timer = g.Timer.get();
        s.timer->text = "--:--"; // the scene's own text until the count-down writes it
        s.levelLabel->text = "00";
        for (fw::GameObject *v : s.vehicles)
            v->GetComponent<fw::Rigidbody>()->useGravity = false;
        s.harvester->GetComponent<fw::Rigidbody>()->useGravity = false;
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

// Handles on the timer, completion, pause and cut-scene objects of the built scene.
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
    e.l3 = g.L3AttachPosition.get();
    e.l4 = g.L4AttachPosition.get();
    e.l6 = g.L6AttachPosition.get();
    e.attachpos = g.Attachpos.get();
    e.tubewellAt = g.TubewailPosition.get();
    e.completeTimer = g.CompleteTimer.get();
    e.completeTimer->text = "--:--";
    e.percentage = g.percentageText.get();
    e.fireworks = g.fireworks.get();
    e.completeSound = g.CompleteS.get();
    e.cubePositions2 = Raw(g.BlueCubePosition2);
    for (fw::GameObject *v : s.vehicles)
        e.scripts.push_back(v->GetComponent<Player>());
    return e;
}

// ---- the vehicle's trigger table ----------------------------------------------------------------

struct VehicleRig {
    Player *player = nullptr;
    fw::GameObject *hullTool = nullptr;
    std::vector<fw::Animator *> animators; // hull, rotavator, seeding, speray
    std::vector<fw::GameObject *> effects; // the four particle effects
    RotateObject *axle = nullptr;
    std::vector<fw::GameObject *> wheat;
    fw::GameObject *completeField = nullptr;
    fw::GameObject *failPanel = nullptr;
    fw::GameObject *blackPanel = nullptr;
    fw::GameObject *harvesterScene = nullptr;
};

// A vehicle script on a vehicle a test adds, set as the scene sets its own.
inline Player *AddVehicleScript(GameplayScene &s, fw::GameObject *vehicle) {
    Player *p = vehicle->AddComponent<Player>();
    const std::string n = vehicle->name;
    p->Hull = Hidden(n + "/Hull", vehicle);
    p->Rotavator = Hidden(n + "/Rotavator", vehicle);
    p->Seeding = Hidden(n + "/Seeding", vehicle);
    p->Seprey = Hidden(n + "/Seprey", vehicle);
    fw::Animator *anims[4];
    for (int i = 0; i < 4; ++i) {
        anims[i] = fw::GameObject::Create(n + "/Anim" + std::to_string(i), vehicle)
                       ->AddComponent<fw::Animator>();
        anims[i]->SetEnabled(false);
    }
    p->hull = anims[0];
    p->rotavator = anims[1];
    p->seeding = anims[2];
    p->speray = anims[3];
    p->HullPertical = Hidden(n + "/HullFx", vehicle);
    p->rotavatorpartical = Hidden(n + "/RotavatorFx", vehicle);
    p->Seedingpartical = Hidden(n + "/SeedingFx", vehicle);
    p->Sepreypartical = Hidden(n + "/SepreyFx", vehicle);
    fw::GameObject *axle = fw::GameObject::Create(n + "/Axle", vehicle);
    axle->AddComponent<RotateObject>()->SetEnabled(false);
    p->RotavatorExle = axle;
    p->cam = s.gp->cam;
    p->RccCam = s.chase;
    return p;
}

// Handles on the vehicle script of `vehicle`: the scene's own, or a new one for a vehicle the
// test added.
inline Player *RigVehicle(GameplayScene &s, fw::GameObject *vehicle, VehicleRig *rig = nullptr) {
    Player *p = vehicle->GetComponent<Player>();
    if (!p)
        p = AddVehicleScript(s, vehicle);
    if (rig) {
        GamePlay &g = *s.gp;
        rig->player = p;
        rig->hullTool = p->Hull.get();
        rig->animators = {p->hull.get(), p->rotavator.get(), p->seeding.get(), p->speray.get()};
        rig->effects = {p->HullPertical.get(), p->rotavatorpartical.get(), p->Seedingpartical.get(),
                        p->Sepreypartical.get()};
        rig->axle = p->RotavatorExle->GetComponent<RotateObject>();
        rig->wheat = Raw(p->wheattrigger);
        rig->completeField = g.L2CompleteField.get();
        rig->failPanel = g.FailPanel.get();
        rig->blackPanel = g.BlackPanel.get();
        rig->harvesterScene = g.HarvestorSscene.get();
    }
    return p;
}

// The chosen vehicle (1) of the test's level with handles on its script; placement has
// finished, so the vehicle is awake, driven and its script has run its first frame. The engine
// has not been started.
inline GameplayScene
BuildVehicleTriggerScene(fw::Engine &engine, VehicleRig &rig,
                         const std::function<void(GameplayScene &)> &tweak = {}) {
    GameplayScene s = BuildGameplayScene(engine, [&](GameplayScene &sc) {
        RigVehicle(sc, sc.vehicle(1), &rig);
        // The engine-start step sets the level's maximum; room for every threshold here.
        sc.progress->SetMaxValue(1000.0f);
        if (tweak)
            tweak(sc);
    });
    engine.Simulate(1.3f);
    return s;
}

// A trigger volume far above the scene, so the physics step never reports it by itself.
inline fw::Collider &Volume(const std::string &tag, glm::vec3 at = {0.0f, 500.0f, 0.0f}) {
    fw::GameObject *o = fw::GameObject::Create("Volume-" + tag);
    o->tag = tag;
    o->transform().SetPosition(at);
    auto *c = o->AddComponent<fw::BoxCollider>();
    c->SetTrigger(true);
    return *c;
}

// A volume with `children` hidden children.
inline fw::Collider &VolumeWithChildren(const std::string &tag, int children) {
    fw::Collider &c = Volume(tag);
    for (int i = 0; i < children; ++i)
        Hidden(c.gameObject().name + "/" + std::to_string(i), &c.gameObject());
    return c;
}

inline bool Enter(fw::Component &c, fw::Collider &other) {
    return fw::Engine::Guard(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
}
inline bool Exit(fw::Component &c, fw::Collider &other) {
    return fw::Engine::Guard(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
}
inline bool Crash(fw::Component &c, fw::Collider &self, fw::Collider &other) {
    fw::Collision hit(self, other);
    return fw::Engine::Guard(c, "OnCollisionEnter", [&] { c.OnCollisionEnter(hit); });
}

// Error lines raised by one class's callbacks (the controller's own sequences may log more).
inline int ErrorsOf(const std::string &typeName) {
    int n = 0;
    for (const fw::LogLine &l : fw::Log::Lines())
        n += l.level == fw::LogLevel::Error &&
             l.text.find("Exception in " + typeName + ".") != std::string::npos;
    return n;
}
