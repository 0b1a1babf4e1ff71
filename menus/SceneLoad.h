#pragma once
// Passes on at once (on its first frame) to the scene at build index 1.
#include "platform/engine/Component.h"

class SceneLoad : public fw::Behaviour {
public:
    static constexpr int NextBuildIndex = 1;
    void Start() override;
};
