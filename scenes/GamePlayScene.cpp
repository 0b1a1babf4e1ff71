// The gameplay scene: the level controller with its panels and buttons, the garage's vehicles
// (children 0..4, each with its tools, hitch point and trigger script), the harvester, the
// walk-in farmer with its orbit camera, and per level an object group holding the job's volumes,
// units and props as data/levels.json lays them out.
#include "AutopilotRoute.h"
#include "GamePlayHud.h"
#include "SceneKit.h"
#include "Scenes.h"
#include "gameplay/CameraDragArea.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/CustomJoystick.h"
#include "gameplay/GamePlay.h"
#include "gameplay/Harvestor.h"
#include "gameplay/ObjectEnabl.h"
#include "gameplay/ObjectRotation.h"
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
#include "platform/vehicle/Trailer.h"

#include <algorithm>

namespace scenes {
namespace {

using namespace kit;

constexpr int kHarvestLevel = 6;

fw::GameObject *Marker(const std::string &name, glm::vec3 at, float yawDegrees,
                       fw::GameObject *parent = nullptr) {
    fw::GameObject *o = Obj(name, parent);
    o->transform().SetPosition(at);
    o->transform().SetRotation(fw::Quat::Euler(0.0f, yawDegrees, 0.0f));
    return o;
}

fw::GameObject *Marker(const std::string &name, const Pose &p, fw::GameObject *parent = nullptr) {
    return Marker(name, p.at, p.yaw, parent);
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
    auto *s = Route(Obj(name, parent)->AddComponent<fw::AudioSource>());
    s->playOnAwake = false;
    s->clip = fw::AudioClip::Create(name, 44100 * 5, 1, 44100);
    return s;
}

void LayPlayerScript(fw::GameObject *v, GamePlay &g, fw::ChaseCamera *chase, int index,
                     fw::GameObject *hull) {
    const std::string n = std::to_string(index);
    auto *p = v->AddComponent<Player>();
    p->cam = g.cam;
    p->rccCamera = chase;
    p->RccCam = chase;
    p->Hull = hull;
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
    fw::GameObject *axle = Obj("RotavatorAxle" + n, p->Rotavator.get());
    axle->AddComponent<RotateObject>()->SetEnabled(false);
    p->RotavatorExle = axle;
    p->Driver = Obj("Driver" + n, v);
}

GamePlay::SceneObjects *ControllerList(GamePlay &g, const std::string &name) {
    if (name == "Level2Triggers")
        return &g.Level2Triggers;
    if (name == "Level3Triggers")
        return &g.Level3Triggers;
    if (name == "Level4Triggers")
        return &g.Level4Triggers;
    if (name == "Level6Triggers")
        return &g.Level6Triggers;
    return nullptr;
}

// One volume entry of the level file: a single object, or its grid or ring of copies.
void LayVolumes(const VolumeSpec &v, fw::GameObject *group, GamePlay &g) {
    const int n = v.count();
    for (int i = 0; i < n; ++i) {
        const std::string name = n == 1 ? v.name : v.name + std::to_string(i);
        fw::GameObject *o = Obj(name, group);
        o->tag = v.tag;
        o->transform().SetPosition(v.Position(i));
        if (v.collider) {
            auto *box = o->AddComponent<fw::BoxCollider>();
            box->SetSize(v.size);
            box->SetTrigger(!v.solid);
        }
        for (const ChildSpec &c : v.children) {
            fw::GameObject *child = Obj(c.name, o);
            child->SetActive(c.shown);
        }
        if (v.script == "ObjectEnabl")
            o->AddComponent<ObjectEnabl>();
        if (v.hidden)
            o->SetActive(false);
        if (GamePlay::SceneObjects *list = ControllerList(g, v.list))
            list->emplace_back(o);
        if (v.list == "wheattrigger")
            for (const auto &car : g.Player)
                car->GetComponent<Player>()->wheattrigger.emplace_back(o);
    }
}

// Each level's object group: child 0 (the field) and child 1 (the loose tool an attach
// sequence takes away), then the level's volumes and units.
fw::GameObject *LayLevel(int level, const LevelContent &l, GamePlay &g) {
    const std::string n = std::to_string(level);
    fw::GameObject *group = Hidden("Level" + n);
    Obj("Level" + n + "Field", group);
    fw::GameObject *tool = Marker("Level" + n + "LooseTool", l.tool.value_or(l.start), group);
    Obj("Level" + n + "ToolModel", tool);
    for (const VolumeSpec &v : l.volumes)
        LayVolumes(v, group, g);
    g.Position.emplace_back(Marker("Start" + n, l.start));
    g.StartScene.emplace_back(Hidden("StartScene" + n));
    g.BlueCubePosition1.emplace_back(Marker("CubeAt" + n, l.cube1));
    g.BlueCubePosition2.emplace_back(Marker("CubeAt2_" + n, l.cube2));
    g.LevelTime.push_back(l.time);
    g.levelInstructions.push_back(l.instructions);
    return group;
}

// Per-vehicle cut-scene objects, standing where their sequence plays.
fw::GameObject *CutScene(const std::string &name, const std::optional<Pose> &at) {
    fw::GameObject *o = Hidden(name);
    if (at) {
        o->transform().SetPosition(at->at);
        o->transform().SetRotation(fw::Quat::Euler(0.0f, at->yaw, 0.0f));
    }
    Obj(name + "Model", o);
    return o;
}

// The trolley: a real trailer whose hook meets the hitch point of a vehicle placed behind it.
// It slides on its skids, so it weighs a tenth of the lightest tractor: every garage vehicle
// pulls it, also with the low torque the level's volumes tune in.
fw::GameObject *LayTrolley(const Pose &at, fw::GameObject *group, float tractorMass) {
    fw::GameObject *t = Marker("Trolley", at, group);
    auto *rb = t->AddComponent<fw::Rigidbody>();
    rb->mass = tractorMass / 10.0f;
    rb->drag = 0.2f;
    rb->angularDrag = 2.0f;
    t->AddComponent<fw::BoxCollider>()->SetSize({2.2f, 1.0f, 4.0f});
    auto *trailer = t->AddComponent<fw::Trailer>();
    trailer->hookPoint = {0.0f, 0.0f, 2.5f};
    trailer->hitchDistance = 0.8f;
    Obj("TrolleyBox", t);
    return t;
}

// The tube-well's cut-scene: a sprinkler arm whose nozzle (tagged as the water) sweeps the
// units laid round it.
fw::GameObject *LayTubewellScene(const LevelContent &l) {
    fw::GameObject *scene = Hidden("TubewellScene");
    const SprinklerSpec &s = *l.sprinkler;
    scene->transform().SetPosition(s.at);
    Obj("TubewellPump", scene);
    fw::GameObject *arm = Obj("SprinklerArm", scene);
    auto *turn = arm->AddComponent<ObjectRotation>();
    turn->speed = s.speed;
    turn->y = true;
    fw::GameObject *nozzle = Obj("SprinklerWater", arm);
    nozzle->tag = "greenwheat";
    nozzle->transform().SetLocalPosition({0.0f, 0.0f, s.arm});
    auto *body = nozzle->AddComponent<fw::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto *spray = nozzle->AddComponent<fw::SphereCollider>();
    spray->SetRadius(0.4f);
    spray->SetTrigger(true);
    return scene;
}

struct Cameras {
    fw::ChaseCamera *chase;
    CameraFollow *follow;
};

// The vehicle package's chase camera moves its object, the gameplay camera rides on it; the
// cut-scene camera watches the trolley.
Cameras LayCameras(GamePlay &g) {
    fw::GameObject *cam = Obj("RCCCamera");
    auto *chase = cam->AddComponent<fw::ChaseCamera>();
    g.cam = cam;
    fw::GameObject *rcc = Obj("GameplayCamera", cam);
    rcc->AddComponent<fw::Camera>()->SetEnabled(false);
    g.RccCamera = rcc;
    fw::GameObject *startCam = Hidden("StartSceneCamera");
    startCam->AddComponent<fw::Camera>();
    auto *follow = startCam->AddComponent<CameraFollow>();
    g.StartSceneCamera = startCam;
    return {chase, follow};
}

// Garage vehicle `v` at the top of the hierarchy, parked for the walk-in level, with its tools,
// cut-scenes and the parked area that chooses it.
void LayGarageVehicle(const Content &c, GamePlay &g, fw::ChaseCamera *chase, std::size_t v) {
    const LevelContent &walkIn = c.levels.at(0);
    const LevelContent &trolleyLevel = c.levels.at(4);
    const std::string n = std::to_string(v);
    const Pose &parkedAt = walkIn.parked.at(v);
    const glm::vec3 parked = parkedAt.at;
    fw::GameObject *car = BuildVehicle("Tractor" + n, parked, c.garageVehicles.at(v));
    car->transform().SetRotation(fw::Quat::Euler(0.0f, parkedAt.yaw, 0.0f));
    Obj("Body", car);
    Obj("Wheels", car);
    Obj("Cabin", car);
    Hidden("DrivenParts", car); // child 3: shown while driven
    Hidden("ParkedParts", car); // child 4: shown while the farmer walks
    // The plough: shown on the tractor at the first field's engine start.
    fw::GameObject *mount = Obj("PloughMount" + n, car);
    fw::GameObject *plough = Hidden("Plough" + n, mount);
    fw::GameObject *hitch = Obj("Hitch" + n, car);
    hitch->transform().SetLocalPosition({0.0f, -0.25f, -2.3f});
    hitch->AddComponent<fw::HitchPoint>();
    g.Player.emplace_back(car);
    LayPlayerScript(car, g, chase, static_cast<int>(v), plough);
    g.TracterLine.emplace_back(WithChild0("GuideLine" + n, car));
    g.TractorTools.emplace_back(mount);
    g.Particals.emplace_back(WithChild0("Fireworks" + n));
    g.MachineAttachScene.emplace_back(CutScene("MachineAttach" + n, parkedAt));
    g.RotvaterAttachScene.emplace_back(CutScene("RotavatorAttach" + n, c.levels.at(2).tool));
    g.SeedingAttachScene.emplace_back(CutScene("SeedingAttach" + n, c.levels.at(3).tool));
    g.SepreyAttachScene.emplace_back(CutScene("SprayerAttach" + n, c.levels.at(5).tool));
    g.TrollyAttched.emplace_back(CutScene("TrolleyAttach" + n, trolleyLevel.trolley));
    // The parked area: the farmer stepping in chooses this vehicle.
    fw::GameObject *area = Volume("ParkedArea" + n, "Untagged", parked, walkIn.parkedArea);
    area->AddComponent<TractorTrigger>()->TrctorIndex = static_cast<std::int32_t>(v);
}

// The harvester, parked at the harvest level's start, and its cut-scene.
void LayHarvester(const Content &c, GamePlay &g) {
    const LevelContent *harvestScene = nullptr;
    for (const LevelContent &l : c.levels)
        if (l.harvesterScene && !harvestScene)
            harvestScene = &l;
    fw::GameObject *harvester =
        BuildVehicle("Harvester", c.levels.at(kHarvestLevel).start.at, c.harvester);
    // Woken only for the harvest level, which drives it at once: no kinematic sleep here.
    harvester->GetComponent<fw::Rigidbody>()->isKinematic = false;
    auto *h = harvester->AddComponent<Harvestor>();
    h->Roller = Anim("Reel", harvester);
    h->objects = Anim("ReelParts", harvester);
    g.Harvestor = harvester;
    g.HarvestorRedCube = WithChild0("HarvesterRedCube", harvester);
    g.ParticalsHarv = WithChild0("HarvestFireworks");
    fw::GameObject *harvestCut = CutScene(
        "HarvesterScene", harvestScene ? harvestScene->harvesterScene : std::optional<Pose>());
    auto *reel = Obj("HarvesterSceneReel", harvestCut)->AddComponent<ObjectRotation>();
    reel->speed = 90.0f;
    reel->x = true;
    g.HarvestorSscene = harvestCut;
}

// The trolley, the tube-well and the pose markers of the attach sequences.
void LayAttachScenery(const Content &c, GamePlay &g, CameraFollow &follow) {
    const LevelContent &trolleyLevel = c.levels.at(4);
    float lightest = 1e30f;
    for (const auto &car : g.Player)
        lightest = std::min(lightest, car->GetComponent<fw::Rigidbody>()->mass);
    g.Trolley = LayTrolley(*trolleyLevel.trolley, g.Levels.at(4).get(), lightest);
    follow.target = g.Trolley;
    g.TubewailPosition = Marker("TubewailPosition", *trolleyLevel.tubewellPose);
    g.TubewailScene = LayTubewellScene(trolleyLevel);
    g.Attachpos = Marker("Attachpos", *trolleyLevel.attachPose);
    g.Attachcube = Obj("AttachCube", g.Levels.at(4).get());
    g.Attachcube->transform().SetPosition(trolleyLevel.trolley->at + glm::vec3{0, 2, 0});
    g.L3AttachPosition = Marker("L3AttachPosition", *c.levels.at(2).attachPose);
    g.L4AttachPosition = Marker("L4AttachPosition", *c.levels.at(3).attachPose);
    g.L6AttachPosition = Marker("L6AttachPosition", *c.levels.at(5).attachPose);
    g.Cube = Obj("BlueCube");
    g.L2CompleteField = Hidden("L2CompleteField");
}

// What the HUD's joystick and drag area steer.
struct Walker {
    SimpleJoystickController *walk;
    SimpleCameraRotate *orbit;
};

// The walk-in farmer with its skins; its orbit camera goes with it when the vehicle is taken.
Walker LayFarmer(const Content &c, GamePlay &g) {
    const LevelContent &walkIn = c.levels.at(0);
    fw::GameObject *farmer = Hidden("Farmer");
    farmer->tag = "Char";
    farmer->transform().SetPosition(walkIn.farmer->at);
    farmer->transform().SetRotation(fw::Quat::Euler(0.0f, walkIn.farmer->yaw, 0.0f));
    auto *body = farmer->AddComponent<fw::Rigidbody>();
    body->freezeRotation = true;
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
    g.Farmer = farmer;
    fw::GameObject *orbitCam = Obj("FarmerCamera", farmer);
    orbitCam->AddComponent<fw::Camera>();
    auto *orbit = orbitCam->AddComponent<SimpleCameraRotate>();
    orbit->target = farmer;
    walk->cameraTransform = orbitCam;
    return {walk, orbit};
}

} // namespace

void BuildGamePlay(const Content &c,
                   const std::function<GamePlay *(fw::GameObject &)> &addController) {
    fw::GameObject *root = Obj("GamePlay");
    GamePlay *g = addController ? addController(*root) : root->AddComponent<GamePlay>();
    auto *route = root->AddComponent<AutopilotRoute>();
    for (const LevelContent &l : c.levels)
        route->levels.push_back(l.route);

    fw::GameObject *ground = Obj("Ground");
    ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<fw::BoxCollider>()->SetSize({2000.0f, 1.0f, 2000.0f});

    const Cameras cams = LayCameras(*g);
    for (std::size_t v = 0; v < c.vehiclePrices.size(); ++v)
        LayGarageVehicle(c, *g, cams.chase, v);
    for (std::size_t l = 0; l < c.levels.size(); ++l)
        g->Levels.emplace_back(LayLevel(static_cast<int>(l), c.levels[l], *g));
    LayHarvester(c, *g);
    LayAttachScenery(c, *g, *cams.follow);
    const Walker farmer = LayFarmer(c, *g);
    BuildGamePlayHud(c, *g, *farmer.walk, *farmer.orbit);

    g->fireworks = Sound("FireworksSound", root);
    g->CompleteS = Sound("CompleteSound", root);
}

} // namespace scenes
