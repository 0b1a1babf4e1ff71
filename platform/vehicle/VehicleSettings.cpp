#include "VehicleSettings.h"

#include "platform/engine/ProcessState.h"

namespace fw {

bool VehicleHooks::EngineSoundAllowed() {
    return !engineSoundGate || engineSoundGate();
}

namespace {
// Defined here, beside the one out-of-line function every car calls, so the reset is linked in
// wherever the settings are.
const ProcessReset resetStatics([] {
    VehicleSettings::mobileController = MobileController::TouchScreen;
    VehicleHooks::engineSoundGate = nullptr;
    VehicleHooks::trailerHitched = nullptr;
});
} // namespace

} // namespace fw
