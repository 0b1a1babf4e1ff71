/*
 * Each frame maps the stick onto the camera's flattened forward and right, then drives the body's
 * horizontal velocity, the facing and the "Speed" parameter from that one vector.
 */
#include "SimpleJoystickController.h"

#include <glm/geometric.hpp>

#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

// A camera direction laid flat on the ground; none when it points straight up or down.
glm::vec3 Flat(glm::vec3 d) {
    d.y = 0.0f;
    const float length = glm::length(d);
    // Rescaling to length 1 keeps a tilted camera from slowing the walk; the length test avoids
    // dividing by zero.
    return length > 0.00001f ? d / length : glm::vec3(0.0f);
}

} // namespace

void SimpleJoystickController::Start() {
    rb = GetComponent<fw::Rigidbody>();
}

void SimpleJoystickController::Update() {
    const glm::vec2 v = joystick->inputVector;
    const fw::Transform &view = cameraTransform->transform();
    const glm::vec3 f = Flat(view.forward());
    const glm::vec3 r = Flat(view.right());
    const glm::vec3 m = f * v.y + r * v.x;
    const float speed = glm::length(m);
    fw::Rigidbody &body = *rb;
    const float vertical = body.velocity().y;
    // At or below this dead zone the farmer stops but keeps its facing, and LookRotation never
    // gets a zero direction.
    if (speed > 0.1f) {
        body.SetVelocity({m.x * moveSpeed, vertical, m.z * moveSpeed});
        const glm::quat facing = fw::Quat::LookRotation(m, {0.0f, 1.0f, 0.0f});
        transform().SetRotation(
            fw::Quat::Slerp(transform().rotation(), facing, fw::Time::deltaTime * 15.0f));
    } else {
        body.SetVelocity({0.0f, vertical, 0.0f});
    }
    animator->SetFloat("Speed", speed);
}
