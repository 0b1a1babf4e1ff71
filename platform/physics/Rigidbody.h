#pragma once
// A physics body. Its colliders (on its object and on children without a rigidbody of their
// own) make its shape; without a solid collider it still moves, but touches nothing.
//
// - Dynamic (the default): gravity, forces and contacts move it, and its pose is written to the
//   transform after each step. Setting the transform from game code teleports it (the velocity
//   is kept).
// - Kinematic: follows its transform (its velocity is derived from the moves), pushes dynamic
//   bodies, and takes part in trigger overlaps. `isKinematic` may be switched at any time.
//
// The public fields are read at every physics step. `drag` is linear damping as games mean it:
// each step the velocity is multiplied by 1 / (1 + drag * step), so drag 20 brings a body to
// rest within a second.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

class btRigidBody;

namespace fw {

namespace detail {
struct BodyRec;
struct WorldImpl;
} // namespace detail

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f; // kilograms; values below 0.0001 count as 0.0001
    float drag = 0.0f; // linear damping
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3 &v); // ignored while kinematic
    glm::vec3 angularVelocity() const;    // radians per second, world axes
    void SetAngularVelocity(const glm::vec3 &w);
    // Force and Acceleration act over the next step; Impulse and VelocityChange at once.
    void AddForce(const glm::vec3 &force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3 &torque);
    // Dynamic bodies never sleep here; kept for game code that wakes bodies.
    void WakeUp() {}

    bool inWorld() const { return rec_ != nullptr; }
    // The Bullet body while in the world (for the vehicle package and joints), else nullptr.
    btRigidBody *bulletBody() const;
    // Changes whenever the body enters the world anew (0 while out): a holder of the Bullet
    // body pointer compares it to know the pointer still stands.
    std::uint64_t bodySerial() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;
    std::unique_ptr<detail::BodyRec> rec_;
    glm::vec3 velocity_{0.0f}; // kept while out of the world
    glm::vec3 angularVelocity_{0.0f};
};

} // namespace fw
