// GamePlay: the level's count-down, the failure and the completion.
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "GamePlay.h"

#include "SceneAccess.h"
#include "ads/Ads_Manager.h"
#include "ads/RemoteConfig.h"
#include "menus/Cash.h"
#include "menus/Garage.h"
#include "menus/LevelSelection.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleSceneManager.h"

using gameplay::Need;

namespace {

// mm:ss, each part at least two digits: 125.9 -> 02:05, 6000 -> 100:00.
std::string TimeLeft(float seconds) {
    // The count-down never goes below 0; a limit that is no number shows as 0, and a huge one
    // is capped so the conversion stays defined.
    double t = seconds >= 0.0f ? static_cast<double>(seconds) : 0.0;
    if (t > 1e15)
        t = 1e15;
    const auto minutes = static_cast<long long>(std::floor(t / 60.0));
    const auto secs = static_cast<long long>(std::floor(std::fmod(t, 60.0)));
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", minutes, secs);
    return buffer;
}

// "{0:0}%": whole percent, halves away from zero. Computed in float like the bar itself, so
// 2 of 400 is exactly one half and reads 1%.
std::string Percent(float value, float maximum) {
    // Levels without work units keep a maximum of 0 and a hidden bar; they read 0%.
    if (!(maximum > 0.0f))
        return "0%";
    const float percent = value / maximum * 100.0f;
    if (!std::isfinite(percent))
        return "0%";
    return std::to_string(static_cast<long long>(std::round(static_cast<double>(percent)))) + "%";
}

void AskForInterstitial(bool secondNetworkFirst) {
    if (!Ads_Manager::Instance)
        return;
    if (secondNetworkFirst)
        Ads_Manager::Instance->ShowAdmobInterstitial();
    else
        Ads_Manager::Instance->ShowInterstitial();
}

fw::CarController &CurrentPlayerVehicle() {
    return *fw::VehicleSceneManager::activePlayerVehicle;
}

// What a finished level's field shows of its trigger objects.
void ShowFinishedField(GamePlay &g) {
    switch (LevelSelection::LevelNo) {
    case 1:
        for (const GamePlay::SceneObject &o : g.Level2Triggers)
            o->SetActive(false);
        break;
    case 2:
        for (const GamePlay::SceneObject &o : g.Level3Triggers)
            o->SetActive(false);
        break;
    case 3:
        for (const GamePlay::SceneObject &o : g.Level4Triggers)
            o->child(0).SetActive(true);
        break;
    case 5:
        for (const GamePlay::SceneObject &o : g.Level6Triggers) {
            o->SetActive(true);
            fw::Transform &lifted = o->child(0).transform();
            glm::vec3 at = lifted.position();
            at.y = 1.25f;
            lifted.SetPosition(at);
        }
        break;
    default:
        break;
    }
}

} // namespace

void GamePlay::Update() {
    fw::Log::Info(std::to_string(Garage::_index));
    TotalTime -= fw::Time::deltaTime;
    UpdateLevelTimer();
    if (progressBar && percentageText)
        percentageText->text = Percent(progressBar->value(), progressBar->maxValue());
}

void GamePlay::UpdateLevelTimer() {
    if (!isTimerRunning || isLevelCompleted || isFailTriggered)
        return;
    const float lowered = remainingTime - fw::Time::deltaTime;
    remainingTime = lowered > 0.0f ? lowered : 0.0f;
    Timer->text = TimeLeft(remainingTime);
    if (remainingTime <= 0.0f && !isFailTriggered) {
        isFailTriggered = true;
        isTimerRunning = false;
        StartSequence(Fail());
    }
}

void GamePlay::LevelCompleteMethod() {
    StartSequence(Complete());
}

fw::Sequence GamePlay::Fail() {
    // A crash runs this on the vehicle, which may outlive the controller only by a frame; a
    // controller gone by then ends the sequence with a missing-reference line.
    const fw::Ref<GamePlay> self(this);
    co_await fw::WaitForSeconds(1.0f);

    fw::AudioListener::SetVolume(0.0f);
    self->FailPanel->SetActive(true);
    if (self->AdS) {
        self->AdS = false;
        AskForInterstitial(RemoteConfig::IshowFailAdmob());
    }
}

fw::Sequence GamePlay::Complete() {
    isLevelCompleted = true;
    ControlButtons->SetActive(false);

    if (LevelSelection::LevelNo == 0) {
        Need<fw::Rigidbody>(*Player.at(Garage::_index)).drag = 20.0f;
        BlackScreen->SetActive(true);
        co_await fw::WaitForSeconds(0.05f);
        Levels.at(0)->SetActive(false);
        Player.at(Garage::_index)->SetActive(false);
        MachineAttachScene.at(Garage::_index)->SetActive(true);
    } else {
        CurrentPlayerVehicle().rigid().drag = 20.0f;
    }

    const auto effect = [this]() -> fw::GameObject & {
        return LevelSelection::LevelNo == 6 ? ParticalsHarv->child(0)
                                            : Particals.at(Garage::_index)->child(0);
    };
    effect().SetActive(true);

    ShowFinishedField(*this);

    CurrentPlayerVehicle().engineAudio = false;
    fireworks->Play();
    co_await fw::WaitForSeconds(5.0f);

    fireworks->Stop();
    CompleteTimer->text = TimeLeft(remainingTime);
    // Capped rather than wrapped: a full purse must not turn negative. The reward and the
    // level's completion are one save, so a kill cannot keep one without the other.
    cash::Add(500, fw::PrefsBatch().SetInt(LevelSelection::LevelKey(LevelSelection::LevelNo), 1));
    UpdateCash();
    AskForInterstitial(RemoteConfig::IshowCompleteAdmob());
    BlackScreen->SetActive(false);
    effect().SetActive(false);
    CompletePanel->SetActive(true);
    if (LevelSelection::LevelNo == 0)
        MachineAttachScene.at(Garage::_index)->SetActive(false);
    CompleteS->Play();
}
