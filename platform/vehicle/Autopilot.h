#pragma once
// Drives the car on its object through a list of waypoints (their x and z), for tests and
// scripted runs. It overrides the car's input while enabled and brakes to a stop at the end.
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace fw {

class CarController;

class Autopilot final : public Behaviour {
public:
    std::vector<glm::vec3> waypoints;
    float arriveRadius = 2.5f; // metres
    float cruiseSpeed = 25.0f; // km/h

    bool finished() const { return next_ >= waypoints.size(); }
    std::size_t nextWaypoint() const { return next_; }
    void Restart() { next_ = 0; }

    void FixedUpdate() override;
    void OnDisable() override;

private:
    CarController *Car();
    std::size_t next_ = 0;
    Ref<CarController> car_;
};

} // namespace fw
