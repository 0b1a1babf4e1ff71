#include "GameplayHooks.h"

#include "GamePlay.h"
#include "platform/engine/Log.h"
#include "platform/vehicle/VehicleSettings.h"

void InstallGameplayHooks() {
    fw::VehicleHooks::engineSoundGate = [] { return GamePlay::Engine; };
    // Every hitch moves the target cube on; without a running controller it calls nothing.
    fw::VehicleHooks::trailerHitched = [] {
        fw::Log::Info("Trailer hitched");
        if (GamePlay *controller = GamePlay::Instance.get())
            controller->Bluecube();
    };
}
