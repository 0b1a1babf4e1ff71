#include "Trailer.h"

#include <vector>

#include <btBulletDynamicsCommon.h>

#include "VehicleSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace fw {
namespace {

std::vector<HitchPoint *> &HitchPoints() {
    static std::vector<HitchPoint *> list;
    return list;
}

btVector3 Bt(const glm::vec3 &v) {
    return {v.x, v.y, v.z};
}

// A world point in the body's own frame (Bullet bodies sit at their objects' origins here).
btVector3 InBody(const Rigidbody &rb, const glm::vec3 &world) {
    const Transform &t = rb.transform();
    return Bt(glm::inverse(t.rotation()) * (world - t.position()));
}

} // namespace

Rigidbody *HitchPoint::body() const {
    return gameObject().GetComponentInParent<Rigidbody>();
}
void HitchPoint::OnEnable() {
    HitchPoints().push_back(this);
}
void HitchPoint::OnDisable() {
    std::erase(HitchPoints(), this);
}

void Trailer::Awake() {
    PhysicsWorld::Get().AddStepListener(this);
}

void Trailer::OnDisable() {
    Detach();
}

void Trailer::OnDestroy() {
    Detach();
    if (PhysicsWorld *w = PhysicsWorld::Find())
        w->RemoveStepListener(this);
}

glm::vec3 Trailer::HookWorldPosition() const {
    return transform().TransformPoint(hookPoint);
}

bool Trailer::hitched() const {
    PhysicsWorld *w = PhysicsWorld::Find();
    return hitchedTo_ && w && w->HasJoint(joint_);
}

bool Trailer::HitchTo(HitchPoint &hitch) {
    if (hitched())
        return false;
    Rigidbody *own = gameObject().GetComponentInParent<Rigidbody>();
    Rigidbody *puller = hitch.body();
    if (!own || !puller || own == puller || !own->bulletBody() || !puller->bulletBody() ||
        !isActiveAndEnabled())
        return false;
    // The joint draws the hook onto the hitch over the next steps.
    auto joint = std::make_unique<btPoint2PointConstraint>(
        *own->bulletBody(), *puller->bulletBody(), InBody(*own, HookWorldPosition()),
        InBody(*puller, hitch.transform().position()));
    PhysicsWorld &world = PhysicsWorld::Get();
    joint_ = world.AddJoint(std::move(joint), *own, *puller);
    if (!joint_)
        return false;
    hitchedTo_ = &hitch;
    clearSince_ = false;
    // The game hears of every hitch once, after the trailer is joined.
    if (VehicleHooks::trailerHitched)
        Engine::Guard("trailer hitch hook", VehicleHooks::trailerHitched);
    return true;
}

void Trailer::Detach() {
    if (PhysicsWorld *w = PhysicsWorld::Find(); w && joint_)
        w->RemoveJoint(joint_);
    joint_ = 0;
    hitchedTo_ = nullptr;
}

void Trailer::AfterPhysicsStep(float) {
    if (!isActiveAndEnabled())
        return;
    if (hitchedTo_ && !hitched())
        Detach(); // a body left the world and took the joint with it
    if (hitched() || !autoHitch)
        return;
    const glm::vec3 hook = HookWorldPosition();
    float nearest = 1e30f;
    HitchPoint *best = nullptr;
    for (HitchPoint *h : HitchPoints()) {
        const float d = glm::length(h->transform().position() - hook);
        if (d < nearest) {
            nearest = d;
            best = h;
        }
    }
    // After a hitch ends the hook must come clear first, or it would hitch again at once.
    if (!clearSince_) {
        clearSince_ = nearest > hitchDistance * 2.0f;
        return;
    }
    if (best && nearest <= hitchDistance)
        HitchTo(*best);
}

} // namespace fw
