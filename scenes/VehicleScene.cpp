// A vehicle of the gameplay scene, built from its entry in the content file.
#include "Scenes.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

namespace scenes {

// Copies only what the controller holds; mass, body size and bodyLift are applied by BuildVehicle.
// Calling it again on an existing car overwrites all these fields.
void ApplyVehicleTuning(fw::CarController &car, const VehicleTuning &t) {
    car.maxEngineTorque = t.engineTorque;
    car.maxSpeed = t.maxSpeed;
    car.maxReverseSpeed = t.maxReverseSpeed;
    car.driveType = t.drive;
    car.gearRatio = t.gearRatio;
    car.brakeForce = t.brakeForce;
    // The handbrake has no tuning value of its own and follows brakeForce.
    car.handbrakeForce = t.brakeForce;
    car.maxSteerAngle = t.maxSteerAngle;
    car.wheelRadius = t.wheelRadius;
    car.wheelbase = t.wheelbase;
    car.trackWidth = t.trackWidth;
    car.wheelHeight = t.wheelHeight;
    car.suspensionRestLength = t.suspensionRestLength;
    car.suspensionStiffness = t.suspensionStiffness;
    car.suspensionCompression = t.suspensionCompression;
    car.suspensionDamping = t.suspensionDamping;
    car.frictionSlip = t.frictionSlip;
    car.rollInfluence = t.rollInfluence;
}

// Returns the vehicle at rest: object inactive, body kinematic and controller disabled, so a
// caller that wants it driven has to change all three.
fw::GameObject *BuildVehicle(const std::string &name, glm::vec3 at, const VehicleTuning &t) {
    fw::GameObject *o = fw::GameObject::Create(name);
    // Deactivated before any component is added, so the object is not active while half built.
    o->SetActive(false);
    // The object stands at the centre of mass; the chassis box rides above it.
    o->transform().SetPosition(at);
    auto *rb = o->AddComponent<fw::Rigidbody>();
    rb->mass = t.mass;
    rb->isKinematic = true;
    auto *box = o->AddComponent<fw::BoxCollider>();
    box->SetSize(t.body);
    box->SetCenter({0.0f, t.bodyLift, 0.0f});
    auto *car = o->AddComponent<fw::CarController>();
    ApplyVehicleTuning(*car, t);
    car->SetEnabled(false);
    return o;
}

} // namespace scenes
