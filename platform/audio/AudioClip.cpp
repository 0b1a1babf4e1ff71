/*
 * Builds clips from ready samples, silence, a generator function, a sine tone or WAV bytes. Clips
 * given samples are complete once constructed, while silent and generated ones know their frame
 * count at once and fill data_ on the first data() call, under made_. WAV input runs through
 * Decode, which walks the chunks, takes the format from ReadFormat, has CheckFormat reject what
 * Sample cannot read, then converts each sample to float. Bad arguments raise
 * std::invalid_argument, bad files AudioClipError.
 */
#include "AudioClip.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

namespace fw {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), frames_(0),
      data_(std::move(samples)) {
    // Comes before the modulo and division below, which would divide by zero for 0 channels.
    if (channels < 1 || channels > kMaxChannels)
        throw std::invalid_argument("audio clip '" + name_ + "': " + std::to_string(channels) +
                                    " channels (1 to 8 allowed)");
    if (frequency < 1 || frequency > kMaxFrequency)
        throw std::invalid_argument("audio clip '" + name_ + "': sample rate " +
                                    std::to_string(frequency) + " out of range");
    if (data_.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("audio clip '" + name_ + "': samples do not fill whole frames");
    // Frames count one sample per channel: 6 samples in 2 channels are 3 frames.
    frames_ = data_.size() / static_cast<std::size_t>(channels);
    // Spends the flag, so data() returns the given samples without entering its fill step.
    std::call_once(made_, [] {});
}

AudioClip::AudioClip(Silence, std::string name, std::size_t frames, int channels, int frequency)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), frames_(frames) {
    if (frequency < 1 || frequency > kMaxFrequency)
        throw std::invalid_argument("audio clip '" + name_ + "': sample rate " +
                                    std::to_string(frequency) + " out of range");
}

const std::vector<float> &AudioClip::data() const {
    // Concurrent first readers wait here until one of them has filled data_. If make_ throws, the
    // flag stays unset, the exception reaches the caller and the next read tries again.
    std::call_once(made_, [this] {
        const std::size_t n = frames_ * static_cast<std::size_t>(channels_);
        if (make_)
            data_ = make_();
        // A short result is padded with silence and a long one cut, so data_ agrees with the
        // frames_ already reported by samples() and length().
        data_.resize(n, 0.0f); // whatever was made, as long as it said
    });
    return data_;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::size_t frames, int channels,
                                             int frequency) {
    // The Silence constructor checks only the rate, so the channel count has to be checked here.
    if (channels < 1 || channels > kMaxChannels)
        throw std::invalid_argument("audio clip '" + name + "': bad channel count");
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<AudioClip>(
        new AudioClip(Silence{}, std::move(name), frames, channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::Generated(std::string name, std::size_t frames, int channels,
                                                int frequency,
                                                std::function<std::vector<float>()> make) {
    auto clip = Create(std::move(name), frames, channels, frequency);
    // Set before the clip is handed out, so no read can come first and settle for silence.
    clip->make_ = std::move(make);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hz, float seconds, int frequency,
                                           float amplitude) {
    // The negated comparison also catches NaN. The rate is a divisor below, hence the check here;
    // its upper limit is left to the constructor.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds) || frequency < 1)
        throw std::invalid_argument("audio clip '" + name + "': bad tone length or rate");
    // Rounds to the nearest frame: 0.5 s at 44100 gives 22050.
    const auto frames =
        static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * frequency));
    std::vector<float> data(frames);
    // Phase advance per sample in radians: 441 Hz at 44100 gives a hundredth of a turn, so a
    // period spans 100 samples.
    const double step = 2.0 * 3.14159265358979323846 * hz / frequency;
    // The phase comes from the index rather than a running sum, so rounding errors do not pile up
    // over a long tone.
    for (std::size_t i = 0; i < frames; ++i)
        data[i] = amplitude * static_cast<float>(std::sin(step * static_cast<double>(i)));
    return std::make_shared<AudioClip>(std::move(name), 1, frequency, std::move(data));
}

// ---- WAV ------------------------------------------------------------------------------------

namespace {

// Checked by LoadWav before it allocates the file buffer.
constexpr std::size_t kMaxWavBytes = 512u * 1024u * 1024u;

// Joins bytes low first, whatever the host's byte order or the pointer's alignment: 0x44 0xAC
// gives 0xAC44, or 44100.
std::uint16_t U16(const unsigned char *p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const unsigned char *p) {
    // Widened before shifting, since a top byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
    int encoding = 0; // 1 integer PCM, 3 IEEE float
    int channels = 0;
    std::uint32_t rate = 0;
    // Bytes per frame over all channels, 4 for 16-bit stereo.
    int blockAlign = 0;
    int bits = 0;
};

// Relies on CheckFormat having passed: any float that is not 32 bits is read as 64, and the
// default integer case is 32 bits.
float Sample(const unsigned char *p, const Format &f) {
    if (f.encoding == 3) {
        if (f.bits == 32) {
            float v;
            std::uint32_t u = U32(p);
            std::memcpy(&v, &u, 4);
            // NaN and infinity become silence so they cannot spread through later arithmetic.
            return std::isfinite(v) ? v : 0.0f;
        }
        std::uint64_t u = U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
        double v;
        std::memcpy(&v, &u, 8);
        return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
    }
    switch (f.bits) {
    case 8:
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 about 0.992.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
        // The cast restores the sign: 0x8000 becomes -32768 and so -1.
        return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
        std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
        // Bit 23 is the sign; subtracting 2^24 extends it, so 0xFFFFFF becomes -1 and 0x800000
        // becomes -8388608.
        if (v & 0x800000)
            v -= 0x1000000;
        return static_cast<float>(v) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
    }
}

struct Decoded {
    Format format;
    std::vector<float> samples;
};

// The format chunk's fields; `size` is the chunk's, at least 16.
Format ReadFormat(const std::string &label, const unsigned char *p, std::uint32_t size) {
    // Guards the reads below, which reach byte 15.
    if (size < 16)
        throw AudioClipError(label + ": format chunk too short");
    Format f;
    f.encoding = U16(p);
    f.channels = U16(p + 2);
    f.rate = U32(p + 4);
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.encoding == 0xFFFE) { // extensible: the real encoding leads the sub-format id
        // The extension's own length sits at byte 16 and must be at least 22, which with the 18
        // bytes before it makes 40 and covers the id read at byte 24.
        if (size < 40 || U16(p + 16) < 22)
            throw AudioClipError(label + ": extensible format chunk too short");
        f.encoding = U16(p + 24);
    }
    return f;
}

// Only what Sample() can read, in whole frames.
void CheckFormat(const std::string &label, const Format &f, std::size_t dataSize) {
    auto fail = [&](const std::string &why) { return AudioClipError(label + ": " + why); };
    if (f.encoding != 1 && f.encoding != 3)
        throw fail("unsupported encoding " + std::to_string(f.encoding) + " (only PCM and float)");
    // The width must suit the encoding: 16 bits passes as PCM but not as float.
    const bool bitsOk = f.encoding == 1
                            ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                            : (f.bits == 32 || f.bits == 64);
    if (!bitsOk)
        throw fail("unsupported sample size of " + std::to_string(f.bits) + " bits");
    if (f.channels < 1 || f.channels > AudioClip::kMaxChannels)
        throw fail(std::to_string(f.channels) + " channels (1 to 8 allowed)");
    // Compared unsigned, so a huge rate cannot turn negative; whatever passes fits the int the
    // clip takes.
    if (f.rate < 1 || f.rate > static_cast<std::uint32_t>(AudioClip::kMaxFrequency))
        throw fail("sample rate " + std::to_string(f.rate) + " out of range");
    // With channels and bits already checked, a match also means blockAlign is not zero, which the
    // modulo below needs.
    if (f.blockAlign != f.channels * (f.bits / 8))
        throw fail("block size " + std::to_string(f.blockAlign) + " does not match " +
                   std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
    if (dataSize % static_cast<std::size_t>(f.blockAlign) != 0)
        throw fail("data chunk does not hold whole sample frames");
}

// `label` names the source in error messages.
Decoded Decode(const std::string &label, std::span<const unsigned char> b) {
    auto fail = [&](const std::string &why) { return AudioClipError(label + ": " + why); };
    // The size test comes first so that the comparisons stay inside the buffer.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        throw fail("not a WAV file (no RIFF/WAVE header)");

    std::optional<Format> fmt;
    // Optional tells a missing chunk from an empty one: a data chunk of size 0 is accepted and
    // gives a clip of no frames.
    std::optional<std::span<const unsigned char>> data;
    std::size_t at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored.
    while (at + 8 <= b.size()) {
        const unsigned char *id = b.data() + at;
        const std::uint32_t size = U32(id + 4);
        const std::size_t body = at + 8;
        // Compared with what remains rather than by adding to body, a sum that could wrap where
        // size_t has 32 bits.
        if (size > b.size() - body)
            throw fail("chunk '" + std::string(reinterpret_cast<const char *>(id), 4) +
                       "' runs past the end of the file");
        if (std::memcmp(id, "fmt ", 4) == 0) {
            if (fmt)
                throw fail("more than one format chunk");
            fmt = ReadFormat(label, b.data() + body, size);
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (data)
                throw fail("more than one data chunk");
            // A view into the caller's bytes; the samples are copied out only at the end.
            data = b.subspan(body, size);
        }
        // A chunk at 12 with size 5 has its body at 20 and the next chunk at 26. Unknown chunks
        // are stepped over the same way.
        at = body + size + (size & 1u); // chunks are padded to even sizes
    }
    if (!fmt)
        throw fail("no format chunk");
    if (!data)
        throw fail("no data chunk");
    const Format &f = *fmt;
    // Waits until the walk is done because the two chunks may come in either order.
    CheckFormat(label, f, data->size());

    const std::size_t width = static_cast<std::size_t>(f.bits / 8);
    // Counts samples over all channels: 4000 bytes of 16-bit stereo are 2000 samples, or 1000
    // frames.
    const std::size_t count = data->size() / width;
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = Sample(data->data() + i * width, f);
    return {f, std::move(samples)};
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::ParseWav(std::string name,
                                               std::span<const unsigned char> bytes) {
    // Decoding uses name in its messages, so it must finish before name is moved.
    Decoded d = Decode(name, bytes);
    return std::make_shared<AudioClip>(std::move(name), d.format.channels,
                                       static_cast<int>(d.format.rate), std::move(d.samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path &file) {
    // Errors carry the full path, while the clip is named by the stem: "sfx/jump.wav" becomes
    // "jump".
    const std::string name = file.string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        throw AudioClipError(name + ": cannot read (" + ec.message() + ")");
    if (size > kMaxWavBytes)
        throw AudioClipError(name + ": too large for a sound clip");
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // A read that comes up short fails here. An empty file gets through and is turned down by
    // Decode for lack of a header.
    if (!in || !in.read(reinterpret_cast<char *>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size())))
        throw AudioClipError(name + ": cannot read");
    Decoded d = Decode(name, bytes);
    return std::make_shared<AudioClip>(file.stem().string(), d.format.channels,
                                       static_cast<int>(d.format.rate), std::move(d.samples));
}

} // namespace fw
