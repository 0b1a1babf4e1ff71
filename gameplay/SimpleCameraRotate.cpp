#include "SimpleCameraRotate.h"

#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void SimpleCameraRotate::Start() {
    // Read in 0..360, so a camera tilted up (say 350) lands on maxY at the first clamp and the
    // smoothed pitch travels the long way down to it.
    const glm::vec3 e = transform().eulerAngles();
    yaw = currentYaw = e.y;
    pitch = currentPitch = e.x;
}

void SimpleCameraRotate::LateUpdate() {
    fw::GameObject *t = target.get();
    if (!t)
        return;
    yaw += inputDelta.x * sensitivity;
    pitch = fw::Mathf::Clamp(pitch - inputDelta.y * sensitivity, minY, maxY);

    const float dt = fw::Time::deltaTime;
    currentYaw =
        fw::Mathf::SmoothDamp(currentYaw, yaw, yawVelocity, smoothTime, fw::Mathf::Infinity, dt);
    currentPitch = fw::Mathf::SmoothDamp(currentPitch, pitch, pitchVelocity, smoothTime,
                                         fw::Mathf::Infinity, dt);

    const glm::quat rotation = fw::Quat::Euler(currentPitch, currentYaw, 0.0f);
    const glm::vec3 pivot = t->transform().position() + glm::vec3(0.0f, height, 0.0f);
    transform().SetPosition(pivot + distance * (rotation * glm::vec3(0.0f, 0.0f, -1.0f)));
    transform().LookAt(pivot);

    inputDelta = glm::vec2(0.0f); // each drag counts once
}
