#pragma once
// The settings panel: a music and an effects volume kept as saved linear floats and set on the
// mixer's exposed parameters "Music" and "SFX" in decibels. Each press of a volume button moves
// a whole step, so a volume is either full or silent after the first press.
//
// The first frame (Start) writes missing keys at 0.5 and applies both volumes; until then the
// mixer's own values apply. Main thread only.
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"
#include "platform/ui/Selectable.h"

class SettingPnlMenu : public fw::Behaviour {
public:
    std::shared_ptr<fw::AudioMixer> SettingMixer; // exposes "Music" and "SFX"
    fw::Ref<fw::Button> MusicOn;                  // set in the scene, not read here
    fw::Ref<fw::Button> MusicOff;
    fw::Ref<fw::Button> SoundOn;
    fw::Ref<fw::Button> SoundOff;
    static constexpr float VolumeStep = 1.0f;
    static constexpr float MinVolume = 0.0001f; // -80 dB: the mixer never gets log10(0)
    static constexpr float MaxVolume = 1.0f;    // 0 dB

    static constexpr const char *MusicVolumeKey = "MusicVolume";
    static constexpr const char *SFXVolumeKey = "SFXVolume";
    static constexpr float DefaultVolume = 0.5f;

    void Start() override;

    // Applies both saved volumes to the mixer.
    void LoadSettings();
    // Mixer parameter = 20 * log10(volume) dB.
    void ApplyVolume(std::string parameter, float volume);

    // Button handlers.
    void IncreaseMusicVolume();
    void DecreaseMusicVolume();
    void IncreaseSFXVolume();
    void DecreaseSFXVolume();

private:
    void StepVolume(const char *key, const char *parameter, float step, const char *logPrefix);
};
