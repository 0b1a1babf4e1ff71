// The gameplay scene: the level controller with its panels and buttons, two vehicles (children
// 0..4, each with its tools and trigger script), the harvester, the walk-in farmer, the parked
// areas, and per level an object group holding the job's volumes and its finish volume.
#include "GamePlayHud.h"
#include "SceneKit.h"
#include "Scenes.h"
#include "gameplay/CameraDragArea.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/CustomJoystick.h"
#include "gameplay/GamePlay.h"
#include "gameplay/Harvestor.h"
#include "gameplay/Player.h"
#include "gameplay/RotateObject.h"
#include "gameplay/SimpleCameraRotate.h"
#include "gameplay/SimpleJoystickController.h"
#include "gameplay/TractorTrigger.h"
#include "menus/FarmerApplier.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/DrivingControls.h"

namespace scenes {
namespace {

using namespace kit;

constexpr int kHarvestLevel = 6;
constexpr int kWheatRows = 4;    // across the harvester's path
constexpr int kWheatUnits = 400; // the harvest level ends at 400 cut units
constexpr float kWheatStep = 1.0f;

fw::GameObject *Marker(const std::string &name, glm::vec3 at, float yawDegrees,
                       fw::GameObject *parent = nullptr) {
    fw::GameObject *o = Obj(name, parent);
    o->transform().SetPosition(at);
    o->transform().SetRotation(fw::Quat::Euler(0.0f, yawDegrees, 0.0f));
    return o;
}

fw::GameObject *WithChild0(const std::string &name, fw::GameObject *parent = nullptr) {
    fw::GameObject *o = Obj(name, parent);
    Hidden(name + "Part", o);
    return o;
}

fw::Animator *Anim(const std::string &name, fw::GameObject *parent) {
    auto *a = Obj(name, parent)->AddComponent<fw::Animator>();
    a->SetEnabled(false);
    return a;
}

fw::AudioSource *Sound(const std::string &name, fw::GameObject *parent) {
    auto *s = Obj(name, parent)->AddComponent<fw::AudioSource>();
    s->playOnAwake = false;
    s->clip = fw::AudioClip::Create(name, 44100 * 5, 1, 44100);
    return s;
}

// A vehicle asleep where it is parked: inactive, car controller off, kinematic, until the
// level wakes it.
fw::GameObject *Vehicle(const std::string &name, glm::vec3 at, glm::vec3 size) {
    fw::GameObject *o = Hidden(name);
    o->transform().SetPosition(at);
    auto *rb = o->AddComponent<fw::Rigidbody>();
    rb->isKinematic = true;
    o->AddComponent<fw::BoxCollider>()->SetSize(size);
    o->AddComponent<fw::CarController>()->SetEnabled(false);
    return o;
}

void LayPlayerScript(fw::GameObject *v, GamePlay &g, fw::ChaseCamera *chase, int index) {
    const std::string n = std::to_string(index);
    auto *p = v->AddComponent<Player>();
    p->cam = g.cam;
    p->rccCamera = chase;
    p->RccCam = chase;
    p->Hull = Hidden("Hull" + n, v);
    p->Rotavator = Hidden("Rotavator" + n, v);
    p->Seeding = Hidden("Seeding" + n, v);
    p->Seprey = Hidden("Sprayer" + n, v);
    p->hull = Anim("HullAnim" + n, v);
    p->rotavator = Anim("RotavatorAnim" + n, v);
    p->seeding = Anim("SeedingAnim" + n, v);
    p->speray = Anim("SprayerAnim" + n, v);
    p->HullPertical = Hidden("HullDust" + n, v);
    p->rotavatorpartical = Hidden("RotavatorDust" + n, v);
    p->Seedingpartical = Hidden("SeedingDust" + n, v);
    p->Sepreypartical = Hidden("SprayMist" + n, v);
    fw::GameObject *axle = Obj("RotavatorAxle" + n, v);
    axle->AddComponent<RotateObject>()->SetEnabled(false);
    p->RotavatorExle = axle;
    p->Driver = Obj("Driver" + n, v);
}

// Each level's object group: child 0 and the loose tool (child 1) that the completion and the
// tool attach look for, plus the finish volume that completes the level.
fw::GameObject *LayLevel(int level, GamePlay &g) {
    const std::string n = std::to_string(level);
    fw::GameObject *group = Hidden("Level" + n);
    Obj("Level" + n + "Field", group);
    Obj("Level" + n + "LooseTool", group);
    const glm::vec3 finish{10.0f * level, 1.0f, 150.0f};
    Volume("Level" + n + "Finish", "complate", finish, {6.0f, 4.0f, 6.0f}, group);
    g.Position.emplace_back(Marker("Start" + n, {10.0f * level, 0.6f, 0.0f}, 0.0f));
    g.StartScene.emplace_back(Hidden("StartScene" + n));
    g.BlueCubePosition1.emplace_back(Marker("CubeAt" + n, {10.0f * level, 0.5f, 20.0f}, 0.0f));
    g.BlueCubePosition2.emplace_back(Marker("CubeAt2_" + n, {10.0f * level, 0.5f, 40.0f}, 0.0f));
    return group;
}

// The harvest level's wheat: a strip kWheatRows wide, cut as the harvester drives along it.
void LayWheat(fw::GameObject *group, glm::vec3 start) {
    Volume("Roller", "Roller", start + glm::vec3{0.0f, 0.0f, -2.0f}, {6.0f, 3.0f, 1.0f}, group);
    for (int i = 0; i < kWheatUnits; ++i) {
        const float x = (static_cast<float>(i % kWheatRows) - 1.5f) * kWheatStep;
        const float z = static_cast<float>(i / kWheatRows) * kWheatStep;
        fw::GameObject *w = Volume("Wheat" + std::to_string(i), "WHEAT",
                                   start + glm::vec3{x, 0.0f, z}, glm::vec3{0.5f}, group);
        Obj("Standing", w);
        Hidden("Cut", w);
    }
}

} // namespace

void BuildGamePlay(const Content &c) {
    fw::GameObject *root = Obj("GamePlay");
    auto *g = root->AddComponent<GamePlay>();

    fw::GameObject *ground = Obj("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<fw::BoxCollider>()->SetSize({2000.0f, 1.0f, 2000.0f});

    // Cameras: the vehicle package's chase camera and the gameplay camera.
    fw::GameObject *cam = Obj("RCCCamera");
    auto *chase = cam->AddComponent<fw::ChaseCamera>();
    g->cam = cam;
    fw::GameObject *rcc = Obj("GameplayCamera");
    rcc->AddComponent<fw::Camera>()->SetEnabled(false);
    g->RccCamera = rcc;
    fw::GameObject *startCam = Hidden("StartSceneCamera");
    g->StartSceneCamera = startCam;

    // Vehicles at the top of the hierarchy, parked for the walk-in level.
    const std::size_t vehicles = c.vehiclePrices.size();
    for (std::size_t v = 0; v < vehicles; ++v) {
        const std::string n = std::to_string(v);
        const glm::vec3 parked{-8.0f + 16.0f * static_cast<float>(v), 0.6f, -20.0f};
        fw::GameObject *car = Vehicle("Tractor" + n, parked, {2.4f, 1.2f, 4.0f});
        Obj("Body", car);
        Obj("Wheels", car);
        Obj("Cabin", car);
        Hidden("DrivenParts", car); // child 3: shown while driven
        Hidden("ParkedParts", car); // child 4: shown while the farmer walks
        g->Player.emplace_back(car);
        LayPlayerScript(car, *g, chase, static_cast<int>(v));
        g->TracterLine.emplace_back(WithChild0("GuideLine" + n));
        g->TractorTools.emplace_back(WithChild0("Plough" + n));
        g->Particals.emplace_back(WithChild0("Fireworks" + n));
        g->MachineAttachScene.emplace_back(Hidden("MachineAttach" + n));
        g->RotvaterAttachScene.emplace_back(Hidden("RotavatorAttach" + n));
        g->SeedingAttachScene.emplace_back(Hidden("SeedingAttach" + n));
        g->SepreyAttachScene.emplace_back(Hidden("SprayerAttach" + n));
        g->TrollyAttched.emplace_back(Hidden("TrolleyAttach" + n));
        // The parked area: the farmer stepping in chooses this vehicle.
        fw::GameObject *area = Volume("ParkedArea" + n, "Untagged", parked, {6.0f, 3.0f, 7.0f});
        area->AddComponent<TractorTrigger>()->TrctorIndex = static_cast<std::int32_t>(v);
    }

    for (std::size_t l = 0; l < c.levels.size(); ++l) {
        g->Levels.emplace_back(LayLevel(static_cast<int>(l), *g));
        g->LevelTime.push_back(c.levels[l].time);
        g->levelInstructions.push_back(c.levels[l].instructions);
    }

    // The harvester and its wheat.
    fw::GameObject *harvester = Vehicle("Harvester", {40.0f, 0.6f, -40.0f}, {4.5f, 2.0f, 6.0f});
    // Woken only for the harvest level, which drives it at once: no kinematic sleep here.
    harvester->GetComponent<fw::Rigidbody>()->isKinematic = false;
    auto *h = harvester->AddComponent<Harvestor>();
    h->Roller = Anim("Reel", harvester);
    h->objects = Anim("ReelParts", harvester);
    g->Harvestor = harvester;
    g->HarvestorRedCube = WithChild0("HarvesterRedCube");
    g->ParticalsHarv = WithChild0("HarvestFireworks");
    g->HarvestorSscene = Hidden("HarvesterScene");
    LayWheat(g->Levels.at(kHarvestLevel).get(),
             g->Position.at(kHarvestLevel)->transform().position() + glm::vec3{0, 0, 8});

    // Work objects and cut-scenes.
    g->TubewailPosition = Marker("TubewailPosition", {70.0f, 0.6f, 30.0f}, 270.0f);
    g->TubewailScene = Hidden("TubewellScene");
    g->Trolley = Obj("Trolley");
    g->Trolley->transform().SetPosition({40.0f, 0.6f, 30.0f});
    g->Cube = Obj("BlueCube");
    g->Attachcube = Obj("AttachCube");
    g->L2CompleteField = Hidden("L2CompleteField");
    g->L3AttachPosition = Marker("L3AttachPosition", {30.0f, 0.6f, 10.0f}, 90.0f);
    g->L4AttachPosition = Marker("L4AttachPosition", {40.0f, 0.6f, 10.0f}, 90.0f);
    g->L6AttachPosition = Marker("L6AttachPosition", {60.0f, 0.6f, 10.0f}, 90.0f);
    g->Attachpos = Marker("Attachpos", {40.0f, 0.6f, 26.0f}, 0.0f);
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        g->Level2Triggers.emplace_back(Obj("L2Trigger" + n));
        g->Level3Triggers.emplace_back(Obj("L3Trigger" + n));
        g->Level4Triggers.emplace_back(WithChild0("L4Trigger" + n));
        fw::GameObject *lifted = Hidden("L6Trigger" + n);
        Obj("L6Trigger" + n + "Low", lifted);
        g->Level6Triggers.emplace_back(lifted);
    }

    // The walk-in farmer.
    fw::GameObject *farmer = Hidden("Farmer");
    farmer->tag = "Char";
    farmer->transform().SetPosition({0.0f, 1.0f, -10.0f});
    auto *body = farmer->AddComponent<fw::Rigidbody>();
    farmer->AddComponent<fw::BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    auto *walk = farmer->AddComponent<SimpleJoystickController>();
    auto *legs = farmer->AddComponent<fw::Animator>();
    legs->AddParameter("Speed");
    walk->animator = legs;
    walk->rb = body;
    auto *skin = farmer->AddComponent<FarmerApplier>();
    auto *model = Obj("FarmerModel", farmer)->AddComponent<fw::Renderer>();
    std::vector<fw::Material> materials(1);
    for (const MaterialTextureSet &set : c.farmerSkins)
        if (static_cast<std::size_t>(set.materialIndex) >= materials.size())
            materials.resize(static_cast<std::size_t>(set.materialIndex) + 1);
    model->SetMaterials(materials);
    skin->farmerRenderer = model;
    skin->materialTextureSets = c.farmerSkins;
    g->Farmer = farmer;
    fw::GameObject *followCam = Obj("FarmerCamera");
    followCam->AddComponent<CameraFollow>()->target = farmer;
    auto *orbit = followCam->AddComponent<SimpleCameraRotate>();
    walk->cameraTransform = followCam;

    BuildGamePlayHud(c, *g, *walk, *orbit);

    g->fireworks = Sound("FireworksSound", root);
    g->CompleteS = Sound("CompleteSound", root);
}

} // namespace scenes
