// Player: the vehicle's trigger table, work start, exits and crashes.
#include "Player.h"

#include <algorithm>
#include <string>

#include "GamePlay.h"
#include "RotateObject.h"
#include "SceneAccess.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSceneManager.h"

using gameplay::Need;

namespace {

// The controller of the running level; throws when its scene is gone.
GamePlay &Level() {
    return *GamePlay::Instance;
}

void SetProgress(std::int32_t count) {
    Level().progressBar->SetValue(static_cast<float>(count));
}

void ShowProgress(bool on) {
    Level().progressBar->gameObject().SetActive(on);
}

// Started on the controller because Complete hides the vehicle on level 0 and still has waits
// ahead of it.
void StartComplete() {
    GamePlay &level = Level();
    level.StartSequence(level.Complete());
}

// Linear damping of the vehicle the package drives now: high while a tool is being attached.
void SetActiveVehicleDamping(float drag) {
    fw::VehicleSceneManager::activePlayerVehicle->rigid().drag = drag;
}

} // namespace

void Player::Awake() {
    Instance = this;
}

// Caches the chase camera and starts the smoothed pair at the same 10 and 3 it gives the camera.
// With no chase camera, rccCamera stays empty and Update returns early.
void Player::Start() {
    fw::ChaseCamera *found = cam->GetComponent<fw::ChaseCamera>();
    rccCamera = found;
    if (!found)
        return;
    found->distance = 10.0f;
    found->height = 3.0f;
    currentDistance = 10.0f;
    currentHeight = 3.0f;
}

void Player::Update() {
    // Smoothed values are kept for the scene; the camera itself is set directly elsewhere.
    if (!isLerping || !rccCamera)
        return;
    // The clamp makes a long frame land on the target instead of passing it. With t at 0.25, a
    // distance of 10 heading for 14 becomes 11, then 11.75.
    const float t = std::clamp(fw::Time::deltaTime * lerpSpeed, 0.0f, 1.0f);
    currentDistance += (targetDistance - currentDistance) * t;
    currentHeight += (targetHeight - currentHeight) * t;
}

// Slows the vehicle with heavy damping while Bluecube moves the cube and, on levels 2, 3 and 5,
// starts the attach sequence. After 2 s the method named "delay" lowers the damping again.
void Player::PickUpTool(fw::GameObject &volume) {
    SetActiveVehicleDamping(20.0f);
    Level().Bluecube();
    Invoke("delay", 2.0f);
    fw::Destroy(&volume);
}

// Every step tests the tag on its own; destroyed volumes keep their tag until the frame ends.
void Player::OnTriggerEnter(fw::Collider &other) {
    fw::GameObject &o = other.gameObject();
    if (o.CompareTag("complate")) {
        StartComplete();
        fw::Destroy(&o);
    }
    if (o.CompareTag("Hull"))
        PickUpTool(o);
    if (o.CompareTag("Seeding"))
        PickUpTool(o);
    if (o.CompareTag("Seprey"))
        PickUpTool(o);
    if (o.CompareTag("Tubewail")) {
        StartSequence(Level().TubeWailScene());
        fw::Destroy(&o);
    }
    if (o.CompareTag("CutScene9")) {
        // On the controller: the scene hides this vehicle, which would end it here.
        GamePlay &level = Level();
        level.StartSequence(level.HarvestorScene());
        fw::Destroy(&o);
    }
    if (o.CompareTag("trigger"))
        StartSequence(Delay());

    // From here to the camera targets, the code runs for every volume entered, whatever its tag,
    // so each contact sets these limits again.
    fw::CarController &car = Need<fw::CarController>(gameObject());
    car.maxEngineTorque = 300.0f;
    car.maxSpeed = 40.0f;
    car.driveType = fw::DriveType::AllWheel;
    isLerping = true;
    targetDistance = 14.0f;
    targetHeight = 3.0f;

    if (o.CompareTag("Trollley")) {
        Level().Bluecube();
        fw::Destroy(&o);
    }
    CountWorkUnit(o);
    if (o.CompareTag("AttachTrolly")) {
        // Runs on the controller because TrollyAttach deactivates the vehicle before its first
        // wait.
        GamePlay &level = Level();
        level.StartSequence(level.TrollyAttach());
    }
}

// The work units a field counts; the last one completes the level.
void Player::CountWorkUnit(fw::GameObject &o) {
    if (o.CompareTag("lineR")) {
        ++counter;
        SetProgress(counter);
        fw::Log::Info(std::to_string(counter));
        if (counter == 900) {
            StartComplete();
            ShowProgress(false);
            Level().L2CompleteField->SetActive(true);
            ShowEffects(false);
            Need<RotateObject>(*RotavatorExle).SetEnabled(false);
        }
    }
    if (o.CompareTag("greenwheat")) {
        o.child(0).SetActive(true);
        ++counter;
        SetProgress(counter);
        if (counter == 500) {
            StartComplete();
            ShowProgress(false);
        }
    }
    if (o.CompareTag("Sepray")) {
        ++counter;
        glm::vec3 at = o.transform().position();
        // Only the height changes: a unit at (3, 0, 7) moves to (3, 1.25, 7).
        at.y = 1.25f;
        o.transform().SetPosition(at);
        SetProgress(counter);
        if (counter == 400) {
            StartComplete();
            ShowProgress(false);
        }
    }
}

// Leaving "trigger" undoes part of what Delay switched on: the effects, the rotation and the
// longer camera distance. The progress bar and the four tool components stay on. Leaving "Torque"
// only changes the targets that Update blends towards.
void Player::OnTriggerExit(fw::Collider &other) {
    const fw::GameObject &o = other.gameObject();
    if (o.CompareTag("Torque")) {
        isLerping = true;
        targetDistance = 10.0f;
        targetHeight = 3.0f;
    }
    if (o.CompareTag("trigger")) {
        ShowEffects(false);
        Need<RotateObject>(*RotavatorExle).SetEnabled(false);
        RccCam->distance = 10.0f;
    }
}

// Each hit on a "Fail" object starts its own Fail sequence on this vehicle; the flag Fail clears
// keeps later ones from asking for another interstitial.
void Player::OnCollisionEnter(fw::Collision &collision) {
    if (collision.gameObject().CompareTag("Fail"))
        StartSequence(Level().Fail());
}

void Player::HullOn() {
    Hull->SetActive(true);
    Level().Bluecube();
}

// Ends the heavy damping set by PickUpTool. Not to be confused with Delay, the work-start
// sequence, whose name differs only in case.
void Player::delay() {
    SetActiveVehicleDamping(0.1f);
}

// Starts work in two stages after a "trigger" volume is entered. At 0.5 s the bar, the tool
// components and the longer camera distance come on; at 1 s the rotation and effects follow, and
// the guide line and wheat triggers are hidden.
fw::Sequence Player::Delay() {
    co_await fw::WaitForSeconds(0.5f);
    ShowProgress(true);
    hull->SetEnabled(true);
    rotavator->SetEnabled(true);
    seeding->SetEnabled(true);
    speray->SetEnabled(true);
    RccCam->distance = 14.0f;
    co_await fw::WaitForSeconds(0.5f);
    Need<RotateObject>(*RotavatorExle).SetEnabled(true);
    ShowEffects(true);
    Level().BlueCubeFalse();
    for (const SceneObject &o : wheattrigger)
        o->SetActive(false);
}

// The four tool effects, in the designer's order.
void Player::ShowEffects(bool on) {
    HullPertical->SetActive(on);
    rotavatorpartical->SetActive(on);
    Seedingpartical->SetActive(on);
    Sepreypartical->SetActive(on);
}

// Maps the string given to Invoke to the member function, so the name here and the one in
// PickUpTool must change together. The table is built once, on the first call, and shared by all
// vehicles.
const fw::MethodTable &Player::Methods() const {
    static const fw::MethodTable table = fw::MethodTable::Of<Player>({
        {"delay", &Player::delay},
    });
    return table;
}

namespace {
const fw::ProcessReset resetStatics([] { Player::Instance = nullptr; });
} // namespace
