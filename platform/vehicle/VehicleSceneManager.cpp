/*
 * Moves a car to a new pose at rest and makes it the player's, and gives ProcessReset a callback
 * that empties the shared handle.
 */
#include "VehicleSceneManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ProcessState.h"

namespace fw {

void VehicleSceneManager::PlaceVehicle(CarController &car, const glm::vec3 &position,
                                       const glm::quat &rotation) {
    car.transform().SetPositionAndRotation(position, rotation);
    if (auto *rb = car.GetComponent<Rigidbody>()) {
        // Speed and spin from before the move would otherwise carry on at the new place.
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
    RegisterPlayerVehicle(&car);
}

namespace {
const ProcessReset resetStatics([] { VehicleSceneManager::activePlayerVehicle = nullptr; });
} // namespace

} // namespace fw
