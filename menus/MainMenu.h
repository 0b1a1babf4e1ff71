#pragma once
// The controller of the menu scene: holds the menu's panels, answers the main, mode, weather and
// environment panels, runs the three timed transitions between them (two may show a menu
// interstitial), pays the free-cash video and keeps every cash label current.
//
// The garage, farmer and level components reach it through MainMenu::instance. The first frame
// (Start) sets that handle when it is empty, keeps the screen awake and sets the time scale to 1.
// Everything runs on the main thread; a request through Ads_Manager::Instance or
// MusicScript/SoundScript::instance is skipped when that object is gone, while any other missing
// reference aborts only the call in progress.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sequence.h"
#include "platform/ui/Graphic.h"
#include "platform/vehicle/DrivingControls.h"

class MainMenu : public fw::Behaviour {
public:
    // ---- scene references, in the designer's order ------------------------------------------
    fw::Ref<fw::GameObject> BG;           // main panel
    fw::Ref<fw::GameObject> SettingPanel; // volume controls live on it
    fw::Ref<fw::GameObject> ExitPanel;    // exit dialog, Yes and No
    fw::Ref<fw::GameObject> loading;      // shown during the menu's own transitions
    fw::Ref<fw::GameObject> GaragePanel;
    fw::Ref<fw::GameObject> ModePanel;
    fw::Ref<fw::GameObject> levelpanel;
    fw::Ref<fw::GameObject> adFailPanel; // set in the scene, read by nothing
    fw::Ref<fw::GameObject> WeatherSelection;
    fw::Ref<fw::GameObject> FarmerSelection; // the farmer panel object
    fw::Ref<fw::GameObject> ENVSelection;
    fw::Ref<fw::UIControl> UIcontrol;         // the vehicle package's control choice
    std::vector<fw::Ref<fw::Text>> totalcoin; // every cash label of the menu
    fw::Ref<fw::GameObject> DailyRewardpanel;
    // The running menu controller; still names a destroyed one (and so reads empty) until the
    // next menu's first frame.
    static inline fw::Ref<MainMenu> instance;

    // Addresses of the three pages the menu opens (settings of the scene).
    std::string PrivacyPolicyUrl;
    std::string MoreGamesUrl;
    std::string RateUsUrl;

    void Start() override;

    // ---- button handlers --------------------------------------------------------------------
    void Play();
    void Setting();
    void Settingback();
    void Exit();
    void No();
    void Yes();
    void Privacy();
    void MoreGame();
    void RetaUs();
    void Music();
    void MusicOff();
    void Sound();
    void SoundOff();
    void Steering();
    void Touch();
    void DailyReward();
    void VideoReword();
    void CareerMode();
    void WeatherSelect();
    void EnvSelect();
    void ModeToBack();
    void WeatherToBack();
    void ENVToBack();

    // Every label of totalcoin, in order, shows the saved "TotalCash".
    void UpdateCash();
    // Free-cash reward: "TotalCash" + 1000, then the labels.
    void OnAdCompleted();

    // Timed transitions, in game time, on this controller's object.
    fw::Sequence CareerMOde(); // mode -> weather, 3 s
    fw::Sequence FarmerLoad(); // weather -> farmer, menu ad step 2
    fw::Sequence LevelLoad();  // environment -> level pages, menu ad step 3

    static constexpr int FreeCashReward = 1000;
};
