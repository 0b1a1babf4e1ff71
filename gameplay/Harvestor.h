#pragma once
// The harvester's work units: a "Roller" volume starts the reel and shows the progress bar, and
// every "WHEAT" unit it passes is cut and counted on the harvester's own counter, up to the
// level's end at 400.
#include <cstdint>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"

class Harvestor : public fw::Behaviour {
public:
    fw::Ref<fw::Animator> Roller;              // the reel
    fw::Ref<fw::Animator> objects;             // enabled together with the reel
    std::int32_t counter = 0;                  // wheat units cut; only grows
    static inline fw::Ref<Harvestor> instance; // unread; kept for the scene's bindings

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(fw::Collider &other) override;
};
