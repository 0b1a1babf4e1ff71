#pragma once
// Spins its object about any of its own axes at one rate.
#include "platform/engine/Component.h"

class ObjectRotation : public fw::Behaviour {
public:
    float speed = 0.0f; // degrees per second of game time, the same for every chosen axis
    bool x = false;
    bool y = false;
    bool z = false;

    void Update() override;
};
