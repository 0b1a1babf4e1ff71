#pragma once

namespace fw {

// What the driver asks of a car for the coming physics steps.
struct VehicleInput {
    float throttle = 0.0f;  // -1..1; negative drives backwards
    float brake = 0.0f;     // 0..1
    float steer = 0.0f;     // -1 full left .. 1 full right
    float handbrake = 0.0f; // 0..1, rear wheels
};

} // namespace fw
