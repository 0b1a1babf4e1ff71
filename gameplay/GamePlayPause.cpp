// GamePlay: pause panel, level exits, the in-level music, sound and control toggles, and the
// walk-in level's Drive button.
#include <string>
#include <vector>

#include "GamePlay.h"
#include "SceneAccess.h"
#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "menus/LevelSelection.h"
#include "menus/MusicScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleSettings.h"

using gameplay::Need;

namespace {

// The level in play is the last one the scene holds; true for an empty list too.
bool OnLastLevel(const std::vector<GamePlay::SceneObject> &levels) {
    return static_cast<long long>(LevelSelection::LevelNo) >=
           static_cast<long long>(levels.size()) - 1;
}

fw::AudioSource &MusicSource() {
    return Need<fw::AudioSource>(MusicScript::instance->gameObject());
}

} // namespace

void GamePlay::Pause() {
    fw::Time::timeScale = 0.0f;
    fw::AudioListener::SetVolume(0.0f);
    PausePanel->SetActive(true);
    if (!Ads_Manager::Instance)
        return;
    if (RemoteConfig::IshowPauseAdmob())
        Ads_Manager::Instance->ShowAdmobInterstitial();
    else
        Ads_Manager::Instance->ShowInterstitial();
}

void GamePlay::Resume() {
    fw::Time::timeScale = 1.0f;
    PausePanel->SetActive(false);
    fw::AudioListener::SetVolume(1.0f);
}

void GamePlay::Home() {
    fw::SceneManager::LoadScene("MainMenu");
    fw::AudioListener::SetVolume(1.0f);
}

void GamePlay::Restart() {
    // LevelNo is untouched, so the same level plays again.
    fw::SceneManager::LoadScene("GamePlay");
    fw::AudioListener::SetVolume(1.0f);
}

void GamePlay::Next() {
    if (OnLastLevel(Levels)) {
        fw::SceneManager::LoadScene("MainMenu");
        return;
    }
    LevelSelection::LevelNo += 1;
    fw::SceneManager::LoadScene(fw::SceneManager::GetActiveScene().buildIndex);
}

void GamePlay::ShowAds() {
    if (Ads_Manager::Instance)
        Ads_Manager::Instance->ShowAdmobInterstitial();
}

void GamePlay::SkipLevel() {
    if (!Ads_Manager::Instance)
        return;
    // The reward may come after the scene is gone; then the empty handle ends it with one
    // error line instead of touching a dead controller.
    Ads_Manager::Instance->ShowRewardedVideo(
        [self = fw::Ref<GamePlay>(this)] { self->levelSkipad(); });
}

void GamePlay::levelSkipad() {
    fw::PlayerPrefs::SetInt(LevelSelection::LevelKey(LevelSelection::LevelNo), 1);
    if (OnLastLevel(Levels))
        return;
    LevelSelection::LevelNo += 1;
    Home();
}

void GamePlay::UIButtonController() {
    const int choice = fw::PlayerPrefs::GetInt("Controlls", 0);
    if (choice == 1) {
        fw::VehicleSettings::mobileController = fw::MobileController::TouchScreen;
        fw::PlayerPrefs::SetInt("Controlls", 0);
    } else if (choice == 0) {
        fw::VehicleSettings::mobileController = fw::MobileController::SteeringWheel;
        fw::PlayerPrefs::SetInt("Controlls", 1);
    } else {
        fw::PlayerPrefs::SetInt("Controlls", choice);
    }
}

void GamePlay::Music() {
    if (MusicScript::instance)
        MusicSource().Play();
}

void GamePlay::MusicOff() {
    if (MusicScript::instance)
        MusicSource().Stop();
}

void GamePlay::Sound() {
    fw::AudioListener::SetVolume(1.0f);
}

void GamePlay::SoundOff() {
    fw::AudioListener::SetVolume(0.0f);
}

void GamePlay::Steering() {
    if (UIControl)
        UIControl->SteeringWheel();
}

void GamePlay::Touch() {
    if (UIControl)
        UIControl->TouchScreen();
}

void GamePlay::Drive() {
    DriveBtn->SetActive(false);
    if (Ads_Manager::Instance)
        Ads_Manager::Instance->ShowAdmobInterstitial();
    StartSequence(DriveCall());
}
