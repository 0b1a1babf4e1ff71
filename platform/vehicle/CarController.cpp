#include "CarController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "DrivingControls.h"
#include "VehicleSceneManager.h"
#include "VehicleSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"

namespace fw {
namespace {

btVector3 Bt(const glm::vec3 &v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3 &v) {
    return {v.x(), v.y(), v.z()};
}

// Wheel rays see solid colliders only, never the car's own chassis.
class WheelRays final : public btVehicleRaycaster {
public:
    WheelRays(PhysicsWorld &world, const btCollisionObject *chassis)
        : world_(world), chassis_(chassis) {}
    void *castRay(const btVector3 &from, const btVector3 &to,
                  btVehicleRaycasterResult &result) override {
        glm::vec3 point, normal;
        float fraction = 1.0f;
        const btCollisionObject *hit =
            world_.SolidRay(Glm(from), Glm(to), chassis_, point, normal, fraction);
        if (!hit)
            return nullptr;
        result.m_hitPointInWorld = Bt(point);
        result.m_hitNormalInWorld = Bt(normal);
        result.m_distFraction = fraction;
        return const_cast<btCollisionObject *>(hit);
    }

private:
    PhysicsWorld &world_;
    const btCollisionObject *chassis_;
};

float Clamp(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

constexpr int kWheels = 4;

// Share of the engine's pull that takes the car from `kmh` at most up to `limit` this step,
// where the full pull would gain `fullGain` km/h: all of it while the limit is further away.
// It aims a hundredth of a km/h under the limit, so that rounding never lands above it.
float LimitShare(float kmh, float limit, float fullGain) {
    const float room = limit - 0.01f - kmh;
    if (!(fullGain > 0.0f))
        return room > 0.0f ? 1.0f : 0.0f;
    return Clamp(room / fullGain, 0.0f, 1.0f);
}

int CheckWheel(int wheel) {
    if (wheel < 0 || wheel >= kWheels)
        throw std::out_of_range("wheel " + std::to_string(wheel) + " of a four-wheeled car");
    return wheel;
}

} // namespace

CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::Awake() {
    PhysicsWorld::Get().AddStepListener(this);
}

void CarController::OnEnable() {
    VehicleSceneManager::RegisterPlayerVehicle(this);
}

void CarController::OnDisable() {
    sound_ = {};
}

void CarController::OnDestroy() {
    Drop();
    if (PhysicsWorld *w = PhysicsWorld::Find())
        w->RemoveStepListener(this);
}

Rigidbody &CarController::rigid() const {
    if (auto *rb = GetComponent<Rigidbody>())
        return *rb;
    throw MissingReference("missing reference to the car's Rigidbody on '" + name() + "'");
}

btRaycastVehicle *CarController::Vehicle() const {
    if (!vehicle_ || !chassis_)
        return nullptr;
    // The chassis may have left the world since: its Bullet body is gone with it.
    auto *rb = GetComponent<Rigidbody>();
    if (rb != chassis_ || rb->bodySerial() != chassisSerial_)
        return nullptr;
    return vehicle_.get();
}

bool CarController::hasVehicle() const {
    return Vehicle() != nullptr;
}

void CarController::Drop() {
    if (vehicle_) {
        // Taking the action out never touches the chassis, which may already be gone.
        if (PhysicsWorld *w = PhysicsWorld::Find())
            w->bulletWorld().removeAction(vehicle_.get());
    }
    vehicle_.reset();
    rays_.reset();
    chassis_ = nullptr;
    chassisSerial_ = 0;
}

void CarController::Build(Rigidbody &rb) {
    PhysicsWorld &world = PhysicsWorld::Get();
    btRigidBody *body = rb.bulletBody();
    rays_ = std::make_unique<WheelRays>(world, body);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = suspensionCompression;
    tuning.m_suspensionDamping = suspensionDamping;
    tuning.m_frictionSlip = frictionSlip;
    tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100.0f;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body, rays_.get());
    vehicle_->setCoordinateSystem(0, 1, 2); // x right, y up, z forward
    const float x = trackWidth * 0.5f, z = wheelbase * 0.5f;
    const glm::vec3 mounts[kWheels] = {
        {-x, wheelHeight, z}, {x, wheelHeight, z}, {-x, wheelHeight, -z}, {x, wheelHeight, -z}};
    for (int i = 0; i < kWheels; ++i) {
        btWheelInfo &w = vehicle_->addWheel(Bt(mounts[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            suspensionRestLength, wheelRadius, tuning, i < 2);
        w.m_rollInfluence = rollInfluence;
    }
    vehicle_->resetSuspension();
    world.bulletWorld().addAction(vehicle_.get());
    chassis_ = &rb;
    chassisSerial_ = rb.bodySerial();
}

float CarController::speed() const {
    auto *rb = GetComponent<Rigidbody>();
    if (!rb)
        return 0.0f;
    return glm::dot(rb->velocity(), transform().forward()) * 3.6f;
}

VehicleInput CarController::PlayerInput() const {
    VehicleInput in;
    const bool up = Input::GetKey("up") || Input::GetKey("w");
    const bool down = Input::GetKey("down") || Input::GetKey("s");
    in.throttle = up ? 1.0f : 0.0f;
    if (down) {
        // Down brakes while rolling forward and reverses once stopped.
        if (speed() > 1.0f)
            in.brake = 1.0f;
        else
            in.throttle -= 1.0f;
    }
    in.steer = Input::Axis("left", "right") + Input::Axis("a", "d");
    in.handbrake = Input::GetKey("space") ? 1.0f : 0.0f;

    const VehicleInput touch = ReadDrivingControls();
    in.throttle += touch.throttle;
    if (touch.brake > 0.0f) {
        if (speed() > 1.0f)
            in.brake = std::max(in.brake, touch.brake);
        else
            in.throttle -= touch.brake;
    }
    in.steer += touch.steer;
    in.handbrake = std::max(in.handbrake, touch.handbrake);
    return in;
}

VehicleInput CarController::StepInput() const {
    VehicleInput in;
    if (enabled())
        in = override_ ? *override_ : PlayerInput();
    else
        in.brake = 1.0f; // parked
    in.throttle = Clamp(in.throttle, -1.0f, 1.0f);
    in.brake = Clamp(in.brake, 0.0f, 1.0f);
    in.steer = Clamp(in.steer, -1.0f, 1.0f);
    in.handbrake = Clamp(in.handbrake, 0.0f, 1.0f);
    return in;
}

float CarController::DriveForce(const Rigidbody &rb, float throttle, float step) const {
    // The limits hold the speed over the ground, a slide included, and the engine pulls no
    // more than takes the car to its limit, so that it settles there instead of passing it.
    const glm::vec3 velocity = rb.velocity();
    const float ground = glm::length(glm::vec2(velocity.x, velocity.z)) * 3.6f;
    const float kmh = speed() < 0.0f ? -ground : ground;
    const float radius = std::max(wheelRadius, 0.01f);
    float force = throttle * std::max(maxEngineTorque, 0.0f) * gearRatio / radius;
    const float fullGain = std::fabs(force) / std::max(rb.mass, 1e-4f) * step * 3.6f;
    if (force > 0.0f)
        force *= LimitShare(kmh, maxSpeed, fullGain);
    else if (force < 0.0f)
        force *= LimitShare(-kmh, maxReverseSpeed, fullGain);
    return force;
}

void CarController::AxleShares(float &front, float &rear) const {
    front = rear = 0.0f;
    switch (driveType) {
    case DriveType::FrontWheel:
        front = 1.0f;
        break;
    case DriveType::RearWheel:
        rear = 1.0f;
        break;
    case DriveType::AllWheel:
        front = rear = 0.5f;
        break;
    case DriveType::Biased:
        rear = Clamp(biasedRearShare, 0.0f, 1.0f);
        front = 1.0f - rear;
        break;
    }
}

void CarController::BeforePhysicsStep(float step) {
    auto *rb = GetComponent<Rigidbody>();
    const bool usable = rb && rb->bulletBody() && gameObject().activeInHierarchy();
    if (!usable || !Vehicle()) {
        Drop();
        if (!usable)
            return;
        Build(*rb);
    }
    btRaycastVehicle &v = *vehicle_;

    const VehicleInput in = StepInput();
    lastInput_ = in;
    const float force = DriveForce(*rb, in.throttle, step);
    float front = 0.0f, rear = 0.0f; // shares of the force
    AxleShares(front, rear);
    const float steerRad = glm::radians(in.steer * maxSteerAngle);
    // Bullet's brake is an impulse per step and per wheel; coasting keeps a little engine drag.
    const float coast = (in.throttle == 0.0f && in.brake == 0.0f) ? 0.03f : 0.0f;
    const float wheelBrake = (in.brake + coast) * brakeForce / kWheels * step;
    const float rearHandbrake = in.handbrake * handbrakeForce / 2.0f * step;
    const float maxSuspension = std::max(rb->mass, 1.0f) * 9.81f * 2.0f;
    for (int i = 0; i < kWheels; ++i) {
        const bool isFront = i < 2;
        v.applyEngineForce(force * (isFront ? front : rear) * 0.5f, i);
        v.setBrake(wheelBrake + (isFront ? 0.0f : rearHandbrake), i);
        v.setSteeringValue(isFront ? steerRad : 0.0f, i);
        v.getWheelInfo(i).m_maxSuspensionForce = maxSuspension;
    }
}

void CarController::AfterPhysicsStep(float) {
    btRaycastVehicle *v = Vehicle();
    if (!v)
        return;
    for (int i = 0; i < kWheels; ++i) {
        // Bullet's step has placed each wheel already; placing them again would cost a second
        // transform per wheel.
        const btWheelInfo &w = v->getWheelInfo(i);
        grounded_[static_cast<std::size_t>(i)] = w.m_raycastInfo.m_isInContact;
        wheelPositions_[static_cast<std::size_t>(i)] = Glm(w.m_worldTransform.getOrigin());
    }
}

float CarController::WheelEngineForce(int wheel) const {
    btRaycastVehicle *v = Vehicle();
    return v ? v->getWheelInfo(CheckWheel(wheel)).m_engineForce : 0.0f;
}

float CarController::WheelBrake(int wheel) const {
    btRaycastVehicle *v = Vehicle();
    return v ? v->getWheelInfo(CheckWheel(wheel)).m_brake : 0.0f;
}

bool CarController::WheelGrounded(int wheel) const {
    return Vehicle() && grounded_.at(static_cast<std::size_t>(CheckWheel(wheel)));
}

glm::vec3 CarController::WheelPosition(int wheel) const {
    return wheelPositions_.at(static_cast<std::size_t>(CheckWheel(wheel)));
}

float CarController::WheelSteerAngle(int wheel) const {
    btRaycastVehicle *v = Vehicle();
    return v ? glm::degrees(v->getWheelInfo(CheckWheel(wheel)).m_steering) : 0.0f;
}

void CarController::Update() {
    // The game keeps the engine silent until its engine is started.
    if (!VehicleHooks::EngineSoundAllowed())
        return;
    if (!engineAudio) {
        sound_ = {};
        return;
    }
    const float load = std::fabs(lastInput_.throttle);
    const float rev = Clamp(std::fabs(speed()) / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
    sound_.playing = true;
    sound_.volume = 0.35f + 0.65f * load;
    sound_.pitch = 0.8f + 1.2f * rev;
}

} // namespace fw
