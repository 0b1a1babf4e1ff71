// MainMenu: the menu scene's panels, its three timed transitions and the cash labels.
#include "MainMenu.h"

#include "Cash.h"

#include <cstdint>
#include <limits>

#include "MusicScript.h"
#include "SoundScript.h"
#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/DailyReward.h"

namespace {

// The audio source on a persistent audio object; the object itself may be missing (then the
// caller skips), but one that is there without its source is a broken scene.
fw::AudioSource &SourceOn(const fw::Component &holder) {
    auto *source = holder.gameObject().GetComponent<fw::AudioSource>();
    if (!source)
        throw fw::MissingReference("no audio source on " + holder.gameObject().name);
    return *source;
}

// A menu interstitial (ad steps 2 and 3). Inside the boundary of its own: a failing ad request
// must not end the transition and leave the player on the loading panel.
void MenuInterstitial(bool enabled, bool secondNetwork, const char *where) {
    if (!enabled || !Ads_Manager::Instance)
        return;
    fw::Engine::Guard(where, [secondNetwork] {
        if (secondNetwork)
            Ads_Manager::Instance->ShowAdmobInterstitial();
        else
            Ads_Manager::Instance->ShowInterstitial();
    });
}

} // namespace

void MainMenu::Start() {
    // An earlier living controller keeps the handle; a destroyed one reads empty.
    if (!instance)
        instance = this;
    fw::Screen::sleepTimeout = fw::Screen::NeverSleep;
    // A level left from its pause panel arrives with time scale 0, and the transitions count
    // game time.
    fw::Time::timeScale = 1.0f;
    UpdateCash();
    // The calendar is a platform facility: it learns here whom to tell after a claim. It asks
    // for the handle at claim time, so a claim with no menu running just skips the refresh.
    if (auto *panel = DailyRewardpanel.get()) {
        if (auto *calendar = panel->GetComponentInChildren<fw::DailyReward>(true);
            calendar && !calendar->onClaimed)
            calendar->onClaimed = [] {
                if (instance)
                    instance->UpdateCash();
            };
    }
}

void MainMenu::Play() {
    BG->SetActive(false);
    GaragePanel->SetActive(true);
}

void MainMenu::Setting() {
    SettingPanel->SetActive(true);
}
void MainMenu::Settingback() {
    SettingPanel->SetActive(false);
}
void MainMenu::Exit() {
    ExitPanel->SetActive(true);
}

void MainMenu::No() {
    ExitPanel->SetActive(false);
    if (Ads_Manager::Instance)
        Ads_Manager::Instance->HideMRecAdsLovin();
}

void MainMenu::Yes() {
    fw::Application::Quit();
}

// Pages are handed to the system browser; the result is not looked at.
void MainMenu::Privacy() {
    fw::Application::OpenURL(PrivacyPolicyUrl);
}
void MainMenu::MoreGame() {
    fw::Application::OpenURL(MoreGamesUrl);
}
void MainMenu::RetaUs() {
    fw::Application::OpenURL(RateUsUrl);
}

void MainMenu::Music() {
    if (MusicScript::instance)
        SourceOn(*MusicScript::instance).Play();
}
void MainMenu::MusicOff() {
    if (MusicScript::instance)
        SourceOn(*MusicScript::instance).Stop();
}
void MainMenu::Sound() {
    if (SoundScript::instance)
        SourceOn(*SoundScript::instance).Play();
}
void MainMenu::SoundOff() {
    if (SoundScript::instance)
        SourceOn(*SoundScript::instance).Stop();
}

void MainMenu::Steering() {
    UIcontrol->SteeringWheel();
}
void MainMenu::Touch() {
    UIcontrol->TouchScreen();
}

void MainMenu::DailyReward() {
    DailyRewardpanel->SetActive(true);
}

void MainMenu::VideoReword() {
    if (!Ads_Manager::Instance)
        return;
    // The reward is delivered later by the ad component; if this menu is gone by then, the
    // player still earned it: pay it, and refresh labels only when the menu still stands.
    Ads_Manager::Instance->ShowRewardedVideo(
        Ads_Manager::RewardUserDelegate([self = fw::Ref<MainMenu>(this)] {
            if (self)
                self->OnAdCompleted();
            else
                cash::Add(FreeCashReward);
        }));
}

void MainMenu::CareerMode() {
    StartSequence(CareerMOde());
}
void MainMenu::WeatherSelect() {
    StartSequence(FarmerLoad());
}
void MainMenu::EnvSelect() {
    StartSequence(LevelLoad());
}

void MainMenu::ModeToBack() {
    GaragePanel->SetActive(true);
    ModePanel->SetActive(false);
}
void MainMenu::WeatherToBack() {
    ModePanel->SetActive(true);
    WeatherSelection->SetActive(false);
}
void MainMenu::ENVToBack() {
    FarmerSelection->SetActive(true);
    ENVSelection->SetActive(false);
}

void MainMenu::UpdateCash() {
    const std::string total = std::to_string(cash::Total());
    for (const auto &label : totalcoin)
        label->text = total;
}

void MainMenu::OnAdCompleted() {
    cash::Add(FreeCashReward);
    UpdateCash();
}

fw::Sequence MainMenu::CareerMOde() {
    loading->SetActive(true);
    ModePanel->SetActive(false);
    co_await fw::WaitForSeconds(3.0f);
    WeatherSelection->SetActive(true);
    loading->SetActive(false);
}

fw::Sequence MainMenu::FarmerLoad() {
    loading->SetActive(true);
    WeatherSelection->SetActive(false);
    co_await fw::WaitForSeconds(2.0f);
    MenuInterstitial(RemoteConfig::IshowMenuAd2nd(), RemoteConfig::AdmobSecondAd(),
                     "MainMenu.FarmerLoad");
    co_await fw::WaitForSeconds(2.0f);
    FarmerSelection->SetActive(true);
    loading->SetActive(false);
}

fw::Sequence MainMenu::LevelLoad() {
    loading->SetActive(true);
    ENVSelection->SetActive(false);
    co_await fw::WaitForSeconds(2.0f);
    MenuInterstitial(RemoteConfig::IshowMenuAd3rd(), RemoteConfig::ShowAdmob3rdAd(),
                     "MainMenu.LevelLoad");
    co_await fw::WaitForSeconds(2.0f);
    levelpanel->SetActive(true);
    loading->SetActive(false);
}

namespace {
const fw::ProcessReset resetStatics([] { MainMenu::instance = nullptr; });
} // namespace
