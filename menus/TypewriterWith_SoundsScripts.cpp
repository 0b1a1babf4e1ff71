#include "TypewriterWith_SoundsScripts.h"

#include <cstddef>

#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/Tween.h"

namespace {

// One character of UTF-8 text: its bytes and how many 16-bit text units it takes (2 outside the
// basic plane). A byte that starts no valid sequence stands alone, as one unit.
struct Glyph {
    std::size_t bytes;
    int units;
};

Glyph NextGlyph(const std::string &s, std::size_t at) {
    const auto b = static_cast<unsigned char>(s[at]);
    std::size_t len = 1;
    if (b >= 0xF0 && b <= 0xF4)
        len = 4;
    else if (b >= 0xE0)
        len = b <= 0xEF ? 3 : 1;
    else if (b >= 0xC2)
        len = 2;
    if (len > 1) {
        if (at + len > s.size())
            return {1, 1};
        for (std::size_t i = 1; i < len; ++i)
            if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80)
                return {1, 1};
    }
    return {len, len == 4 ? 2 : 1};
}

} // namespace

void TypewriterWith_SoundsScripts::Start() {
    const int n = fw::PlayerPrefs::GetInt("Level_Number", 0);
    std::string message;
    if (n >= 0 && static_cast<std::size_t>(n) < levels_mission.size()) {
        message = levels_mission[static_cast<std::size_t>(n)];
    } else {
        // The game never writes the key; a stray value must not leave OK locked for good.
        fw::Log::Warning("Intro: no mission text " + std::to_string(n) + ", typing the first");
        if (!levels_mission.empty())
            message = levels_mission.front();
    }
    StartTyping(std::move(message));
}

void TypewriterWith_SoundsScripts::StartTyping(std::string message) {
    StopAllSequences();
    StartSequence(TypeText(std::move(message)));
}

fw::Sequence TypewriterWith_SoundsScripts::TypeText(std::string message) {
    fw::PlayerPrefs::SetInt("Ok", 0);
    uiText->text.clear();
    if (typingLoopSound) {
        audioSource->clip = typingLoopSound;
        audioSource->loop = true;
        audioSource->Play();
    }
    // One step per 16-bit unit, so the typing lasts length x typingSpeed; a character outside
    // the basic plane appears whole on its first step rather than as half a pair.
    for (std::size_t at = 0; at < message.size();) {
        const Glyph g = NextGlyph(message, at);
        uiText->text.append(message, at, g.bytes);
        at += g.bytes;
        for (int u = 0; u < g.units; ++u)
            co_await fw::WaitForSeconds(typingSpeed);
    }
    audioSource->Stop();
    ok_btn->interactable = true;
}

void TypewriterWith_SoundsScripts::OnTwoOne() {
    if (RemoteConfig::IshowIntroAdmob()) {
        fw::Log::Info("Intro");
        fw::PlayerPrefs::SetInt("Ad_Number", 0);
    }
    if (Ads_Manager::Instance)
        Ads_Manager::Instance->ShowAdmobInterstitial();
}

void TypewriterWith_SoundsScripts::OnPannelOne() {
    StartSequence(LoadNext());
}

fw::Sequence TypewriterWith_SoundsScripts::LoadNext() {
    LoadingPenal->SetActive(true);
    loadingSlider->SetValue(0.0f);
    // The tween lives on the slider's own object, so it cannot outlive the bar it moves.
    fw::Tween::To(
        loadingSlider->gameObject(), [bar = loadingSlider](float v) { bar->SetValue(v); }, 0.0f,
        LoadingBarTarget, LoadingBarSeconds);
    co_await fw::WaitForSeconds(1.5f);
    fw::Log::Info("Loading....");
    co_await fw::WaitForSeconds(1.5f);
    fw::SceneManager::LoadScene("MainMenu");
}
