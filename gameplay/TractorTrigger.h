#pragma once
// The parked-vehicle area around a vehicle of the walk-in level: the farmer stepping in makes
// that vehicle the chosen one and shows the Drive button; stepping out of any area hides it.
#include <cstdint>

#include "platform/engine/Component.h"

class TractorTrigger : public fw::Behaviour {
public:
    std::int32_t TrctorIndex = 0; // index into GamePlay::Player and every per-vehicle list

    void OnTriggerEnter(fw::Collider &other) override;
    void OnTriggerExit(fw::Collider &other) override;
};
