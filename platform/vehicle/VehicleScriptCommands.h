#pragma once
// Commands of the headless runner that drive the player's vehicle (VehicleSceneManager):
//   drive THROTTLE STEER SECONDS  throttle and steer in -1..1, held for SECONDS (> 0) of frames
//   brake SECONDS                 full brake for SECONDS
//   drive-to X Z [TIMEOUT]        the autopilot drives to (X, Z); fails when not there within
//                                 TIMEOUT seconds (default 60), saying where the car stands
// Each hands the car back to the player's controls when it ends.

namespace fw {

void RegisterVehicleScriptCommands();

} // namespace fw
