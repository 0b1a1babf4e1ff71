#include "GameplayHooks.h"

#include "GamePlay.h"
#include "platform/vehicle/VehicleSettings.h"

void InstallGameplayHooks() {
    fw::VehicleHooks::engineSoundGate = [] { return GamePlay::Engine; };
    // Every hitch moves the target cube on; without a running controller it calls nothing.
    fw::VehicleHooks::trailerHitched = [] {
        if (GamePlay *controller = GamePlay::Instance.get())
            controller->Bluecube();
    };
}
