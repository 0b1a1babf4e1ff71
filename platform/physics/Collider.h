#pragma once
// Colliders: the shapes that physics bodies and trigger volumes are made of.
//
// A collider belongs to the nearest Rigidbody on its object or an ancestor and moves with it;
// without one it is static. A trigger collider reports overlaps (OnTriggerEnter / OnTriggerExit)
// instead of colliding. Static colliders follow their transforms: moving one by code (or moving
// an ancestor) is picked up at the next physics step, at no cost while nothing moves.
//
// Settings are read when the collider enters the world (after a scene build, or at once when it
// is added outside one); the setters apply later changes at once. Disabling the collider or
// deactivating its object takes it out of the world and ends its overlaps.
#include <memory>

#include <glm/glm.hpp>

#include "Collision.h"
#include "platform/engine/Component.h"

class btCollisionShape;

namespace fw {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderRec;
struct WorldImpl;
} // namespace detail

class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape in the object's own space (scaled with the object).
    const glm::vec3 &center() const { return center_; }
    void SetCenter(const glm::vec3 &center);

    // The rigidbody this collider moves with, or nullptr while static or out of the world.
    Rigidbody *attachedRigidbody() const;
    bool inWorld() const { return rec_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape in the object's space with `scale` (absolute lossy scale) applied, centre at 0.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3 &scale) const = 0;
    // Rebuilds the shape after a setting changed.
    void Refresh();

private:
    friend class PhysicsWorld;
    friend struct detail::WorldImpl;
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    std::unique_ptr<detail::ColliderRec> rec_;
};

class BoxCollider final : public Collider {
public:
    const glm::vec3 &size() const { return size_; }
    void SetSize(const glm::vec3 &size); // full edge lengths; negative parts count as positive

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3 &scale) const override;

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3 &scale) const override;

private:
    float radius_ = 0.5f;
};

// A capsule along one local axis (direction 0 = x, 1 = y, 2 = z); height is end to end.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(int axis); // throws std::out_of_range outside 0..2

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3 &scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace fw
