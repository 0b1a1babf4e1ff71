#pragma once
// The package's scene manager: which car the player drives. That is the car last taken
// (RegisterPlayerVehicle), enabled, or placed (PlaceVehicle). The handle empties when that car
// is destroyed; `->` on an empty handle throws MissingReference.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "CarController.h"

namespace fw {

class VehicleSceneManager {
public:
    static inline Ref<CarController> activePlayerVehicle;

    static void RegisterPlayerVehicle(CarController *car) { activePlayerVehicle = car; }
    static void DeRegisterPlayerVehicle() { activePlayerVehicle = nullptr; }
    // Puts the car at a pose at rest and makes it the player's.
    static void PlaceVehicle(CarController &car, const glm::vec3 &position,
                             const glm::quat &rotation);
};

} // namespace fw
