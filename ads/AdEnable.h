#pragma once
// Put on an object that belongs with ads: on its first frame the object is hidden when the
// remote ad switch is off and the player has removed ads; otherwise it stays. Decided once;
// later changes of either value leave the object as it is.
#include "platform/engine/Engine.h"

class AdEnable : public fw::Behaviour {
public:
    void Start() override;
};
