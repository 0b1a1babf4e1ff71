#pragma once
// The garage of the main menu. The vehicle chosen there travels into the gameplay scene through
// the static _index.
#include "platform/engine/Component.h"

class Garage : public fw::Behaviour {
public:
    // The chosen vehicle, an index into the gameplay scene's vehicle lists in garage order.
    // 0 at launch; lives for the whole run and survives scene loads; never saved.
    static int _index;
};
