/*
 * Turns collider settings into Bullet shapes and passes colliders to and from the physics world.
 * Enabling a collider gives it a record (rec_) and disabling it drops the record. Setters store
 * their value and, while a record exists, have the world build a new shape through MakeShape;
 * without one the value waits until the collider is next enabled.
 */
#include "Collider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "PhysicsInternal.h"
#include "platform/engine/GameObject.h"

namespace fw {

Collider::Collider() = default;
// Defined here because the header sees ColliderRec as an incomplete type, which unique_ptr cannot
// delete.
Collider::~Collider() = default;

void Collider::OnEnable() {
    PhysicsWorld::Get().impl_->AddCollider(*this);
}

void Collider::OnDisable() {
    // Find instead of Get, since a collider may be disabled during shutdown when no world is left;
    // the reset below covers that case.
    if (PhysicsWorld *w = PhysicsWorld::Find())
        w->impl_->RemoveCollider(*this);
    rec_.reset();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    // A different kind of collider: its overlaps end and start again as the new kind.
    if (rec_) {
        PhysicsWorld &w = PhysicsWorld::Get();
        w.impl_->RemoveCollider(*this);
        // RemoveCollider runs exit callbacks, and game code there may have disabled this collider
        // or already put it back.
        if (isActiveAndEnabled() && !rec_)
            w.impl_->AddCollider(*this);
    }
}

void Collider::SetCenter(const glm::vec3 &center) {
    center_ = center;
    Refresh();
}

void Collider::Refresh() {
    if (rec_)
        PhysicsWorld::Get().impl_->RefreshCollider(*this);
}

Rigidbody *Collider::attachedRigidbody() const {
    return rec_ && rec_->host ? rec_->host->owner : nullptr;
}

namespace {
// Bullet keeps a collision margin inside box shapes; small boxes need a smaller one.
void FitMargin(btCollisionShape &s, float smallestHalf) {
    // A fifth of the smallest half extent, held within 0.0005 to 0.04: a half extent of 0.05 gets
    // 0.01, and from 0.2 upwards it is 0.04.
    s.setMargin(std::min(0.04f, std::max(smallestHalf * 0.2f, 0.0005f)));
}
// Gives Bullet a usable dimension whatever the input: -2 becomes 2, while 0 and NaN become 0.001.
float Positive(float v) {
    return std::isfinite(v) ? std::max(std::fabs(v), 0.001f) : 0.001f;
}
} // namespace

void BoxCollider::SetSize(const glm::vec3 &size) {
    size_ = size;
    Refresh();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3 &scale) const {
    const glm::vec3 half(Positive(size_.x * scale.x) * 0.5f, Positive(size_.y * scale.y) * 0.5f,
                         Positive(size_.z * scale.z) * 0.5f);
    auto shape = std::make_unique<btBoxShape>(detail::ToBt(half));
    FitMargin(*shape, std::min({half.x, half.y, half.z})); // keeps the outer extents
    return shape;
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    Refresh();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3 &scale) const {
    // A sphere cannot stretch, so the largest axis scale decides.
    const float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(Positive(radius_ * s));
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    Refresh();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    Refresh();
}

void CapsuleCollider::SetDirection(int axis) {
    // Checked before storing, so a rejected axis leaves the collider unchanged.
    if (axis < 0 || axis > 2)
        throw std::out_of_range("CapsuleCollider direction " + std::to_string(axis) +
                                " is not 0, 1 or 2");
    direction_ = axis;
    Refresh();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3 &scale) const {
    const float axisScale = scale[direction_];
    const float sideScale = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
    const float r = Positive(radius_ * sideScale);
    // Bullet wants the length between the cap centres: height 2 with radius 0.5 gives 1. A height
    // below the diameter gives 0, a sphere.
    const float cylinder = std::max(Positive(height_ * axisScale) - 2.0f * r, 0.0f);
    switch (direction_) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

} // namespace fw
