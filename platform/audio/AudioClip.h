#pragma once
// Sound data: interleaved float samples in -1..1 at a sample rate. Clips are shared assets, not
// scene objects; sources hold them by shared_ptr.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace fw {

// A WAV file that cannot be read, with a message naming the file and what is wrong.
class AudioClipError : public std::runtime_error {
public:
    explicit AudioClipError(const std::string &what) : std::runtime_error(what) {}
};

class AudioClip {
public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxFrequency = 768000;

    // Throws std::invalid_argument for a channel count or rate out of range, or samples that do
    // not fill whole frames.
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    // Silence of `frames` sample frames; its samples are made when first read.
    static std::shared_ptr<AudioClip> Create(std::string name, std::size_t frames, int channels,
                                             int frequency);
    // Sound made by `make` when its samples are first read (a clip the player may never hear
    // costs nothing at start); `make` must return `frames` frames.
    static std::shared_ptr<AudioClip> Generated(std::string name, std::size_t frames, int channels,
                                                int frequency,
                                                std::function<std::vector<float>()> make);
    // A mono sine tone.
    static std::shared_ptr<AudioClip> Tone(std::string name, float hz, float seconds,
                                           int frequency = 44100, float amplitude = 0.5f);
    // PCM (8, 16, 24, 32 bit) or float (32, 64 bit) WAV, also in the extensible layout. Throws
    // AudioClipError for a file that is missing, too large or malformed.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path &file);
    static std::shared_ptr<AudioClip> ParseWav(std::string name,
                                               std::span<const unsigned char> bytes);

    const std::string &name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    std::size_t samples() const { return frames_; } // frames
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    const std::vector<float> &data() const;

private:
    struct Silence {};
    AudioClip(Silence, std::string name, std::size_t frames, int channels, int frequency);

    std::string name_;
    int channels_;
    int frequency_;
    std::size_t frames_;
    mutable std::vector<float> data_;
    std::function<std::vector<float>()> make_; // empty: silence
    mutable std::once_flag made_;              // data_ filled on first read
};

} // namespace fw
