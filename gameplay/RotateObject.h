#pragma once
// Spins its object about its own x axis at a steady rate: the rotavator axle of a vehicle, which
// the vehicle's trigger table switches on and off through the enabled flag.
#include "platform/engine/Component.h"

class RotateObject : public fw::Behaviour {
public:
    // The component created last; kept for the scene's bindings, nothing reads it.
    static inline fw::Ref<RotateObject> instance;
    float rotationSpeed = 50.0f; // degrees per second of game time

    void Awake() override;
    void Update() override;
};
