#pragma once
// The persistent sound object: a second audio source beside the music, kept exactly like
// MusicScript (first copy survives every scene load, later copies remove themselves).
#include "platform/engine/Component.h"

class SoundScript : public fw::Behaviour {
public:
    // The surviving copy; set when the first copy is created, never changed afterwards.
    static inline fw::Ref<SoundScript> instance;
    static fw::Ref<SoundScript> instsnce() { return instance; }

    void Awake() override; // creation: keep the first copy
    void Start() override; // time scale = 1
};
