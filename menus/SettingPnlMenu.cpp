/*
 * The saved linear volumes are the lasting state, and the mixer only receives decibels derived
 * from them. Start fills in missing keys before LoadSettings reads them, while each button passes
 * a signed step to StepVolume, which reads, clamps, applies and saves. Both paths end in
 * ApplyVolume, which clamps for itself because loaded values never pass through StepVolume.
 */
#include "SettingPnlMenu.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

// The float's default short text form: 1, 0.5, 0.0001.
std::string FloatText(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

} // namespace

void SettingPnlMenu::Start() {
    if (!fw::PlayerPrefs::HasKey(MusicVolumeKey))
        fw::PlayerPrefs::SetFloat(MusicVolumeKey, DefaultVolume);
    if (!fw::PlayerPrefs::HasKey(SFXVolumeKey))
        fw::PlayerPrefs::SetFloat(SFXVolumeKey, DefaultVolume);
    LoadSettings();
}

void SettingPnlMenu::LoadSettings() {
    ApplyVolume("Music", fw::PlayerPrefs::GetFloat(MusicVolumeKey, DefaultVolume));
    ApplyVolume("SFX", fw::PlayerPrefs::GetFloat(SFXVolumeKey, DefaultVolume));
}

void SettingPnlMenu::ApplyVolume(std::string parameter, float volume) {
    if (!SettingMixer)
        throw fw::MissingReference("SettingPnlMenu has no mixer");
    // A stored value outside the range (a damaged store) must not send the mixer the
    // logarithm of 0 or of a negative number.
    if (!(volume >= MinVolume)) // also NaN
        volume = MinVolume;
    if (volume > MaxVolume)
        volume = MaxVolume;
    // A volume of 1 gives 0 dB, 0.5 about -6 dB and 0.0001 gives -80 dB.
    if (!SettingMixer->SetFloat(parameter, 20.0f * std::log10(volume)))
        fw::Log::Warning("SettingPnlMenu: the mixer has no parameter \"" + parameter + "\"");
}

void SettingPnlMenu::StepVolume(const char *key, const char *parameter, float step,
                                const char *logPrefix) {
    // From 0.5, a step up gives 1.5, clamped to 1, and a step down gives -0.5, clamped to 0.0001.
    float v = fw::PlayerPrefs::GetFloat(key, DefaultVolume) + step;
    if (!(v >= MinVolume)) // also a NaN read from a damaged store
        v = MinVolume;
    if (v > MaxVolume)
        v = MaxVolume;
    // Applied before saving: with no mixer this throws, and the stored volume keeps its old value.
    ApplyVolume(parameter, v);
    fw::PlayerPrefs::SetFloat(key, v);
    fw::Log::Info(logPrefix + FloatText(v));
}

void SettingPnlMenu::IncreaseMusicVolume() {
    StepVolume(MusicVolumeKey, "Music", VolumeStep, "Music Increased: ");
}
void SettingPnlMenu::DecreaseMusicVolume() {
    StepVolume(MusicVolumeKey, "Music", -VolumeStep, "Music Decreased: ");
}
void SettingPnlMenu::IncreaseSFXVolume() {
    StepVolume(SFXVolumeKey, "SFX", VolumeStep, "SFX Increased: ");
}
void SettingPnlMenu::DecreaseSFXVolume() {
    StepVolume(SFXVolumeKey, "SFX", -VolumeStep, "SFX Decreased: ");
}
