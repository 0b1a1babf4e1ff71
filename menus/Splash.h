#pragma once
// The privacy splash: shows the privacy notice until it is accepted once ("Privacy" = 1), then a
// loading panel, and 4 s of game time later loads "IntroScene". Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"

class Splash : public fw::Behaviour {
public:
    fw::Ref<fw::GameObject> PrivacyPanel; // the notice with its accept and policy buttons
    fw::Ref<fw::GameObject> LoadingPanel; // shown during the 4 s before the intro
    std::string PrivacyPolicyUrl;         // the same page as the main menu's Privacy

    static constexpr const char *PrivacyKey = "Privacy";
    static constexpr float IntroDelay = 4.0f;

    void Start() override;

    // Button handlers.
    void Acceptbtn();
    void Privacy();

    fw::Sequence delayforlaod();
};
