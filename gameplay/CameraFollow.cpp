/*
 * Once per frame, moves the camera part of the way to a point set by the target's pose, then aims
 * it 1.5 above the target's position.
 */
#include "CameraFollow.h"

#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void CameraFollow::Start() {
    if (fw::GameObject *t = target.get())
        targetRb = t->GetComponent<fw::Rigidbody>();
}

void CameraFollow::LateUpdate() {
    fw::GameObject *t = target.get();
    if (!t)
        return;
    if (followWhenMoving) {
        fw::Rigidbody *rb = targetRb.get();
        if (!rb || glm::length(rb->velocity()) <= 0.1f)
            return;
    }
    const fw::Transform &tt = t->transform();
    const glm::vec3 wanted =
        tt.position() + tt.forward() * offset.z + glm::vec3(0.0f, offset.y, 0.0f);
    // At smoothSpeed 5, a 0.02 s frame covers 0.1 of the gap; the clamp stops frames over 0.2 s
    // from overshooting.
    const float share = fw::Mathf::Clamp01(smoothSpeed * fw::Time::deltaTime);
    transform().SetPosition(fw::Vec3::Lerp(transform().position(), wanted, share));
    transform().LookAt(tt.position() + glm::vec3(0.0f, 1.5f, 0.0f));
}
