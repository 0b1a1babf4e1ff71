#pragma once
// The intro: types the mission text letter by letter with a looping typing sound, makes the OK
// button interactable when the text is complete, asks for the intro interstitial and shows a
// filling loading bar before "MainMenu". Main thread only; the sequences count game time and end
// with the scene.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

class TypewriterWith_SoundsScripts : public fw::Behaviour {
public:
    fw::Ref<fw::Text> uiText;                       // where the text is typed
    float typingSpeed = 0.05f;                      // seconds after each typed character
    fw::Ref<fw::AudioSource> audioSource;           // plays the typing sound
    std::shared_ptr<fw::AudioClip> typingLoopSound; // may be empty: typed silently
    fw::Ref<fw::Button> ok_btn;                     // made interactable when typing ends
    std::vector<std::string> levels_mission;        // the mission texts
    fw::Ref<fw::GameObject> LoadingPenal;           // loading panel with the bar
    fw::Ref<fw::Slider> loadingSlider;              // 0..1

    static constexpr float LoadingBarTarget = 0.85f;
    static constexpr float LoadingBarSeconds = 3.0f;

    // First frame: types levels_mission at "Level_Number".
    void Start() override;

    // Stops every sequence of this component, then types `message`.
    void StartTyping(std::string message);
    fw::Sequence TypeText(std::string message);

    // Button handlers.
    void OnTwoOne();    // the intro interstitial
    void OnPannelOne(); // starts LoadNext

    // Loading bar to 0.85 over 3 s, then "MainMenu".
    fw::Sequence LoadNext();
};
