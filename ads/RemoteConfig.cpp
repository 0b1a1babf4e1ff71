#include "RemoteConfig.h"

#include "platform/prefs/PlayerPrefs.h"

namespace {

bool ReadBool(const char *key, bool def) {
    return fw::PlayerPrefs::GetInt(key, def ? 1 : 0) == 1;
}
void WriteBool(const char *key, bool value) {
    fw::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

} // namespace

bool RemoteConfig::IsAddEnable() {
    return ReadBool(IsAddEnableKey, DefaultIsAddEnable);
}
void RemoteConfig::IsAddEnable(bool value) {
    WriteBool(IsAddEnableKey, value);
}
bool RemoteConfig::IsShowAddBreakDuringTutorial() {
    return ReadBool(IsShowAddBreakDuringTutoriallkey, DefaultIsShowAddBreakDuringTutoriallkey);
}
void RemoteConfig::IsShowAddBreakDuringTutorial(bool value) {
    WriteBool(IsShowAddBreakDuringTutoriallkey, value);
}
bool RemoteConfig::ShowAlternativeIntersitial() {
    return ReadBool(ShowAlternativeIntersitialkey, DefaultShowAlternativeIntersitial);
}
void RemoteConfig::ShowAlternativeIntersitial(bool value) {
    WriteBool(ShowAlternativeIntersitialkey, value);
}
bool RemoteConfig::IshowRoyapassAd() {
    return ReadBool(IshowRoyapassAdkey, DefaultIshowRoyalpassAdkey);
}
void RemoteConfig::IshowRoyapassAd(bool value) {
    WriteBool(IshowRoyapassAdkey, value);
}
bool RemoteConfig::IshowRoyapassAdmob() {
    return ReadBool(IshowRoyapassAdmobkey, DefaultIshowRoyalpassAdmobkey);
}
void RemoteConfig::IshowRoyapassAdmob(bool value) {
    WriteBool(IshowRoyapassAdmobkey, value);
}
bool RemoteConfig::MainMenuPlayClickAd() {
    return ReadBool(IshowMenuAdOnPlayClickKey, DefaultMainMenuPlayClick);
}
void RemoteConfig::MainMenuPlayClickAd(bool value) {
    WriteBool(IshowMenuAdOnPlayClickKey, value);
}
bool RemoteConfig::AdmobFirstAd() {
    return ReadBool(admob1stad, DefaultAdmobFirstAd);
}
void RemoteConfig::AdmobFirstAd(bool value) {
    WriteBool(admob1stad, value);
}
bool RemoteConfig::AdmobSecondAd() {
    return ReadBool(admob2ndad, DefaultAdmobSecdondAd);
}
void RemoteConfig::AdmobSecondAd(bool value) {
    WriteBool(admob2ndad, value);
}
bool RemoteConfig::IsShowRoyalpass() {
    return ReadBool(ShowRoyalpasskey, DefaultShowRoyalpasskey);
}
void RemoteConfig::IsShowRoyalpass(bool value) {
    WriteBool(ShowRoyalpasskey, value);
}
bool RemoteConfig::IsDisableSelection() {
    return ReadBool(showSelectionkey, DefaultshowSelection);
}
void RemoteConfig::IsDisableSelection(bool value) {
    WriteBool(showSelectionkey, value);
}
bool RemoteConfig::IsEnableAppOpen() {
    return ReadBool(IsEnableAppOpenKey, DefaultIsEnableAppOpen);
}
void RemoteConfig::IsEnableAppOpen(bool value) {
    WriteBool(IsEnableAppOpenKey, value);
}
bool RemoteConfig::IsShowLoadingAds() {
    return ReadBool(IsShowLoadingAdsKey, DefaultIsShowLoadingAds);
}
void RemoteConfig::IsShowLoadingAds(bool value) {
    WriteBool(IsShowLoadingAdsKey, value);
}
bool RemoteConfig::IshowMenuAd1st() {
    return ReadBool(IshowMenuAdKey, DefaultIshowMenuAd);
}
void RemoteConfig::IshowMenuAd1st(bool value) {
    WriteBool(IshowMenuAdKey, value);
}
bool RemoteConfig::IshowMenuAd2nd() {
    return ReadBool(IshowMenuAd2ndKey, DefaultIshowMenuAd2nd);
}
void RemoteConfig::IshowMenuAd2nd(bool value) {
    WriteBool(IshowMenuAd2ndKey, value);
}
bool RemoteConfig::IshowMenuAd3rd() {
    return ReadBool(IshowMenuAd3rdKey, DefaultIshowMenuAd3rd);
}
void RemoteConfig::IshowMenuAd3rd(bool value) {
    WriteBool(IshowMenuAd3rdKey, value);
}
bool RemoteConfig::IshowMenuAd4th() {
    return ReadBool(IshowMenuAd4thKey, DefaultIshowMenuAd4th);
}
void RemoteConfig::IshowMenuAd4th(bool value) {
    WriteBool(IshowMenuAd4thKey, value);
}
bool RemoteConfig::IshowIntroAdmob() {
    return ReadBool(IshowIntroAdmobkey, DefaultIshowIntroAdmob);
}
void RemoteConfig::IshowIntroAdmob(bool value) {
    WriteBool(IshowIntroAdmobkey, value);
}
bool RemoteConfig::IshowCompleteAdmob() {
    return ReadBool(IshowCompleteAdmobkey, DefaultIshowCompleteAdmobkey);
}
void RemoteConfig::IshowCompleteAdmob(bool value) {
    WriteBool(IshowCompleteAdmobkey, value);
}
bool RemoteConfig::IshowPauseAdmob() {
    return ReadBool(IshowPauseAdmobkey, DefaultIshowPauseAdmobkey);
}
void RemoteConfig::IshowPauseAdmob(bool value) {
    WriteBool(IshowPauseAdmobkey, value);
}
bool RemoteConfig::IshowFailAdmob() {
    return ReadBool(IshowFailAdmobkey, DefaultIshowFailAdmobkey);
}
void RemoteConfig::IshowFailAdmob(bool value) {
    WriteBool(IshowFailAdmobkey, value);
}
bool RemoteConfig::MainMenu2ndMaxAppOpen() {
    return ReadBool(maxappOpenKey, DefaultmaxappOpenKey);
}
void RemoteConfig::MainMenu2ndMaxAppOpen(bool value) {
    WriteBool(maxappOpenKey, value);
}
bool RemoteConfig::ShowAdmob3rdAd() {
    return ReadBool(ShowAdmob3rdAdKey, DefaultShowAdmob3rdAd);
}
void RemoteConfig::ShowAdmob3rdAd(bool value) {
    WriteBool(ShowAdmob3rdAdKey, value);
}
bool RemoteConfig::ShowAdmob4thAd() {
    return ReadBool(ShowAdmob4thAdKey, DefaultShowAdmob4thAd);
}
void RemoteConfig::ShowAdmob4thAd(bool value) {
    WriteBool(ShowAdmob4thAdKey, value);
}
std::int32_t RemoteConfig::AdsBrakeTime() {
    return fw::PlayerPrefs::GetInt(AdsBrakeTimeKey, DefaultAdsBrakeTime);
}
void RemoteConfig::AdsBrakeTime(std::int32_t value) {
    fw::PlayerPrefs::SetInt(AdsBrakeTimeKey, value);
}
std::int32_t RemoteConfig::IsAdNumber() {
    return fw::PlayerPrefs::GetInt(isadnumber, Defaultisadnumber);
}
void RemoteConfig::IsAdNumber(std::int32_t value) {
    fw::PlayerPrefs::SetInt(isadnumber, value);
}

void RemoteConfig::ResetToDefault() {
    IsAddEnable(true);
    IsEnableAppOpen(true);
    IsShowLoadingAds(true);
    IshowMenuAd1st(true);
    IshowMenuAd2nd(true);
    IshowMenuAd3rd(true);
    IsShowRoyalpass(false);
    IshowCompleteAdmob(true);
    IshowFailAdmob(true);
    IshowPauseAdmob(true);
    AdsBrakeTime(60);
    MainMenuPlayClickAd(false);
    IsDisableSelection(true);
    IshowIntroAdmob(true);
    IshowRoyapassAd(true);
    IshowRoyapassAdmob(true);
    ShowAlternativeIntersitial(true);
}
