#include "GameplayHooks.h"

#include "GamePlay.h"
#include "platform/vehicle/VehicleSettings.h"

void InstallGameplayHooks() {
    fw::VehicleHooks::engineSoundGate = [] { return GamePlay::Engine; };
}
