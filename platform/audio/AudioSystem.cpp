/*
 * Keeps the sources in play and moves their positions on by the frame's real time. Track lists a
 * source once; PreUpdate drops those that stopped or were destroyed, then advances the rest.
 */
#include "AudioSystem.h"

#include <algorithm>

#include "AudioSource.h"
#include "platform/engine/Time.h"

namespace fw {

AudioSystem &AudioSystem::Get() {
    return Engine::Get().GetOrAddSystem<AudioSystem>();
}

std::shared_ptr<AudioMixer> AudioSystem::Mixer(std::string_view name) {
    for (auto &m : mixers_)
        if (m->name() == name)
            return m;
    mixers_.push_back(AudioMixer::Create(std::string(name)));
    return mixers_.back();
}

void AudioSystem::Track(AudioSource *source) {
    for (auto &r : playing_)
        if (r == source)
            return;
    playing_.emplace_back(source);
}

std::size_t AudioSystem::playingCount() const {
    return static_cast<std::size_t>(
        std::count_if(playing_.begin(), playing_.end(),
                      [](const Ref<AudioSource> &r) { return r && r->isPlaying(); }));
}

void AudioSystem::PreUpdate() {
    const double dt = Time::unscaledDeltaTime;
    // The sweep comes first because the loop below dereferences each Ref unchecked. A paused
    // source keeps playing_ set, so it stays listed.
    std::erase_if(playing_, [](const Ref<AudioSource> &r) { return !r || !r->playing_; });
    for (auto &r : playing_)
        if (!listenerPaused || r->ignoreListenerPause)
            r->Advance(dt);
}

} // namespace fw
