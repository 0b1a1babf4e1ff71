#pragma once
// The scene component that carries the designer's fallback value of every remote key, and the
// few live switches that the ad component reads through its `remoteSetting` link (a remote
// answer overwrites those in memory, never in the saved preferences). Keeps the first live copy.
#include <cstdint>

#include "platform/engine/Engine.h"

class Ads_Manager;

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
};
