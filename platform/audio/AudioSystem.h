#pragma once
// The engine's audio state: the listener, the shared mixers and the playing sources, which it
// moves on each frame in the input phase.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AudioMixer.h"
#include "platform/engine/Engine.h"

namespace fw {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    static AudioSystem &Get(); // the running engine's, created on first use

    float listenerVolume = 1.0f;
    bool listenerPaused = false;

    std::shared_ptr<AudioMixer> Mixer(std::string_view name);
    void Track(AudioSource *source);
    std::size_t playingCount() const;

    void PreUpdate() override;

private:
    std::vector<std::shared_ptr<AudioMixer>> mixers_;
    std::vector<Ref<AudioSource>> playing_;
};

} // namespace fw
