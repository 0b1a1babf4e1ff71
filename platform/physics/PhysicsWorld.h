#pragma once
// The physics world of an engine: one Bullet world, stepped at the engine's fixed step in game
// time (nothing moves while the time scale is 0). Get it with PhysicsWorld::Get(); colliders
// and rigidbodies join it on their own.
//
// Each step: moved static colliders are brought up to date, kinematic bodies take their
// transforms' poses, the world steps, dynamic bodies write their poses back, and then touching
// pairs are compared with the previous step's: a pair that starts reports OnTriggerEnter (a
// trigger takes part) or OnCollisionEnter (two solid colliders, at least one on a dynamic body);
// a trigger pair that ends reports OnTriggerExit. Reports go to every component of both objects
// (and of the rigidbody's object, when the collider sits on a child), each inside the engine's
// exception boundary. An overlap also ends, with its exit report, when a collider leaves the
// world: disabled, its object deactivated or destroyed. Components of an inactive object hear
// nothing; an object destroyed during the frame still hears enters until the frame ends, but
// not the exits of its own teardown. A report may destroy or deactivate either object.
//
// Pairs come from Bullet's broadphase and its persistent contact manifolds: static trigger
// volumes live only in the broadphase, in a collision group that meets moving bodies alone, so
// thousands of volumes cost nothing while nobody is near them.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btTypedConstraint;

namespace fw {

class Collider;
class Rigidbody;
namespace detail {
struct WorldImpl;
}

// Code that must run around each physics step (vehicle controllers, joints). Register with
// AddStepListener and unregister before the listener dies.
class PhysicsStepListener {
public:
    virtual void BeforePhysicsStep(float step) {}
    virtual void AfterPhysicsStep(float step) {}

protected:
    ~PhysicsStepListener() = default;
};

struct RaycastHit {
    Collider *collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The running engine's world, made on first use.
    static PhysicsWorld &Get();
    // The running engine's world, or nullptr when there is none yet.
    static PhysicsWorld *Find();

    void FixedStep(float step) override;
    // A scene being unloaded ends its overlaps without reports.
    void BeforeSceneUnload() override;
    void PreUpdate() override;

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3 &g);

    // Closest solid collider (and trigger, when asked) along the ray; direction need not be unit.
    bool Raycast(const glm::vec3 &origin, const glm::vec3 &direction, float maxDistance,
                 RaycastHit *hit = nullptr, bool hitTriggers = false) const;

    void AddStepListener(PhysicsStepListener *listener);
    void RemoveStepListener(PhysicsStepListener *listener);

    // Counts for tests and benchmarks.
    std::size_t staticColliderCount() const;
    std::size_t bodyCount() const;
    std::size_t touchingPairCount() const;
    long long stepCount() const;

    // Joints between two bodies in the world. The world owns them and drops a joint when either
    // body leaves the world. AddJoint returns 0 (and drops the joint) when a body is not in it.
    using JointId = std::uint64_t;
    JointId AddJoint(std::unique_ptr<btTypedConstraint> joint, Rigidbody &a, Rigidbody &b,
                     bool collideConnected = false);
    bool HasJoint(JointId id) const;
    void RemoveJoint(JointId id);

    // For the vehicle package.
    btDiscreteDynamicsWorld &bulletWorld();
    // Closest solid collider along the segment, skipping `ignore`; used for wheel rays.
    const btCollisionObject *SolidRay(const glm::vec3 &from, const glm::vec3 &to,
                                      const btCollisionObject *ignore, glm::vec3 &point,
                                      glm::vec3 &normal, float &fraction) const;

private:
    friend class Collider;
    friend class Rigidbody;
    std::unique_ptr<detail::WorldImpl> impl_;
};

} // namespace fw
