#pragma once
// Package-wide settings and the hooks through which the vehicle package reaches the game.
#include <functional>

namespace fw {

// Which on-screen driving controls steer the car. Throttle and brake come from the touch
// buttons in both modes; the keyboard works alongside either.
enum class MobileController { TouchScreen = 0, SteeringWheel = 2 };

struct VehicleSettings {
    static inline MobileController mobileController = MobileController::TouchScreen;
};

struct VehicleHooks {
    // While it answers false, no car makes engine sound: the per-frame engine-sound routine of
    // every car controller returns at once. Empty means open. The game sets it to its own
    // engine-started flag.
    static inline std::function<bool()> engineSoundGate;
    // Called once each time a trailer is joined to a vehicle, after the joint is made. Empty
    // means nothing to call; the hitch completes either way.
    static inline std::function<void()> trailerHitched;

    static bool EngineSoundAllowed();
};

} // namespace fw
