#pragma once
// Smoothed follow camera: trails `target` from behind and above, after each frame. With
// followWhenMoving it holds still (neither moving nor turning) while the target's rigidbody is
// slower than 0.1, and never moves for a target without one.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"

class CameraFollow : public fw::Behaviour {
public:
    fw::Ref<fw::GameObject> target;
    // y: height above the target; z: along the target's forward (negative is behind). x is
    // not used.
    glm::vec3 offset{0.0f, 3.0f, -6.0f};
    float smoothSpeed = 5.0f; // share of the way per second
    bool followWhenMoving = true;
    fw::Ref<fw::Rigidbody> targetRb; // found on the first frame

    void Start() override;
    void LateUpdate() override;
};
