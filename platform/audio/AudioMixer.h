#pragma once
// A mixer: a tree of groups under "Master", and exposed float parameters in decibels that game
// code sets and reads by name (a settings panel's music and effects volumes). A parameter can
// drive a group's volume; a source sent to a group is scaled by that group and its parents.
//
// Mixers are shared by name across scenes for the life of the engine: every scene that asks for
// AudioMixer::Get("Main") gets the same one, with the values set earlier.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string &name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup> &parent() const { return parent_; }
    // The exposed parameter that sets this group's volume, or empty.
    const std::string &volumeParameter() const { return volumeParameter_; }
    // Linear gain of this group and every group above it (1 when the mixer is gone).
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    std::weak_ptr<const AudioMixer> mixer_;
    std::string volumeParameter_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static std::shared_ptr<AudioMixer> Create(std::string name);
    // The running engine's shared mixer of this name, created on first use.
    static std::shared_ptr<AudioMixer> Get(std::string_view name);

    const std::string &name() const { return name_; }

    const std::shared_ptr<AudioMixerGroup> &master() const { return groups_.front(); }
    // Adds a group under `parent` (which must exist); an existing group of that name is returned
    // as it is. Throws std::invalid_argument for an unknown parent.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::string_view parent = "Master");
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

    // Exposes a parameter with its default; when `group` is named, the parameter is that group's
    // volume. Exposing a name again keeps the value it has, since scene builders run on every load.
    void ExposeParameter(const std::string &name, float defaultDb = 0.0f,
                         std::string_view group = {});
    // False for a name that is not exposed (and for a value that is not a number); the value is
    // stored exactly as given.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float &value) const;
    // Back to the default; false for an unknown name.
    bool ClearFloat(std::string_view name);
    std::vector<std::string> parameterNames() const;

    // -80 dB and below is silence.
    static float DbToLinear(float db);
    static float LinearToDb(float linear);

private:
    explicit AudioMixer(std::string name) : name_(std::move(name)) {}

    struct Parameter {
        float value;
        float defaultValue;
    };
    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, Parameter, std::less<>> params_;
};

} // namespace fw
