/*
 * Checks how the settings panel keeps stored volumes and mixer levels in step. On its first frame
 * the panel reads the preferences, filling in 0.5 where a key is absent, and sends each volume to
 * the mixer as 20 * log10(volume) decibels. Each press then updates the store, the mixer and the
 * log together. Preferences must therefore be written before Build when a test is about the first
 * frame.
 */
#include <cmath>
#include <limits>

#include "MenuFixture.h"
#include "menus/SettingPnlMenu.h"
#include "platform/audio/AudioMixer.h"

using m1test::MenuFixture;

namespace {

struct SettingsTest : MenuFixture {
    std::shared_ptr<fw::AudioMixer> mixer = fw::AudioMixer::Create("Main");
    SettingPnlMenu *panel = nullptr;

    SettingsTest() {
        mixer->AddGroup("Music");
        mixer->AddGroup("SFX");
        // Starting at 3 dB, above anything a volume of at most 1 can give, makes it plain whether
        // the panel has written to the mixer.
        mixer->ExposeParameter("Music", 3.0f, "Music"); // the mixer's own values until then
        mixer->ExposeParameter("SFX", 3.0f, "SFX");
    }
    // The panel, hidden until shown, as in the menu scene.
    void Build(bool shown = true) {
        engine.Build([&] {
            auto *o = Panel("SettingPanel", shown);
            panel = o->AddComponent<SettingPnlMenu>();
            // Assigned inside the build because the first frame, run by the step below, already
            // writes to the mixer.
            panel->SettingMixer = mixer;
        });
        engine.Step();
    }
    float Db(const char *parameter) const {
        // If the read fails, the NaN left here also fails the caller's comparisons instead of
        // passing as a level.
        float v = std::numeric_limits<float>::quiet_NaN();
        EXPECT_TRUE(mixer->GetFloat(parameter, v));
        return v;
    }
};

TEST_F(SettingsTest, AFreshInstallWritesHalfVolumesAndSetsMinusSixDecibels) {
    Build(/*shown=*/false);
    EXPECT_EQ(Db("Music"), 3.0f) << "nothing reaches the mixer before the first frame";
    EXPECT_FALSE(fw::PlayerPrefs::HasKey("MusicVolume"));
    panel->gameObject().SetActive(true);
    engine.Step();
    EXPECT_EQ(fw::PlayerPrefs::GetFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(fw::PlayerPrefs::GetFloat("SFXVolume"), 0.5f);
    // Half volume is 20 * log10(0.5), about -6.02 dB.
    EXPECT_NEAR(Db("Music"), -6.0206f, 1e-3);
    EXPECT_NEAR(Db("SFX"), -6.0206f, 1e-3);
}

TEST_F(SettingsTest, SavedVolumesReachTheMixerOnTheFirstFrameAndAreKept) {
    fw::PlayerPrefs::SetFloat("MusicVolume", 1.0f);
    // The lowest volume is 0.0001 rather than 0, because its logarithm is finite: 20 * -4 = -80
    // dB.
    fw::PlayerPrefs::SetFloat("SFXVolume", 0.0001f);
    Build();
    EXPECT_NEAR(Db("Music"), 0.0f, 1e-5);
    EXPECT_NEAR(Db("SFX"), -80.0f, 1e-3);
    EXPECT_EQ(fw::PlayerPrefs::GetFloat("MusicVolume"), 1.0f) << "an existing key is not reset";
    EXPECT_EQ(fw::PlayerPrefs::GetFloat("SFXVolume"), 0.0001f);
}

// One press crosses the whole range: down from 1 stops at 0.0001, and up from 0.0001 stops at 1.
// Pressing at a limit still writes the mixer and logs.
TEST_F(SettingsTest, EachPressMovesAWholeStepAndClamps) {
    struct Case {
        void (*press)(SettingPnlMenu &);
        const char *key;
        const char *parameter;
        float saved;
        float expected;
        const char *log;
    } cases[] = {
        {[](SettingPnlMenu &p) { p.IncreaseMusicVolume(); }, "MusicVolume", "Music", 0.5f, 1.0f,
         "Music Increased: 1"},
        {[](SettingPnlMenu &p) { p.IncreaseMusicVolume(); }, "MusicVolume", "Music", 1.0f, 1.0f,
         "Music Increased: 1"},
        {[](SettingPnlMenu &p) { p.DecreaseMusicVolume(); }, "MusicVolume", "Music", 0.5f, 0.0001f,
         "Music Decreased: 0.0001"},
        {[](SettingPnlMenu &p) { p.DecreaseMusicVolume(); }, "MusicVolume", "Music", 0.0001f,
         0.0001f, "Music Decreased: 0.0001"},
        {[](SettingPnlMenu &p) { p.IncreaseSFXVolume(); }, "SFXVolume", "SFX", 0.0001f, 1.0f,
         "SFX Increased: 1"},
        {[](SettingPnlMenu &p) { p.DecreaseSFXVolume(); }, "SFXVolume", "SFX", 1.0f, 0.0001f,
         "SFX Decreased: 0.0001"},
    };
    Build();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.log);
        fw::Log::Clear();
        fw::PlayerPrefs::SetFloat(c.key, c.saved);
        // Drops the level left by the previous case. The second case expects the same 0 dB as the
        // first, so a press that skipped the mixer would otherwise go unnoticed.
        mixer->ClearFloat(c.parameter);
        c.press(*panel);
        EXPECT_EQ(fw::PlayerPrefs::GetFloat(c.key), c.expected);
        EXPECT_NEAR(Db(c.parameter), 20.0f * std::log10(c.expected), 1e-3);
        ASSERT_EQ(fw::Log::Lines().size(), 1u);
        EXPECT_EQ(fw::Log::Lines()[0].text, c.log);
    }
}

TEST_F(SettingsTest, MusicAndEffectsAreSeparate) {
    Build();
    panel->DecreaseSFXVolume();
    EXPECT_EQ(fw::PlayerPrefs::GetFloat("MusicVolume"), 0.5f);
    EXPECT_NEAR(Db("Music"), -6.0206f, 1e-3);
    EXPECT_NEAR(Db("SFX"), -80.0f, 1e-3);
}

TEST_F(SettingsTest, ADamagedStoredVolumeNeverSendsTheMixerTheLogOfZero) {
    // Unclamped, 0 would give minus infinity, -3 and NaN would give NaN, and 7 would give about
    // +16.9 dB, above the 0 dB ceiling.
    for (float bad : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 7.0f}) {
        SCOPED_TRACE(bad);
        fw::PlayerPrefs::SetFloat("MusicVolume", bad);
        panel = nullptr;
        Build();
        const float db = Db("Music");
        EXPECT_TRUE(std::isfinite(db));
        EXPECT_GE(db, -80.0f - 1e-3f);
        EXPECT_LE(db, 0.0f);
    }
}

TEST_F(SettingsTest, WithoutAMixerAPressFailsAloneAndSavesNothing) {
    Build();
    // Removed only after the first frame, which has already stored 0.5.
    panel->SettingMixer = nullptr;
    auto *button = fw::GameObject::Create("Up")->AddComponent<fw::Button>();
    button->onClick.AddListener([this] { panel->IncreaseMusicVolume(); });
    // Going through a button turns the failed press into one logged error, so the test carries on
    // to its checks.
    button->Click();
    EXPECT_EQ(Errors(), 1);
    // A completed press would have stored 1, so 0.5 shows that the failure comes before the save.
    EXPECT_EQ(fw::PlayerPrefs::GetFloat("MusicVolume"), 0.5f);
}

} // namespace
