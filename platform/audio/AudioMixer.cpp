/*
 * Keeps named decibel parameters and turns them into the linear gain of a group. The mixer owns
 * its groups, each group holds its parent, and groups point back at the mixer weakly so that no
 * ownership cycle arises. Values set through SetFloat take effect the next time EffectiveGain is
 * called, as no gain is cached.
 */
#include "AudioMixer.h"

#include <cmath>
#include <stdexcept>

#include "AudioSystem.h"
#include "platform/engine/Log.h"

namespace fw {

float AudioMixerGroup::EffectiveGain() const {
    // The lock also keeps the mixer alive for the whole walk.
    auto mixer = mixer_.lock();
    if (!mixer)
        return 1.0f;
    float gain = 1.0f;
    for (const AudioMixerGroup *g = this; g; g = g->parent_.get()) {
        float db = 0.0f;
        // Gains multiply up to the root: -20 dB here under a parent at -20 dB gives 0.1 * 0.1 =
        // 0.01. A group without a parameter counts as 1.
        if (!g->volumeParameter_.empty() && mixer->GetFloat(g->volumeParameter_, db))
            gain *= AudioMixer::DbToLinear(db);
    }
    return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    std::shared_ptr<AudioMixer> m(new AudioMixer(std::move(name)));
    auto master = std::make_shared<AudioMixerGroup>();
    master->name_ = "Master";
    master->mixer_ = m;
    // Must be the first group, since master() returns the front of the list.
    m->groups_.push_back(std::move(master));
    return m;
}

std::shared_ptr<AudioMixer> AudioMixer::Get(std::string_view name) {
    return AudioSystem::Get().Mixer(name);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::string_view parent) {
    // An existing name wins before the parent is looked up, so the parent argument is then
    // ignored.
    if (auto existing = FindGroup(name))
        return existing;
    auto up = FindGroup(parent);
    if (!up)
        throw std::invalid_argument("mixer '" + name_ + "' has no group '" + std::string(parent) +
                                    "'");
    auto g = std::make_shared<AudioMixerGroup>();
    g->name_ = std::move(name);
    g->parent_ = std::move(up);
    g->mixer_ = weak_from_this();
    groups_.push_back(g);
    return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (auto &g : groups_)
        if (g->name_ == name)
            return g;
    return nullptr;
}

void AudioMixer::ExposeParameter(const std::string &name, float defaultDb, std::string_view group) {
    // A new parameter starts at its default; a known one gets only a new default, which ClearFloat
    // will go back to.
    if (!params_.count(name))
        params_[name] = {defaultDb, defaultDb};
    else
        params_[name].defaultValue = defaultDb;
    if (!group.empty()) {
        auto g = FindGroup(group);
        if (!g)
            throw std::invalid_argument("mixer '" + name_ + "' has no group '" +
                                        std::string(group) + "'");
        g->volumeParameter_ = name;
    }
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = params_.find(name);
    if (it == params_.end())
        return false;
    // Refused values leave the earlier one in place.
    if (std::isnan(value)) {
        Log::Warning("Mixer '" + name_ + "': ignored a value for '" + std::string(name) +
                     "' that is not a number");
        return false;
    }
    it->second.value = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float &value) const {
    auto it = params_.find(name);
    // On failure the caller's variable is left untouched.
    if (it == params_.end())
        return false;
    value = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto it = params_.find(name);
    if (it == params_.end())
        return false;
    it->second.value = it->second.defaultValue;
    return true;
}

std::vector<std::string> AudioMixer::parameterNames() const {
    std::vector<std::string> out;
    for (auto &[k, v] : params_)
        out.push_back(k);
    return out;
}

float AudioMixer::DbToLinear(float db) {
    // Written as a negation so that NaN also gives silence. Above the floor, -20 dB gives 0.1.
    if (!(db > -80.0f))
        return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::LinearToDb(float linear) {
    // 0.0001 is exactly -80 dB, so both conversions share one floor; zero, negatives and NaN never
    // reach the logarithm.
    if (!(linear > 0.0001f))
        return -80.0f;
    return 20.0f * std::log10(linear);
}

} // namespace fw
