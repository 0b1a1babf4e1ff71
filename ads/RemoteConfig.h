#pragma once
// The game's ad switches. Each is a static property over one saved int with its own key and
// default: a bool switch is true exactly when the stored int is 1 (a missing key reads the
// default as 1 or 0), an int switch reads the stored int or its default. Nothing is cached:
// every read and write goes to the preference store at once, so readers always see the last
// value written, also across launches. Main thread only.
#include <cstdint>

#include "platform/engine/Component.h"

// Declared as a component, but all its members are static; an instance does nothing.
class RemoteConfig : public fw::Behaviour {
public:
    static bool IsAddEnable();
    static void IsAddEnable(bool value);
    static bool IsShowAddBreakDuringTutorial();
    static void IsShowAddBreakDuringTutorial(bool value);
    static bool ShowAlternativeIntersitial();
    static void ShowAlternativeIntersitial(bool value);
    static bool IshowRoyapassAd();
    static void IshowRoyapassAd(bool value);
    static bool IshowRoyapassAdmob();
    static void IshowRoyapassAdmob(bool value);
    static bool MainMenuPlayClickAd();
    static void MainMenuPlayClickAd(bool value);
    static bool AdmobFirstAd();
    static void AdmobFirstAd(bool value);
    static bool AdmobSecondAd();
    static void AdmobSecondAd(bool value);
    static bool IsShowRoyalpass();
    static void IsShowRoyalpass(bool value);
    static bool IsDisableSelection();
    static void IsDisableSelection(bool value);
    static bool IsEnableAppOpen();
    static void IsEnableAppOpen(bool value);
    static bool IsShowLoadingAds();
    static void IsShowLoadingAds(bool value);
    static bool IshowMenuAd1st();
    static void IshowMenuAd1st(bool value);
    static bool IshowMenuAd2nd();
    static void IshowMenuAd2nd(bool value);
    static bool IshowMenuAd3rd();
    static void IshowMenuAd3rd(bool value);
    static bool IshowMenuAd4th();
    static void IshowMenuAd4th(bool value);
    static bool IshowIntroAdmob();
    static void IshowIntroAdmob(bool value);
    static bool IshowCompleteAdmob();
    static void IshowCompleteAdmob(bool value);
    static bool IshowPauseAdmob();
    static void IshowPauseAdmob(bool value);
    static bool IshowFailAdmob();
    static void IshowFailAdmob(bool value);
    static bool MainMenu2ndMaxAppOpen();
    static void MainMenu2ndMaxAppOpen(bool value);
    static bool ShowAdmob3rdAd();
    static void ShowAdmob3rdAd(bool value);
    static bool ShowAdmob4thAd();
    static void ShowAdmob4thAd(bool value);
    static std::int32_t AdsBrakeTime();
    static void AdsBrakeTime(std::int32_t value);
    static std::int32_t IsAdNumber();
    static void IsAdNumber(std::int32_t value);

    // Writes 17 switches back to their defaults; the other eight keep their values.
    static void ResetToDefault();

private:
    static constexpr const char *IsAddEnableKey = "IsAddEnable";
    static constexpr bool DefaultIsAddEnable = true;
    static constexpr const char *IsShowAddBreakDuringTutoriallkey = "IsShowAddBreakDuringTutorial";
    static constexpr bool DefaultIsShowAddBreakDuringTutoriallkey = true;
    static constexpr const char *ShowAlternativeIntersitialkey = "ShowAlternativeIntersitial";
    static constexpr bool DefaultShowAlternativeIntersitial = true;
    static constexpr const char *IshowRoyapassAdkey = "IshowRoyapassAd";
    static constexpr bool DefaultIshowRoyalpassAdkey = true;
    static constexpr const char *IshowRoyapassAdmobkey = "IshowRoyalAdmob";
    static constexpr bool DefaultIshowRoyalpassAdmobkey = true;
    static constexpr const char *IshowMenuAdOnPlayClickKey = "IshowMenuAdOnPlayClick";
    static constexpr bool DefaultMainMenuPlayClick = false;
    static constexpr const char *admob1stad = "admob1stad";
    static constexpr bool DefaultAdmobFirstAd = true;
    static constexpr const char *admob2ndad = "admob2ndad";
    static constexpr bool DefaultAdmobSecdondAd = true;
    static constexpr const char *ShowRoyalpasskey = "royalpass";
    static constexpr bool DefaultShowRoyalpasskey = false;
    static constexpr const char *showSelectionkey = "showSelection";
    static constexpr bool DefaultshowSelection = true;
    static constexpr const char *IsEnableAppOpenKey = "IsEnableAppOpen";
    static constexpr bool DefaultIsEnableAppOpen = true;
    static constexpr const char *IsShowLoadingAdsKey = "IsShowLoadingAds";
    static constexpr bool DefaultIsShowLoadingAds = true;
    static constexpr const char *IshowMenuAdKey = "IshowMenuAd";
    static constexpr bool DefaultIshowMenuAd = true;
    static constexpr const char *IshowMenuAd2ndKey = "IshowMenuAd2nd";
    static constexpr bool DefaultIshowMenuAd2nd = true;
    static constexpr const char *IshowMenuAd3rdKey = "IshowMenuAd3rdKey";
    static constexpr bool DefaultIshowMenuAd3rd = true;
    static constexpr const char *IshowMenuAd4thKey = "IshowMenuAd4thKey";
    static constexpr bool DefaultIshowMenuAd4th = true;
    static constexpr const char *IshowIntroAdmobkey = "IshowIntroAdmob";
    static constexpr bool DefaultIshowIntroAdmob = true;
    static constexpr const char *IshowCompleteAdmobkey = "IshowCompleteAdmob";
    static constexpr bool DefaultIshowCompleteAdmobkey = true;
    static constexpr const char *IshowPauseAdmobkey = "IshowPauseAdmob";
    static constexpr bool DefaultIshowPauseAdmobkey = true;
    static constexpr const char *IshowFailAdmobkey = "IshowFailAdmob";
    static constexpr bool DefaultIshowFailAdmobkey = true;
    static constexpr const char *maxappOpenKey = "MainMenu2ndMaxAppOpen";
    static constexpr bool DefaultmaxappOpenKey = false;
    static constexpr const char *ShowAdmob3rdAdKey = "ShowAdmob3rdAdKey";
    static constexpr bool DefaultShowAdmob3rdAd = true;
    static constexpr const char *ShowAdmob4thAdKey = "ShowAdmob4thAd";
    static constexpr bool DefaultShowAdmob4thAd = true;
    static constexpr const char *AdsBrakeTimeKey = "AdsBrakeTime";
    static constexpr std::int32_t DefaultAdsBrakeTime = 60;
    static constexpr const char *isadnumber = "isadnumber";
    static constexpr std::int32_t Defaultisadnumber = 1;
};
