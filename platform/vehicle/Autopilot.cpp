#include "Autopilot.h"

#include <algorithm>
#include <cmath>

#include "CarController.h"
#include "platform/engine/GameObject.h"

namespace fw {

CarController *Autopilot::Car() {
    // Looked up once; the Ref empties when the car component goes, and the next step looks again.
    if (!car_)
        car_ = GetComponent<CarController>();
    return car_.get();
}

void Autopilot::FixedUpdate() {
    CarController *car = Car();
    if (!car)
        throw MissingReference("Autopilot on '" + name() + "' has no CarController");
    if (finished()) {
        car->SetInputOverride({0.0f, 1.0f, 0.0f, 0.0f});
        return;
    }
    const Transform &t = car->transform();
    const glm::vec3 target = waypoints.at(next_);
    glm::vec3 to = target - t.position();
    to.y = 0.0f;
    const float distance = glm::length(to);
    if (distance <= arriveRadius) {
        ++next_;
        return;
    }
    // Heading error in the car's own frame: positive means the target lies to the right.
    const glm::vec3 local = glm::inverse(t.rotation()) * to;
    const float error = glm::degrees(std::atan2(local.x, local.z));
    const float lock = std::max(car->maxSteerAngle, 1.0f);
    VehicleInput in;
    in.steer = std::clamp(error / lock, -1.0f, 1.0f);
    float want = cruiseSpeed * (1.0f - 0.6f * std::fabs(in.steer));
    if (next_ + 1 == waypoints.size())
        want = std::min(want, std::max(distance * 2.5f, 6.0f)); // ease into the last point
    const float kmh = car->speed();
    if (kmh > want + 4.0f)
        in.brake = std::clamp((kmh - want) / 15.0f, 0.0f, 1.0f);
    else
        in.throttle = std::clamp((want - kmh) / 8.0f, 0.0f, 1.0f);
    car->SetInputOverride(in);
}

void Autopilot::OnDisable() {
    if (CarController *car = Car())
        car->ClearInputOverride();
}

} // namespace fw
