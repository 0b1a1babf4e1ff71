#pragma once
// Third-person camera behind a car: `distance` back and `height` up from it, looking at it,
// following smoothly after each frame (game time, so it holds still while paused). It follows
// `target` when set, else the player's vehicle.
#include "CarController.h"

namespace fw {

class ChaseCamera final : public Behaviour {
public:
    float distance = 6.0f;
    float height = 2.0f;
    float smoothing = 6.0f;  // per second; higher follows more tightly
    float lookHeight = 1.0f; // aims this far above the car's origin
    Ref<CarController> target;

    // Where the camera wants to be for the car's current pose.
    glm::vec3 DesiredPosition(const CarController &car) const;
    void SnapToTarget();

    void LateUpdate() override;

private:
    CarController *Followed() const;
    bool placed_ = false;
};

} // namespace fw
