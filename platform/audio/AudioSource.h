#pragma once
// A sound player on an object. Headless, a source keeps its state and playback position; the
// window makes it heard. Playback runs on the frame's real time (the time scale does not slow
// sound) and holds still while the listener is paused, unless the source ignores that pause.
// A non-looping source stops at the end of its clip. Disabling the source or deactivating its
// object stops it; enabling it plays the clip again when playOnAwake is set.
#include <memory>

#include "AudioClip.h"
#include "AudioMixer.h"
#include "platform/engine/Component.h"

namespace fw {

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    bool ignoreListenerPause = false;
    float volume = 1.0f; // 0..1
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // From the start of the clip. A disabled or inactive source, or one without a clip, does
    // not play (and says so in the log).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Playback position in seconds.
    float time() const { return static_cast<float>(position_); }

    // What reaches the speakers: the source's volume through its mixer group and the listener.
    float EffectiveVolume() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    void Advance(double seconds);

    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0.0;
};

// The ear of the scene. Its volume (0..1) and pause switch are engine-wide and outlive scene
// loads.
class AudioListener : public Behaviour {
public:
    static float volume();
    static void SetVolume(float v); // clamped to 0..1; a value that is not a number is ignored
    static bool pause();
    static void SetPause(bool paused);
};

} // namespace fw
