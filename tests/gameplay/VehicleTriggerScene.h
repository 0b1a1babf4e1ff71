#pragma once
// The gameplay scene of GameplayScene.h with a vehicle script on the chosen vehicle, its tools,
// effects, animators and axle, the level's completion field and panels, and helpers that hand a
// trigger entry, exit or crash to a component the way the physics step does: inside the
// engine's exception boundary.
#include <string>
#include <vector>

#include "GameplayScene.h"
#include "gameplay/Player.h"
#include "gameplay/RotateObject.h"
#include "platform/engine/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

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

// Adds a fully set vehicle script to `vehicle`, as the designer would.
inline Player *RigVehicle(GameplayScene &s, fw::GameObject *vehicle, VehicleRig *rig = nullptr) {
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
    RotateObject *turn = axle->AddComponent<RotateObject>();
    turn->SetEnabled(false);
    p->RotavatorExle = axle;
    p->cam = s.gp->cam;
    p->RccCam = s.chase;
    std::vector<fw::GameObject *> wheat;
    for (int i = 0; i < 2; ++i) {
        wheat.push_back(fw::GameObject::Create(n + "/Wheat" + std::to_string(i)));
        p->wheattrigger.push_back(wheat.back());
    }
    if (rig) {
        rig->player = p;
        rig->hullTool = p->Hull.get();
        rig->animators.assign(anims, anims + 4);
        rig->effects = {p->HullPertical.get(), p->rotavatorpartical.get(), p->Seedingpartical.get(),
                        p->Sepreypartical.get()};
        rig->axle = turn;
        rig->wheat = wheat;
    }
    return p;
}

// Level 1 with the chosen vehicle (1) rigged; placement has finished, so the vehicle is awake,
// driven and its script has run its first frame. The engine has not been started.
inline GameplayScene
BuildVehicleTriggerScene(fw::Engine &engine, VehicleRig &rig,
                         const std::function<void(GameplayScene &)> &tweak = {}) {
    GameplayScene s = BuildGameplayScene(engine, [&](GameplayScene &sc) {
        GamePlay &g = *sc.gp;
        RigVehicle(sc, sc.vehicle(1), &rig);
        rig.completeField = Hidden("L2CompleteField");
        g.L2CompleteField = rig.completeField;
        rig.failPanel = Hidden("FailPanel");
        g.FailPanel = rig.failPanel;
        g.CompletePanel = Hidden("CompletePanel");
        for (int l = 0; l < GameplayScene::kLevels; ++l)
            g.BlueCubePosition2.push_back(
                Marker("CubeNext" + std::to_string(l), {-4.0f * l, 0.5f, 9.0f}, 5.0f * l));
        // Covers, cut-scenes and markers of the trolley, tube-well and harvester sequences.
        rig.blackPanel = Hidden("BlackPanel");
        g.BlackPanel = rig.blackPanel;
        g.StartSceneCamera = Hidden("StartSceneCamera");
        rig.harvesterScene = Hidden("HarvesterScene");
        g.HarvestorSscene = rig.harvesterScene;
        g.TubewailScene = Hidden("TubewellScene");
        g.TubewailPosition = Marker("TubewailPosition", {7.0f, 0.0f, 70.0f}, 270.0f);
        g.Trolley = fw::GameObject::Create("Trolley");
        g.Attachcube = Hidden("AttachCube");
        g.Attachpos = Marker("Attachpos", {-5.0f, 0.0f, 12.0f}, 45.0f);
        for (int v = 0; v < GameplayScene::kVehicles; ++v)
            g.TrollyAttched.push_back(Hidden("TrolleyAttach" + std::to_string(v)));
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
