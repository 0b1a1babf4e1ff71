#pragma once
// A drivable car on Bullet's raycast vehicle: the chassis is the Rigidbody on the same object,
// and four wheels (front left, front right, rear left, rear right) are set up from the fields
// below when the car first enters the physics world.
//
// While enabled, the car is driven by its input: the script/autopilot override when one is
// set, otherwise the keyboard ("up"/"w", "down"/"s", "left"/"a", "right"/"d", "space") together
// with the on-screen controls chosen by VehicleSettings::mobileController. While disabled it
// stands on its wheels with its brakes on, and makes no engine sound. Enabling it makes it the
// player's vehicle (VehicleSceneManager).
//
// The tuning fields are read at every physics step, so changes take effect at once.
#include <array>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "VehicleInput.h"
#include "platform/engine/Component.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace fw {

enum class DriveType { FrontWheel = 0, RearWheel = 1, AllWheel = 2, Biased = 3 };

// The engine sound as the car would play it; an audio source can follow these values.
struct EngineSound {
    bool playing = false;
    float volume = 0.0f; // 0..1
    float pitch = 1.0f;
};

class CarController final : public Behaviour, public PhysicsStepListener {
public:
    CarController();
    ~CarController() override;

    // Engine and drive.
    float maxEngineTorque = 600.0f; // newton metres at the engine
    float maxSpeed = 120.0f;        // km/h over the ground; the engine never pulls past it
    float maxReverseSpeed = 25.0f;  // km/h
    DriveType driveType = DriveType::RearWheel;
    float biasedRearShare = 0.7f; // share of the torque at the rear wheels, biased drive
    float gearRatio = 3.5f;       // engine to wheel
    float brakeForce = 9000.0f;   // newtons, all wheels together
    float handbrakeForce = 8000.0f;
    float maxSteerAngle = 35.0f; // degrees
    bool engineAudio = true;     // off: silent whatever the gate says

    // Wheels, read when the car enters the world.
    float wheelRadius = 0.4f;
    float wheelbase = 2.6f;
    float trackWidth = 1.6f;
    float wheelHeight = 0.0f; // suspension mounts above the chassis origin
    float suspensionRestLength = 0.35f;
    float suspensionStiffness = 25.0f;
    float suspensionCompression = 4.4f;
    float suspensionDamping = 2.3f;
    float frictionSlip = 4.0f;
    float rollInfluence = 0.1f;

    // Script and autopilot input; replaces the player's controls until cleared.
    void SetInputOverride(const VehicleInput &input) { override_ = input; }
    void ClearInputOverride() { override_.reset(); }
    bool hasInputOverride() const { return override_.has_value(); }
    // The input that drove the last physics step.
    const VehicleInput &input() const { return lastInput_; }

    float speed() const; // km/h along the car's forward axis, negative when reversing
    const EngineSound &engineSound() const { return sound_; }
    Rigidbody &rigid() const; // throws MissingReference when the object has none

    // Wheels, after the last step; index 0..3, throws std::out_of_range beyond.
    bool hasVehicle() const;
    float WheelEngineForce(int wheel) const;
    float WheelBrake(int wheel) const;
    bool WheelGrounded(int wheel) const;
    glm::vec3 WheelPosition(int wheel) const;
    float WheelSteerAngle(int wheel) const; // degrees, positive to the right

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The engine-sound routine.
    void Update() override;

    void BeforePhysicsStep(float step) override;
    void AfterPhysicsStep(float step) override;

private:
    btRaycastVehicle *Vehicle() const; // nullptr while the car is out of the world
    void Build(Rigidbody &rb);
    void Drop();
    VehicleInput PlayerInput() const;
    // Parts of a physics step: the clamped input, the engine's pull held to the speed limits,
    // and how the pull splits between the axles.
    VehicleInput StepInput() const;
    float DriveForce(const Rigidbody &rb, float throttle, float step) const;
    void AxleShares(float &front, float &rear) const;

    std::unique_ptr<btVehicleRaycaster> rays_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    Rigidbody *chassis_ = nullptr;
    std::uint64_t chassisSerial_ = 0;
    std::optional<VehicleInput> override_;
    VehicleInput lastInput_;
    EngineSound sound_;
    std::array<glm::vec3, 4> wheelPositions_{};
    std::array<bool, 4> grounded_{};
};

} // namespace fw
