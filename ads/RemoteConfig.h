#pragma once
// The game's ad switches. Each is a static property over one saved int with its own key and
// default: a bool switch is true exactly when the stored int is 1 (a missing key reads the
// default as 1 or 0), an int switch reads the stored int or its default. Nothing is cached:
// every read and write goes to the preference store at once, so readers always see the last
// value written, also across launches. Main thread only.
#include <cstdint>

#include "platform/engine/Component.h"

// Every switch once, in declaration order: property, type, key constant, saved key, default
// constant, default. The saved keys are the stored data's names and often not the property's.
#define FURROW_REMOTE_SWITCHES(X)                                                                  \
    X(IsAddEnable, bool, IsAddEnableKey, "IsAddEnable", DefaultIsAddEnable, true)                  \
    X(IsShowAddBreakDuringTutorial, bool, IsShowAddBreakDuringTutoriallkey,                        \
      "IsShowAddBreakDuringTutorial", DefaultIsShowAddBreakDuringTutoriallkey, true)               \
    X(ShowAlternativeIntersitial, bool, ShowAlternativeIntersitialkey,                             \
      "ShowAlternativeIntersitial", DefaultShowAlternativeIntersitial, true)                       \
    X(IshowRoyapassAd, bool, IshowRoyapassAdkey, "IshowRoyapassAd", DefaultIshowRoyalpassAdkey,    \
      true)                                                                                        \
    X(IshowRoyapassAdmob, bool, IshowRoyapassAdmobkey, "IshowRoyalAdmob",                          \
      DefaultIshowRoyalpassAdmobkey, true)                                                         \
    X(MainMenuPlayClickAd, bool, IshowMenuAdOnPlayClickKey, "IshowMenuAdOnPlayClick",              \
      DefaultMainMenuPlayClick, false)                                                             \
    X(AdmobFirstAd, bool, admob1stad, "admob1stad", DefaultAdmobFirstAd, true)                     \
    X(AdmobSecondAd, bool, admob2ndad, "admob2ndad", DefaultAdmobSecdondAd, true)                  \
    X(IsShowRoyalpass, bool, ShowRoyalpasskey, "royalpass", DefaultShowRoyalpasskey, false)        \
    X(IsDisableSelection, bool, showSelectionkey, "showSelection", DefaultshowSelection, true)     \
    X(IsEnableAppOpen, bool, IsEnableAppOpenKey, "IsEnableAppOpen", DefaultIsEnableAppOpen, true)  \
    X(IsShowLoadingAds, bool, IsShowLoadingAdsKey, "IsShowLoadingAds", DefaultIsShowLoadingAds,    \
      true)                                                                                        \
    X(IshowMenuAd1st, bool, IshowMenuAdKey, "IshowMenuAd", DefaultIshowMenuAd, true)               \
    X(IshowMenuAd2nd, bool, IshowMenuAd2ndKey, "IshowMenuAd2nd", DefaultIshowMenuAd2nd, true)      \
    X(IshowMenuAd3rd, bool, IshowMenuAd3rdKey, "IshowMenuAd3rdKey", DefaultIshowMenuAd3rd, true)   \
    X(IshowMenuAd4th, bool, IshowMenuAd4thKey, "IshowMenuAd4thKey", DefaultIshowMenuAd4th, true)   \
    X(IshowIntroAdmob, bool, IshowIntroAdmobkey, "IshowIntroAdmob", DefaultIshowIntroAdmob, true)  \
    X(IshowCompleteAdmob, bool, IshowCompleteAdmobkey, "IshowCompleteAdmob",                       \
      DefaultIshowCompleteAdmobkey, true)                                                          \
    X(IshowPauseAdmob, bool, IshowPauseAdmobkey, "IshowPauseAdmob", DefaultIshowPauseAdmobkey,     \
      true)                                                                                        \
    X(IshowFailAdmob, bool, IshowFailAdmobkey, "IshowFailAdmob", DefaultIshowFailAdmobkey, true)   \
    X(MainMenu2ndMaxAppOpen, bool, maxappOpenKey, "MainMenu2ndMaxAppOpen", DefaultmaxappOpenKey,   \
      false)                                                                                       \
    X(ShowAdmob3rdAd, bool, ShowAdmob3rdAdKey, "ShowAdmob3rdAdKey", DefaultShowAdmob3rdAd, true)   \
    X(ShowAdmob4thAd, bool, ShowAdmob4thAdKey, "ShowAdmob4thAd", DefaultShowAdmob4thAd, true)      \
    X(AdsBrakeTime, std::int32_t, AdsBrakeTimeKey, "AdsBrakeTime", DefaultAdsBrakeTime, 60)        \
    X(IsAdNumber, std::int32_t, isadnumber, "isadnumber", Defaultisadnumber, 1)

// Declared as a component, but all its members are static; an instance does nothing.
class RemoteConfig : public fw::Behaviour {
public:
    // A read and a write property per switch, e.g. bool IsAddEnable() and IsAddEnable(bool).
#define FURROW_SWITCH_PROPERTY(name, type, keyConst, key, defaultConst, def)                       \
    static type name();                                                                            \
    static void name(type value);
    FURROW_REMOTE_SWITCHES(FURROW_SWITCH_PROPERTY)
#undef FURROW_SWITCH_PROPERTY

    // Writes 17 switches back to their defaults; the other eight keep their values.
    static void ResetToDefault();

private:
#define FURROW_SWITCH_CONSTANTS(name, type, keyConst, key, defaultConst, def)                      \
    static constexpr const char *keyConst = key;                                                   \
    static constexpr type defaultConst = def;
    FURROW_REMOTE_SWITCHES(FURROW_SWITCH_CONSTANTS)
#undef FURROW_SWITCH_CONSTANTS
};
