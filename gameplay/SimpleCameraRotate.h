#pragma once
// Orbit camera: circles `target` at `distance` from a pivot `height` above it and looks at the
// pivot. The player turns it by dragging (CameraDragArea, or a scene-bound SetInputDelta). Runs
// after each frame; a missing or destroyed target leaves the camera where it is.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

class SimpleCameraRotate : public fw::Behaviour {
public:
    fw::Ref<fw::GameObject> target;
    float distance = 6.0f;
    float height = 2.0f;
    float sensitivity = 0.2f; // degrees per pixel of drag
    float smoothTime = 0.1f;  // seconds, both angles
    float minY = -30.0f;      // pitch limits, degrees
    float maxY = 60.0f;
    float yaw = 0.0f;   // wanted; never wrapped
    float pitch = 0.0f; // wanted; kept within minY..maxY
    float currentYaw = 0.0f;
    float currentPitch = 0.0f;
    float yawVelocity = 0.0f;
    float pitchVelocity = 0.0f;
    glm::vec2 inputDelta{0.0f}; // screen pixels not yet applied

    // Replaces the pending drag; for scene-bound input events.
    void SetInputDelta(glm::vec2 delta) { inputDelta = delta; }

    void Start() override;
    void LateUpdate() override;
};
