#pragma once
// A work unit that counts each "greenwheat" collider passing through it on the counter of the
// vehicle script created last (Player::Instance), and ends the level when that count reaches
// 300 exactly, removing itself.
#include "platform/engine/Component.h"

class ObjectEnabl : public fw::Behaviour {
public:
    void OnTriggerEnter(fw::Collider &other) override;
};
