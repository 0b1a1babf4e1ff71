#pragma once
// The persistent background-music object. The first copy survives every scene load; a later copy
// removes its own object. The music's audio source sits on the same object: callers play and
// stop it, this component never touches it.
#include "platform/engine/Component.h"

class MusicScript : public fw::Behaviour {
public:
    // The surviving copy; set when the first copy is created, never changed afterwards.
    static inline fw::Ref<MusicScript> instance;
    static fw::Ref<MusicScript> instsnce() { return instance; }

    void Awake() override; // creation: keep the first copy
    void Start() override; // time scale = 1
};
