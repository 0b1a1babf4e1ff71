/*
 * Tracks a source's playback position and state and works out its volume. Play registers the
 * source with AudioSystem, and Advance moves the position on, looping or stopping at the clip's
 * end. The listener functions read and write settings held by AudioSystem, shared by all sources.
 */
#include "AudioSource.h"

#include <algorithm>
#include <cmath>

#include "AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace fw {

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source on '" + gameObject().name + "'");
        return;
    }
    if (!clip) {
        Log::Warning("Audio source on '" + gameObject().name + "' has no clip to play");
        return;
    }
    // Playing again restarts from the beginning and lifts a pause.
    playing_ = true;
    paused_ = false;
    position_ = 0.0;
    AudioSystem::Get().Track(this);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
}

void AudioSource::Pause() {
    // A stopped source cannot be left paused.
    if (playing_)
        paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

float AudioSource::EffectiveVolume() const {
    if (mute)
        return 0.0f;
    // NaN is handled first because std::clamp would pass it through.
    float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (outputAudioMixerGroup)
        v *= outputAudioMixerGroup->EffectiveGain();
    return v * AudioListener::volume();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    // Rewinds too, so enabling again does not resume midway.
    Stop();
}

void AudioSource::Advance(double seconds) {
    if (!playing_ || paused_)
        return;
    // Without a clip the length is 0, so a source that does not loop stops at once.
    const double length = clip ? static_cast<double>(clip->samples()) / clip->frequency() : 0.0;
    position_ += seconds;
    // A hair of tolerance: 60 frames of 1/60 s should end a one-second clip.
    if (position_ + 1e-6 < length)
        return;
    if (loop && length > 0.0)
        position_ = std::fmod(position_, length);
    else if (loop)
        position_ = 0.0;
    else
        Stop();
}

float AudioListener::volume() {
    return AudioSystem::Get().listenerVolume;
}

void AudioListener::SetVolume(float v) {
    // NaN keeps the volume already set.
    if (std::isnan(v))
        return;
    AudioSystem::Get().listenerVolume = std::clamp(v, 0.0f, 1.0f);
}

bool AudioListener::pause() {
    return AudioSystem::Get().listenerPaused;
}
void AudioListener::SetPause(bool paused) {
    AudioSystem::Get().listenerPaused = paused;
}

} // namespace fw
