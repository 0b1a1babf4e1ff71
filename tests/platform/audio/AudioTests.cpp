/*
 * Builds WAV files byte by byte and checks how clips decode, refuse or load them, then plays clips
 * through an Engine that is advanced by simulated time. Sources, mixers and the listener are
 * checked by the state they report, never by sound that comes out. Mixers and the listener are
 * reached through static calls, so tests share them by name; a new Engine starts them afresh, and
 * the fixture therefore holds one Engine per test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace fw;
using Bytes = std::vector<unsigned char>;

namespace {

// Low byte first, as RIFF needs; bits above 16 are dropped. 16384 (0x4000) becomes 00 40.
void Put16(Bytes &b, unsigned v) {
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}
// Low byte first too: shifts of 0, 8, 16 and 24 turn 16 into 10 00 00 00.
void Put32(Bytes &b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xff);
}
// Copies exactly four characters and no terminator, so a shorter name must carry its own space, as
// "fmt " does.
void Tag(Bytes &b, const char *t) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(t[i]));
}

// The defaults describe a valid 16-bit mono PCM file at 8000 Hz, so a test changes just the field
// it is about.
struct Wav {
    unsigned format = 1, channels = 1, rate = 8000, bits = 16;
    int blockAlign = -1; // -1: the right one
    Bytes samples;
    bool withFmt = true, withData = true;
    Bytes Build() const {
        Bytes b;
        Tag(b, "RIFF");
        Put32(b, 0); // fixed below
        Tag(b, "WAVE");
        Tag(b, "LIST"); // a chunk the reader must step over, odd-sized to test padding
        Put32(b, 3);
        // Four bytes follow a size of 3: the last is the pad that RIFF adds after an odd chunk. A
        // reader that skips only three would take the pad for the start of the next tag.
        for (unsigned char c : {'a', 'b', 'c', '\0'})
            b.push_back(c);
        if (withFmt) {
            Tag(b, "fmt ");
            Put32(b, 16);
            Put16(b, format);
            Put16(b, channels);
            Put32(b, rate);
            // Bytes per second: 8000 * 1 * 16 / 8 = 16000 for the defaults.
            Put32(b, rate * channels * bits / 8);
            // Bytes in one frame over all channels, 2 for 16-bit mono. Any value from 0 up
            // replaces it, so a test can write a wrong one.
            Put16(b, blockAlign >= 0 ? unsigned(blockAlign) : channels * bits / 8);
            Put16(b, bits);
        }
        if (withData) {
            Tag(b, "data");
            Put32(b, std::uint32_t(samples.size()));
            b.insert(b.end(), samples.begin(), samples.end());
        }
        // The RIFF size leaves out its own tag and size field, 8 bytes. With both chunks present
        // the file is 56 bytes plus the samples, so four sample bytes give 60 - 8 = 52.
        const std::uint32_t riff = std::uint32_t(b.size() - 8);
        std::memcpy(b.data() + 4, &riff, 4);
        return b;
    }
};

// googletest makes a new fixture for each test, and with it a new engine, so volumes and mixer
// values set by one test do not reach the next.
struct AudioTest : ::testing::Test {
    Engine engine;
    // Clearing the log matters to tests that call Log::Contains: a message left by an earlier test
    // would otherwise satisfy them.
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }

    // The clip is silent mono at 1000 samples a second, so 0.5 s is 500 samples. playOnAwake is
    // turned off inside the Build callback, so playback starts only when a test calls Play.
    AudioSource *Source(const std::string &name, float seconds, bool loop = false) {
        GameObject *o = GameObject::Create(name);
        AudioSource *s = nullptr;
        engine.Build([&] {
            s = o->AddComponent<AudioSource>();
            s->clip = AudioClip::Create(name, std::size_t(seconds * 1000), 1, 1000);
            s->loop = loop;
            s->playOnAwake = false;
        });
        return s;
    }
};

} // namespace

TEST(Clip, SilenceHasItsLengthAndIsMadeWhenRead) {
    auto clip = AudioClip::Create("quiet", 44100 * 60, 2, 44100);
    // samples() counts frames, not floats: 2,646,000 here, while data() holds both channels and is
    // twice as long.
    EXPECT_EQ(clip->samples(), 44100u * 60u);
    EXPECT_FLOAT_EQ(clip->length(), 60.0f);
    const auto &data = clip->data();
    ASSERT_EQ(data.size(), 44100u * 60u * 2u);
    EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](float f) { return f == 0.0f; }));
    // The same address on a second read shows that the buffer is kept, not made again.
    EXPECT_EQ(&clip->data(), &data);
    EXPECT_THROW(AudioClip::Create("bad", 10, 0, 44100), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("bad", 10, 1, 0), std::invalid_argument);
    auto tone = AudioClip::Tone("a", 440.0f, 0.5f);
    // Half a second gives 22050 samples, so a tone is made at 44100 Hz when no rate is passed.
    EXPECT_EQ(tone->samples(), 22050u);
    EXPECT_EQ(tone->data().size(), 22050u);
}

// A made sound is made once, when first read, at the length it was announced with.
TEST(Clip, AGeneratedSoundIsMadeOnFirstReadAtItsLength) {
    int made = 0;
    auto clip = fw::AudioClip::Generated("tune", 4, 1, 8, [&made] {
        ++made;
        return std::vector<float>{0.5f, -0.5f}; // short: the rest is silence
    });
    EXPECT_EQ(clip->samples(), 4u);
    // The length comes from the arguments, so asking for it must not run the generator.
    EXPECT_EQ(made, 0);
    EXPECT_EQ(clip->data(), (std::vector<float>{0.5f, -0.5f, 0.0f, 0.0f}));
    clip->data();
    EXPECT_EQ(made, 1);
}

TEST(Wav, ReadsPcmAndFloatLayouts) {
    Wav w16;
    // The mask keeps the two's complement bits of a negative value: -32768 is written as 0x8000.
    for (int v : {0, 16384, -32768, 32767})
        Put16(w16.samples, unsigned(v) & 0xffff);
    auto clip = AudioClip::ParseWav("a", w16.Build());
    ASSERT_EQ(clip->samples(), 4u);
    // Samples are divided by 32768, so the lowest one is exactly -1 and the highest falls just
    // short of 1.
    EXPECT_EQ(clip->data(), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767 / 32768.0f}));
    EXPECT_FLOAT_EQ(clip->length(), 4 / 8000.0f);

    Wav w8;
    w8.bits = 8;
    w8.channels = 2;
    // 8-bit WAV samples are unsigned around 128. The four bytes are two stereo frames, and
    // data()[1] is the right side of the first: (0 - 128) / 128 = -1.
    w8.samples = {128, 0, 255, 64};
    clip = AudioClip::ParseWav("b", w8.Build());
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 2u);
    EXPECT_EQ(clip->data()[1], -1.0f);

    Wav wf;
    // Format 3 is IEEE float. NaN is not equal to itself, so the comparison below can pass only if
    // the reader has replaced it.
    wf.format = 3;
    wf.bits = 32;
    const float values[] = {0.25f, NAN};
    wf.samples.resize(8);
    std::memcpy(wf.samples.data(), values, 8);
    clip = AudioClip::ParseWav("c", wf.Build());
    EXPECT_EQ(clip->data(), (std::vector<float>{0.25f, 0.0f})) << "a NaN sample is silenced";

    Wav w24;
    w24.bits = 24;
    // Low byte first this is 0xC00000, which is -4194304 with its sign extended; divided by
    // 8388608 it gives -0.5.
    w24.samples = {0x00, 0x00, 0xC0}; // -0.5
    EXPECT_EQ(AudioClip::ParseWav("d", w24.Build())->data()[0], -0.5f);
}

TEST(Wav, RejectsMalformedFilesWithAClearMessage) {
    struct Case {
        const char *what;
        std::function<Bytes()> make;
        const char *message;
    };
    // Wraps a change into a maker. The four sample bytes are two whole frames, so the change alone
    // is what makes the file bad.
    auto with = [](auto change) {
        return [change] {
            Wav w;
            w.samples = {1, 0, 2, 0};
            change(w);
            return w.Build();
        };
    };
    std::vector<Case> cases = {
        {"empty", [] { return Bytes{}; }, "not a WAV file"},
        {"not riff", [] { return Bytes(64, 'x'); }, "not a WAV file"},
        {"no fmt", with([](Wav &w) { w.withFmt = false; }), "no format chunk"},
        {"no data", with([](Wav &w) { w.withData = false; }), "no data chunk"},
        {"adpcm", with([](Wav &w) { w.format = 2; }), "unsupported encoding 2"},
        {"12 bit", with([](Wav &w) { w.bits = 12; }), "unsupported sample size"},
        {"no channels", with([](Wav &w) { w.channels = 0; }), "0 channels"},
        {"zero rate", with([](Wav &w) { w.rate = 0; }), "sample rate 0"},
        {"bad block", with([](Wav &w) { w.blockAlign = 3; }), "block size 3"},
        {"half frame", with([](Wav &w) { w.samples.push_back(7); }), "whole sample frames"},
        {"truncated",
         [] {
             // The data chunk still announces 100 bytes, but only 90 are left after the cut.
             Wav w;
             w.samples = Bytes(100, 0);
             Bytes b = w.Build();
             b.resize(b.size() - 10);
             return b;
         },
         "runs past the end"},
        {"huge chunk size",
         [] {
             Wav w;
             w.samples = {1, 0};
             Bytes b = w.Build();
             // The last two bytes are the sample, so the size field lies 6 to 3 bytes from the
             // end. All four are set, giving 0xffffffff: added to an offset in 32 bits it would
             // wrap round and pass a careless bounds check.
             b[b.size() - 6] = 0xff; // data size 0xffffxxxx
             b[b.size() - 5] = 0xff;
             b[b.size() - 4] = 0xff;
             b[b.size() - 3] = 0xff;
             return b;
         },
         "runs past the end"},
    };
    for (const Case &c : cases) {
        try {
            AudioClip::ParseWav("sound.wav", c.make());
            // Reached only if the parser took the file. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const AudioClipError &e) {
            const std::string msg = e.what();
            // rfind from position 0 tests for a prefix: the message must begin with the name the
            // caller gave.
            EXPECT_EQ(msg.rfind("sound.wav: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
        }
    }
}

TEST(Wav, LoadsFromDiskAndNamesAMissingFile) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("furrow-wav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Wav w;
    w.samples = {0, 0, 0, 0};
    const Bytes b = w.Build();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadWav opens the file.
    std::ofstream(dir / "click.wav", std::ios::binary)
        .write(reinterpret_cast<const char *>(b.data()), b.size());
    auto clip = AudioClip::LoadWav(dir / "click.wav");
    EXPECT_EQ(clip->name(), "click");
    EXPECT_EQ(clip->samples(), 2u);
    try {
        AudioClip::LoadWav(dir / "missing.wav");
        ADD_FAILURE();
    } catch (const AudioClipError &e) {
        EXPECT_NE(std::string(e.what()).find("missing.wav: cannot read"), std::string::npos)
            << e.what();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, NonLoopingSourceStopsAtTheEndOfItsClipInRealTime) {
    AudioSource *s = Source("sfx", 0.5f);
    AudioSource *music = Source("music", 0.5f, true);
    s->Play();
    music->Play();
    Time::timeScale = 0.0f; // a paused level does not freeze sound
    // 0.45 s is 27 frames and the next 0.05 s adds 3; the source must still play after the first
    // part and have ended after the second.
    engine.Simulate(0.45f);
    EXPECT_TRUE(s->isPlaying());
    engine.Simulate(0.05f);
    EXPECT_FALSE(s->isPlaying()) << "30 frames of 1/60 s end a half-second clip";
    // Reaching the end rewinds the source, so time() does not stay at the clip's length.
    EXPECT_EQ(s->time(), 0.0f);
    engine.Simulate(2.0f);
    EXPECT_TRUE(music->isPlaying()) << "a looping source goes on";
    // After 2.5 s in all the position has wrapped round, so it stays below the clip's length.
    EXPECT_LT(music->time(), 0.5f);
}

TEST_F(AudioTest, ListenerPauseHoldsPlaybackAndVolumeIsClamped) {
    AudioSource *s = Source("sfx", 0.5f);
    AudioSource *ui = Source("ui", 0.5f);
    ui->ignoreListenerPause = true;
    s->Play();
    ui->Play();
    AudioListener::SetPause(true);
    engine.Simulate(1.0f);
    // A source held by the listener still counts as playing; only its position stands still,
    // although the second simulated is twice its clip.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_FALSE(ui->isPlaying()) << "ignores the listener's pause";
    AudioListener::SetPause(false);
    engine.Simulate(0.5f);
    EXPECT_FALSE(s->isPlaying());

    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // The volume is already 0 here, so the check shows only that NaN is not stored.
    AudioListener::SetVolume(NAN);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(AudioTest, PauseStopAndDisableKeepTheirMeaning) {
    AudioSource *s = Source("music", 2.0f);
    s->Play();
    engine.Simulate(0.5f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    engine.Simulate(0.5f);
    // The half second spent paused adds nothing. The tolerance allows for rounding in the sum of
    // frame times.
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->UnPause();
    engine.Simulate(0.5f);
    EXPECT_NEAR(s->time(), 1.0f, 1e-4f);

    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying()) << "deactivating stops the source";
    // Play on an inactive object only logs a message; the request is not kept for later.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Log::Contains("Can not play a disabled audio source on 'music'"));
    s->playOnAwake = true;
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake plays again when enabled";
    // Enabling starts from the beginning, not from the 1.0 s reached before.
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, SourceWithoutClipDoesNotPlay) {
    GameObject *o = GameObject::Create("typing");
    auto *s = o->AddComponent<AudioSource>();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Log::Contains("has no clip"));
}

TEST_F(AudioTest, MixerKeepsDecibelsExactly) {
    auto mixer = AudioMixer::Get("Main");
    mixer->AddGroup("Music");
    mixer->ExposeParameter("Music", 0.0f, "Music");
    mixer->ExposeParameter("SFX");
    for (float db :
         {20.0f * std::log10(0.5f), -80.0f, 0.0f, 20.0f * std::log10(0.0001f), 12.5f, -123.456f}) {
        ASSERT_TRUE(mixer->SetFloat("Music", db));
        float back = 1.0f;
        ASSERT_TRUE(mixer->GetFloat("Music", back));
        // Comparing the bits shows that decibels are stored as given, with no trip through a
        // linear gain and no clamp: 12.5 and -123.456 come back too.
        EXPECT_EQ(std::memcmp(&back, &db, sizeof db), 0) << db;
    }
    float untouched = 7.0f;
    EXPECT_FALSE(mixer->SetFloat("music", -6.0f)) << "names are exact";
    EXPECT_FALSE(mixer->GetFloat("Master", untouched));
    EXPECT_EQ(untouched, 7.0f) << "an unknown name leaves the out value alone";
    // A refused NaN leaves the old value, here the 0 dB that SFX got when it was exposed without
    // one.
    EXPECT_FALSE(mixer->SetFloat("SFX", NAN));
    float sfx = 1.0f;
    ASSERT_TRUE(mixer->GetFloat("SFX", sfx));
    EXPECT_EQ(sfx, 0.0f);
    // Clearing goes back to the exposed value, 0 dB, from the -123.456 that the loop set last.
    EXPECT_TRUE(mixer->ClearFloat("Music"));
    EXPECT_TRUE(mixer->GetFloat("Music", sfx));
    EXPECT_EQ(sfx, 0.0f);
}

TEST_F(AudioTest, MixerIsSharedAcrossScenesAndKeepsValuesWhenExposedAgain) {
    // Each load of the menu scene sets its mixer up again; the player's volume must survive.
    auto setup = [] {
        auto m = AudioMixer::Get("Main");
        m->AddGroup("Music");
        m->ExposeParameter("Music", 0.0f, "Music");
    };
    engine.RegisterScene("MainMenu", 1, setup);
    engine.LoadSceneNow(1);
    ASSERT_TRUE(AudioMixer::Get("Main")->SetFloat("Music", -80.0f));
    // This load takes effect in the Step below, which runs setup again and exposes Music at 0 dB;
    // the -80 must win over that.
    engine.LoadScene("MainMenu");
    engine.Step();
    float v = 0.0f;
    ASSERT_TRUE(AudioMixer::Get("Main")->GetFloat("Music", v));
    EXPECT_EQ(v, -80.0f);
    EXPECT_EQ(AudioMixer::Get("Main"), AudioMixer::Get("Main"));
    EXPECT_NE(AudioMixer::Get("Main"), AudioMixer::Get("Other"));
}

TEST_F(AudioTest, EffectiveVolumeGoesThroughGroupsAndListener) {
    auto mixer = AudioMixer::Get("Main");
    auto music = mixer->AddGroup("Music");
    mixer->ExposeParameter("Master", 0.0f, "Master");
    mixer->ExposeParameter("Music", 0.0f, "Music");
    EXPECT_THROW(mixer->AddGroup("x", "NoSuchGroup"), std::invalid_argument);
    AudioSource *s = Source("music", 1.0f);
    s->outputAudioMixerGroup = music;
    s->volume = 0.5f;
    mixer->SetFloat("Music", 20.0f * std::log10(0.5f));
    // Kept just above -80 dB, because exactly -80 counts as silence rather than 0.0001. The
    // product is 0.5 for the source, 0.5 for Music and about 0.0001 for Master, so 0.000025.
    mixer->SetFloat("Master", -80.0f + 1e-3f);
    EXPECT_NEAR(s->EffectiveVolume(), 0.5f * 0.5f * 1e-4f, 1e-7f);
    mixer->SetFloat("Master", -80.0f);
    EXPECT_EQ(s->EffectiveVolume(), 0.0f) << "-80 dB is silence";
    mixer->SetFloat("Master", 0.0f);
    AudioListener::SetVolume(0.0f);
    EXPECT_EQ(s->EffectiveVolume(), 0.0f);
    // Back to full volume, so that mute alone explains the next zero.
    AudioListener::SetVolume(1.0f);
    s->mute = true;
    EXPECT_EQ(s->EffectiveVolume(), 0.0f);
}

// Uses no fixture, because the first engine must be gone before the second is made; the inner
// block ends its life.
TEST(AudioState, ListenerAndMixersBelongToOneEngineRun) {
    {
        Engine engine;
        AudioListener::SetVolume(0.0f);
        AudioMixer::Get("Main")->ExposeParameter("Music", -6.0f);
    }
    Engine engine;
    EXPECT_EQ(AudioListener::volume(), 1.0f) << "a new run starts at full volume";
    float v = 0;
    EXPECT_FALSE(AudioMixer::Get("Main")->GetFloat("Music", v));
}
