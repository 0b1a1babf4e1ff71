/*
 * Turns the header's switch table into property bodies that go straight to PlayerPrefs, with each
 * switch's type choosing the bool or the int overload of Read and Write.
 */
#include "RemoteConfig.h"

#include "platform/prefs/PlayerPrefs.h"

namespace {

// Any stored int other than 1, such as 2, reads as false.
bool Read(const char *key, bool def) {
    return fw::PlayerPrefs::GetInt(key, def ? 1 : 0) == 1;
}
void Write(const char *key, bool value) {
    fw::PlayerPrefs::SetInt(key, value ? 1 : 0);
}
std::int32_t Read(const char *key, std::int32_t def) {
    return fw::PlayerPrefs::GetInt(key, def);
}
void Write(const char *key, std::int32_t value) {
    fw::PlayerPrefs::SetInt(key, value);
}

} // namespace

#define FURROW_SWITCH_DEFINITION(name, type, keyConst, key, defaultConst, def)                     \
    type RemoteConfig::name() {                                                                    \
        return Read(keyConst, defaultConst);                                                       \
    }                                                                                              \
    void RemoteConfig::name(type value) {                                                          \
        Write(keyConst, value);                                                                    \
    }
// AdsBrakeTime, for example, gets a getter that reads its key as an int and falls back to 60.
FURROW_REMOTE_SWITCHES(FURROW_SWITCH_DEFINITION)
#undef FURROW_SWITCH_DEFINITION

void RemoteConfig::ResetToDefault() {
    // These values are written out, not taken from the table, so a default changed there must be
    // changed here too.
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
