#pragma once
// Sound output. Once a frame the main thread publishes a snapshot of the sources that are
// playing (clip, position, loop, gain through mixer groups and the listener); the SDL audio
// callback mixes from the newest snapshot it can take without waiting. Mixing keeps its own
// playheads and follows the published position only when it jumps (a source played again).
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace fw::render {

struct PlayingSound {
    std::uintptr_t key = 0; // the source it comes from
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0; // seconds into the clip when published
    bool loop = false;
    float gain = 1.0f;
    float pitch = 1.0f; // playback speed
};

// The mixing, apart from any device, so tests can run it.
class SoundMixer {
public:
    explicit SoundMixer(int rate) : rate_(rate) {}
    // Main thread.
    void Publish(std::vector<PlayingSound> sounds);
    // Audio thread: fills `frames` stereo frames. Never blocks on Publish.
    void Mix(float *stereo, int frames);

private:
    struct Voice {
        double position = 0.0;
        double published = -1.0;
    };
    int rate_;
    std::mutex mutex_;
    std::shared_ptr<const std::vector<PlayingSound>> pending_;
    // Audio thread only.
    std::shared_ptr<const std::vector<PlayingSound>> current_;
    std::unordered_map<std::uintptr_t, Voice> voices_;
};

// Collects the engine's playing sources, and the running car engines (a rumble made in code,
// at the car's engine-sound volume and pitch, through the listener).
std::vector<PlayingSound> SnapshotSources();

// The SDL device; silent (with one log line) when no audio device opens.
class AudioOutput {
public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput &) = delete;
    AudioOutput &operator=(const AudioOutput &) = delete;
    void PublishFrame();
    bool open() const { return device_ != 0; }

private:
    std::uint32_t device_ = 0;
    std::unique_ptr<SoundMixer> mixer_;
};

} // namespace fw::render
