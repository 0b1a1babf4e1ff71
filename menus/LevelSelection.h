#pragma once
// The level pages of the main menu. The level chosen there travels into the gameplay scene
// through the static LevelNo.
#include "platform/engine/Component.h"

class LevelSelection : public fw::Behaviour {
public:
    // The level in play, counted from 0 (0 is the walk-in level). Lives for the whole run and
    // survives scene loads; never saved.
    static int LevelNo;
};
