#pragma once
// Trailer hitch. A HitchPoint marks where a vehicle pulls (its transform's position, on the
// vehicle or a child of it). A Trailer, on an object with its own Rigidbody, has a hook point;
// when the hook comes within `hitchDistance` of a hitch point the two bodies are joined by a
// ball joint at the hook, and VehicleHooks::trailerHitched is called once for that hitch.
// A hitch is refused (and nothing called) when either side has no body in the physics world.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace fw {

class HitchPoint final : public Behaviour {
public:
    Rigidbody *body() const; // the vehicle's rigidbody: on this object or an ancestor
    void OnEnable() override;
    void OnDisable() override;
};

class Trailer final : public Behaviour, public PhysicsStepListener {
public:
    glm::vec3 hookPoint{0.0f, 0.5f, 2.5f}; // in the trailer's own space
    float hitchDistance = 0.6f;
    bool autoHitch = true;

    glm::vec3 HookWorldPosition() const;
    bool hitched() const;
    HitchPoint *hitchedTo() const { return hitchedTo_.get(); }
    // Joins at once, whatever the distance; false when refused.
    bool HitchTo(HitchPoint &hitch);
    void Detach(); // no new hitch until the hook has been pulled clear

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void AfterPhysicsStep(float step) override;

private:
    Ref<HitchPoint> hitchedTo_;
    PhysicsWorld::JointId joint_ = 0;
    bool clearSince_ = true; // the hook has been apart since the last hitch
};

} // namespace fw
