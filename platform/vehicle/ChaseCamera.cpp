/*
 * Keeps a camera behind a car, working after the frame's other updates. The first frame with a car
 * to follow jumps straight to the wanted pose; later frames ease the position toward it, while the
 * aim is set exactly. `placed_` stays set from then on, so a change of car is a glide unless
 * SnapToTarget is called.
 */
#include "ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "VehicleSceneManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace fw {

CarController *ChaseCamera::Followed() const {
    if (CarController *t = target.get())
        return t;
    return VehicleSceneManager::activePlayerVehicle.get();
}

glm::vec3 ChaseCamera::DesiredPosition(const CarController &car) const {
    const Transform &t = car.transform();
    glm::vec3 back = t.forward();
    back.y = 0.0f;
    const float len = glm::length(back);
    // A car on its nose or tail has no heading; look from behind along the world's z.
    back = len > 1e-4f ? back / len : glm::vec3(0, 0, 1);
    return t.position() - back * distance + glm::vec3(0, height, 0);
}

void ChaseCamera::SnapToTarget() {
    if (CarController *car = Followed()) {
        transform().SetPosition(DesiredPosition(*car));
        transform().LookAt(car->transform().position() + glm::vec3(0, lookHeight, 0));
        placed_ = true;
    }
}

void ChaseCamera::LateUpdate() {
    CarController *car = Followed();
    if (!car)
        return;
    if (!placed_) {
        SnapToTarget();
        return;
    }
    const float dt = Time::deltaTime;
    if (!(dt > 0.0f))
        return;
    const glm::vec3 want = DesiredPosition(*car);
    // The exponential makes the result independent of frame rate: two steps of dt close the same
    // share of the gap as one of 2*dt. With smoothing 6 and dt 1/60, k is about 0.095.
    const float k = 1.0f - std::exp(-std::max(smoothing, 0.0f) * dt);
    transform().SetPosition(transform().position() + (want - transform().position()) * k);
    transform().LookAt(car->transform().position() + glm::vec3(0, lookHeight, 0));
}

} // namespace fw
