#pragma once
// Marks its own object to survive every later scene load. It looks for no earlier copy: each load
// of a scene that carries one adds another surviving object.
#include "platform/engine/Component.h"

class DontDestroyOnLoad : public fw::Behaviour {
public:
    void Start() override;
};
