/*
 * Collects the sounds the game is playing and mixes them into stereo floats for SDL. PublishFrame
 * takes a snapshot of the sources and car engines and hands it to the mixer, while SDL's callback
 * runs Mix on the audio thread. The two meet only at `pending_`, under the mutex; `current_` and
 * `voices_` belong to Mix. Between snapshots each voice advances its own position, so a slow game
 * frame does not stop the sound.
 */
#include "AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/vehicle/CarController.h"

namespace fw::render {

void SoundMixer::Publish(std::vector<PlayingSound> sounds) {
    // Allocated before locking, to keep the time under the mutex short.
    auto next = std::make_shared<const std::vector<PlayingSound>>(std::move(sounds));
    std::lock_guard lock(mutex_);
    pending_ = std::move(next);
}

void SoundMixer::Mix(float *out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    {
        // If Publish holds the mutex at this moment, the buffer is mixed from `current_` and the
        // new snapshot waits for a later call.
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (lock.owns_lock() && pending_)
            current_ = std::move(pending_);
    }
    if (!current_)
        return;
    // Only sounds mixed in this call carry over; a source that stops or drops to zero gain loses
    // its voice and later starts again from its published position.
    std::unordered_map<std::uintptr_t, Voice> live;
    for (const PlayingSound &s : *current_) {
        if (!s.clip || s.clip->samples() == 0 || s.gain <= 0.0f)
            continue;
        Voice v = voices_.count(s.key) ? voices_[s.key] : Voice{};
        const double length = s.clip->length();
        // Follow the game when it moved the source (played again, or first heard).
        if (s.position != v.published) {
            double d = std::abs(v.position - s.position);
            if (s.loop && length > 0) {
                // Distance around the loop: in a 10 second clip 9.9 and 0.1 are 0.2 apart, not
                // 9.8, so wrapping is no jump.
                d = std::fmod(d, length);
                d = std::min(d, length - d);
            }
            if (v.published < 0 || d > 0.25)
                v.position = s.position;
            // A position that stays the same, like the 0.0 of the car engines, is followed only
            // once; after that the voice runs on by itself.
            v.published = s.position;
        }
        const auto &data = s.clip->data();
        const int ch = s.clip->channels();
        // Clip frames per output frame: a 22050 Hz clip at 44100 Hz and pitch 1 moves by 0.5. The
        // clamp keeps a zero or negative pitch from stopping or reversing the playhead.
        const double step = static_cast<double>(s.clip->frequency()) / rate_ *
                            std::clamp(static_cast<double>(s.pitch), 0.1, 4.0);
        double at = v.position * s.clip->frequency();
        const double end = static_cast<double>(s.clip->samples());
        for (int i = 0; i < frames; ++i) {
            if (at >= end) {
                if (!s.loop)
                    break;
                at = std::fmod(at, end);
            }
            const auto f = static_cast<std::size_t>(at);
            const float l = data[f * ch];
            const float r = ch > 1 ? data[f * ch + 1] : l;
            out[2 * i] += l * s.gain;
            out[2 * i + 1] += r * s.gain;
            at += step;
        }
        if (s.loop)
            at = std::fmod(at, end);
        v.position = at / s.clip->frequency();
        live[s.key] = v;
    }
    voices_.swap(live);
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

namespace {
std::shared_ptr<const AudioClip> EngineRumble() {
    static const std::shared_ptr<const AudioClip> clip = [] {
        constexpr int rate = 22050;
        std::vector<float> s(rate); // one second, looped
        float phase = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // 50 saw cycles and 25 sine cycles both come out whole over one second, so the end of
            // the loop meets its start.
            phase += 50.0f / rate;
            const float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
            const float thump = std::sin(6.2831853f * 25.0f * static_cast<float>(i) / rate);
            s[i] = 0.25f * saw + 0.2f * thump;
        }
        return std::make_shared<const AudioClip>("engine", 1, rate, std::move(s));
    }();
    return clip;
}
} // namespace

std::vector<PlayingSound> SnapshotSources() {
    std::vector<PlayingSound> out;
    const bool listenerPaused = AudioListener::pause();
    if (!listenerPaused)
        for (CarController *car : Engine::Get().FindObjectsOfType<CarController>()) {
            const EngineSound &e = car->engineSound();
            if (e.playing && e.volume > 0.0f)
                out.push_back({reinterpret_cast<std::uintptr_t>(car), EngineRumble(), 0.0, true,
                               e.volume * AudioListener::volume(), e.pitch});
        }
    for (AudioSource *s : Engine::Get().FindObjectsOfType<AudioSource>()) {
        if (!s->isPlaying() || !s->clip || (listenerPaused && !s->ignoreListenerPause))
            continue;
        out.push_back({reinterpret_cast<std::uintptr_t>(s), s->clip, static_cast<double>(s->time()),
                       s->loop, s->EffectiveVolume()});
    }
    return out;
}

namespace {
void Callback(void *user, Uint8 *stream, int bytes) {
    static_cast<SoundMixer *>(user)->Mix(reinterpret_cast<float *>(stream),
                                         bytes / static_cast<int>(2 * sizeof(float)));
}
} // namespace

AudioOutput::AudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    mixer_ = std::make_unique<SoundMixer>(want.freq);
    want.userdata = mixer_.get();
    // With no allowed changes SDL converts to the device's format, so Mix can rely on stereo
    // floats at `want.freq`.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warning(std::string("No sound: ") + SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    // Closed before the members are destroyed, since the callback holds a raw pointer to the
    // mixer.
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::PublishFrame() {
    if (mixer_ && device_ != 0)
        mixer_->Publish(SnapshotSources());
}

} // namespace fw::render
