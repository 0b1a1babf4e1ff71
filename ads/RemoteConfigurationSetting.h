#pragma once
// The scene component that carries the designer's fallback value of every remote key, and the
// few live switches that the ad component reads through its `remoteSetting` link (a remote
// answer overwrites those in memory, never in the saved preferences). Keeps the first live copy.
//
// At every launch it fills the saved remote switches and starts the ad networks: on its first
// frame it writes the scene values, initialises the game services, subscribes to the
// remote-configuration service and asks it to fetch; when the answer comes it applies the remote
// values (or the scene values once more) and calls Ads_Manager::InitializeMaxlovin, the only
// path by which the networks start (RemoteConfigurationSettingStartup.cpp). Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

class Ads_Manager;
namespace fw {
class AsyncOperation;
struct ConfigResponse;
} // namespace fw

class RemoteConfigurationSetting : public fw::Behaviour {
public:
    // The live component; set only by its own creation.
    static inline fw::Ref<RemoteConfigurationSetting> instance;

    // Passed (empty) to the remote-configuration fetch.
    struct UserAttributes {};
    struct AppAttributes {};

    // Main ad flags.
    bool isAd = false;
    // Banner and app-open.
    bool AdBanner = false;
    bool AdBannerAdaptive = false;
    bool AdBanner2 = false;
    bool AdMrec = false;
    bool FirstAdmobAppOpen = false;
    bool CloseAppOpen = false;
    bool showappOpenOnAdmobClose = false;
    bool showMaxappOpenOnAdmobClose = false;
    bool SecondAdmobAppOpen = false;
    bool IsAdmobAppOpen = false;
    bool IsInmainmenu = true; // hidden from the designer's view
    // Menu ads.
    bool IshowMenuAd1st = false;
    bool IshowMenuAd2nd = false;
    bool IshowMenuAd3rd = false;
    bool IshowMenuAd4th = false;
    bool IshowIntroAdmob = true;
    bool IshowPauseAdmob = true;
    bool IshowCompleteAdmob = true;
    bool IshowFailAdmob = true;
    bool IshowRoyapassAd = false;
    bool IshowRoyapassAdmob = false;
    // Interstitial and app-open.
    bool MainMenu2ndMaxAppOpen = false;
    bool ShowAdmob3rdAd = false;
    bool ShowAdmob4thAd = false;
    bool IsEnableAppOpen = false;
    bool AdmobFirstAd = false;
    bool AdmobSecondAd = false;
    bool ShowAppOpenOnResume = false;
    // Other.
    bool IsShowRoyalpass = false;
    bool IsDisableSelection = false;
    std::int32_t AdsBrakeTime = 52;
    std::int32_t isadnumber = 1;
    std::int32_t ResumeAppOpenTime = 20;
    bool ShowAlternativeIntersitial = false;
    bool IsShowAddBreakDuringTutorial = false;
    fw::Ref<Ads_Manager> adsManager;

    // Keep-first: a copy made while another lives removes its own object.
    void Awake() override;
    // The start-up sequence; nothing waits for the remote answer.
    void Start() override;

private:
    fw::Sequence StartUp();
    // Completes normally whatever the game services do; a failure writes the scene values again.
    std::shared_ptr<fw::AsyncOperation> InitializeServices();
    void ServicesFailed(const std::string &error);
    // Reads only the answer's origin.
    void OnRemoteConfigFetched(const fw::ConfigResponse &configResponse);
    // 22 saved switches from the fields.
    void ApplyInspectorValues();
    // 35 remote keys, each defaulting to its field's current value.
    void ApplyRemoteValues();
};
