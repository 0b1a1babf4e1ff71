/*
 * Connects a game component to its Bullet body. OnEnable hands the component to the physics world;
 * OnDisable takes it out and drops the record rec_. While rec_ is set, motion is read from the
 * live body; without it the getters answer from the values the setters keep, and forces and
 * torques are dropped.
 */
#include "Rigidbody.h"

#include "PhysicsInternal.h"

namespace fw {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().impl_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Find can return null, and then there is no world to leave. RemoveBody runs while rec_ still
    // exists, so the reset stays last.
    if (PhysicsWorld *w = PhysicsWorld::Find())
        w->impl_->RemoveBody(*this);
    rec_.reset();
}

btRigidBody *Rigidbody::bulletBody() const {
    return rec_ ? rec_->body.get() : nullptr;
}
std::uint64_t Rigidbody::bodySerial() const {
    return rec_ ? rec_->serial : 0;
}

glm::vec3 Rigidbody::velocity() const {
    return rec_ ? detail::ToGlm(rec_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3 &v) {
    if (isKinematic)
        return;
    velocity_ = v;
    if (rec_ && !rec_->kinematic)
        rec_->body->setLinearVelocity(detail::ToBt(v));
}

glm::vec3 Rigidbody::angularVelocity() const {
    return rec_ ? detail::ToGlm(rec_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3 &w) {
    if (isKinematic)
        return;
    angularVelocity_ = w;
    if (rec_ && !rec_->kinematic)
        rec_->body->setAngularVelocity(detail::ToBt(w));
}

void Rigidbody::AddForce(const glm::vec3 &force, ForceMode mode) {
    if (!rec_ || rec_->kinematic || isKinematic)
        return;
    btRigidBody &body = *rec_->body;
    switch (mode) {
    case ForceMode::Force:
        body.applyCentralForce(detail::ToBt(force));
        break;
    case ForceMode::Acceleration:
        // An acceleration of 10 at a recorded mass of 2 becomes a force of 20; Bullet divides by
        // the mass again, so the mass cancels out.
        body.applyCentralForce(detail::ToBt(force * rec_->mass));
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(detail::ToBt(force));
        break;
    case ForceMode::VelocityChange:
        body.setLinearVelocity(body.getLinearVelocity() + detail::ToBt(force));
        break;
    }
}

void Rigidbody::AddTorque(const glm::vec3 &torque) {
    if (rec_ && !rec_->kinematic && !isKinematic)
        rec_->body->applyTorque(detail::ToBt(torque));
}

} // namespace fw
