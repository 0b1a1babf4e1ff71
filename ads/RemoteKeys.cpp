/*
 * Holds the compile-time table that ties each remote key to a component field and to what the key
 * sets. Small constexpr builders make the rows, and a check run by the compiler turns their
 * fallback step numbers into an index order. At run time the fallback step walks the rows in that
 * order and copies fields to saved switches, while the remote step walks them in table order and
 * passes the fetched values on. The rows are constants in static storage, so callers may keep
 * pointers to them.
 */
#include "RemoteKeys.h"

#include <algorithm>
#include <array>

#include "RemoteConfig.h"
#include "RemoteConfigurationSetting.h"
#include "platform/services/RemoteConfigService.h"

namespace {

using Setting = RemoteConfigurationSetting;

// The member pointer's type picks the overload, and IsInt() later tells the rows apart by which
// pointer is set. `writesField` stays false, so a remote value for such a row goes to the saved
// switch only and the field keeps its scene value for a later fallback.
constexpr RemoteKey Switch(const char *key, const char *field, bool Setting::*f, void (*s)(bool),
                           int fallbackStep) {
    return {.key = key,
            .field = field,
            .boolField = f,
            .boolSwitch = s,
            .hasSwitch = true,
            .fallbackStep = fallbackStep};
}
constexpr RemoteKey Switch(const char *key, const char *field, std::int32_t Setting::*f,
                           void (*s)(std::int32_t), int fallbackStep) {
    return {.key = key,
            .field = field,
            .intField = f,
            .intSwitch = s,
            .hasSwitch = true,
            .fallbackStep = fallbackStep};
}
// A row with no switch and step 0: its remote value lives in the component's memory alone, and the
// fallback step cannot include it.
constexpr RemoteKey Field(const char *key, const char *field, bool Setting::*f) {
    return {.key = key, .field = field, .boolField = f, .writesField = true};
}
constexpr RemoteKey Field(const char *key, const char *field, std::int32_t Setting::*f) {
    return {.key = key, .field = field, .intField = f, .writesField = true};
}
// Works on a copy of the row, so it can be used inside the constant table. Only the first row uses
// it: there a remote answer changes both `isAd` and the saved switch.
constexpr RemoteKey AndField(RemoteKey k) {
    k.writesField = true;
    return k;
}

// The field's name and member together, so the two cannot drift apart.
#define FIELD(name) #name, &RemoteConfigurationSetting::name

// The remote key, the field and the saved key of one switch are three names and often differ.
constexpr std::array<RemoteKey, 35> kKeys = {
    AndField(Switch("IsAdShow", FIELD(isAd), RemoteConfig::IsAddEnable, 1)),
    Switch("IsShowMenuAd1st", FIELD(IshowMenuAd1st), RemoteConfig::IshowMenuAd1st, 2),
    Switch("IshowMenuAd2nd", FIELD(IshowMenuAd2nd), RemoteConfig::IshowMenuAd2nd, 3),
    Switch("IshowMenuAd3rd", FIELD(IshowMenuAd3rd), RemoteConfig::IshowMenuAd3rd, 4),
    Switch("IshowMenuAd4th", FIELD(IshowMenuAd4th), RemoteConfig::IshowMenuAd4th, 5),
    Switch("IshowIntroAdmob", FIELD(IshowIntroAdmob), RemoteConfig::IshowIntroAdmob, 10),
    Switch("IshowPauseAdmob", FIELD(IshowPauseAdmob), RemoteConfig::IshowPauseAdmob, 13),
    Switch("IshowFailAdmob", FIELD(IshowFailAdmob), RemoteConfig::IshowFailAdmob, 15),
    Switch("IshowCompleteAdmob", FIELD(IshowCompleteAdmob), RemoteConfig::IshowCompleteAdmob, 14),
    Switch("IshowRoyapassAd", FIELD(IshowRoyapassAd), RemoteConfig::IshowRoyapassAd, 20),
    Switch("IshowRoyapassAdmob", FIELD(IshowRoyapassAdmob), RemoteConfig::IshowRoyapassAdmob, 21),
    Switch("MainMenu2ndMaxAppOpen", FIELD(MainMenu2ndMaxAppOpen),
           RemoteConfig::MainMenu2ndMaxAppOpen, 6),
    Switch("ShowAdmob3rdAd", FIELD(ShowAdmob3rdAd), RemoteConfig::ShowAdmob3rdAd, 7),
    Switch("ShowAdmob4thAd", FIELD(ShowAdmob4thAd), RemoteConfig::ShowAdmob4thAd, 8),
    Switch("isShowAppOpen", FIELD(IsEnableAppOpen), RemoteConfig::IsEnableAppOpen, 9),
    Switch("MainMenu1stAdmobAd", FIELD(AdmobFirstAd), RemoteConfig::AdmobFirstAd, 11),
    Switch("MainMenu2ndAdmobAd", FIELD(AdmobSecondAd), RemoteConfig::AdmobSecondAd, 12),
    Switch("ShowSelections", FIELD(IsShowRoyalpass), RemoteConfig::IsShowRoyalpass, 16),
    Switch("HideAllLoadingAfterOneTimeShow", FIELD(IsDisableSelection),
           RemoteConfig::IsDisableSelection, 17),
    Switch("AdsBrakeTime", FIELD(AdsBrakeTime), RemoteConfig::AdsBrakeTime, 18),
    // The only switch the fallback step leaves alone.
    Switch("isadnumber", FIELD(isadnumber), RemoteConfig::IsAdNumber, 0),
    Field("ResumeAppOpenTime", FIELD(ResumeAppOpenTime)),
    Switch("ShowAlternativeIntersitial", FIELD(ShowAlternativeIntersitial),
           RemoteConfig::ShowAlternativeIntersitial, 19),
    Switch("IsShowAddBreakDuringTutorial", FIELD(IsShowAddBreakDuringTutorial),
           RemoteConfig::IsShowAddBreakDuringTutorial, 22),
    Field("MaxBanner1", FIELD(AdBanner)),
    Field("ShowAppOpenOnResume", FIELD(ShowAppOpenOnResume)),
    Field("AdBannerAdaptive", FIELD(AdBannerAdaptive)),
    Field("MaxBanner2", FIELD(AdBanner2)),
    Field("AdMrec", FIELD(AdMrec)),
    Field("AdmobFirsAppOpen", FIELD(FirstAdmobAppOpen)),
    Field("IsShowAppOpenOnClose", FIELD(CloseAppOpen)),
    Field("IsShowAppOpenOnAdmobIntersitialClose", FIELD(showappOpenOnAdmobClose)),
    Field("showMaxappOpenOnAdmobClose", FIELD(showMaxappOpenOnAdmobClose)),
    Field("AdmobSecondAppOpen", FIELD(SecondAdmobAppOpen)),
    // The remote step also hands this one to the ad component, after the table.
    Field("IsAdmobAppOpen", FIELD(IsAdmobAppOpen)),
};

#undef FIELD

constexpr std::size_t kFallbackCount = 22;

// Checked when compiling: the fallback steps are 1 to 22, each once, each on a switch row.
constexpr std::array<std::size_t, kFallbackCount> FallbackOrder() {
    // Slot n-1 receives the table index of the row with step n. IshowIntroAdmob, at index 5 with
    // step 10, puts 5 into order[9].
    std::array<std::size_t, kFallbackCount> order{};
    std::array<bool, kFallbackCount> seen{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const int step = kKeys[i].fallbackStep;
        if (step == 0)
            continue;
        // The function runs while compiling, where reaching a throw is an error, so a bad number
        // stops the build. The range test must come first, as it guards the index into `seen`.
        if (step < 1 || step > int(kFallbackCount) || seen[step - 1] || !kKeys[i].hasSwitch)
            throw "bad fallback step";
        seen[step - 1] = true;
        order[step - 1] = i;
        ++count;
    }
    // Distinct steps from 1 to 22 fill every slot once there are 22 of them; with fewer, an empty
    // slot would keep index 0 and name the first row again.
    if (count != kFallbackCount)
        throw "missing fallback step";
    return order;
}
constexpr std::array<std::size_t, kFallbackCount> kFallbackOrder = FallbackOrder();

} // namespace

// Calls the switch without a null test, so the row must have one; the rows from FallbackKeys() do,
// by the compile-time check.
void RemoteKey::WriteFallback(RemoteConfigurationSetting &setting) const {
    if (IsInt())
        intSwitch(setting.*intField);
    else
        boolSwitch(setting.*boolField);
}

void RemoteKey::ApplyRemote(RemoteConfigurationSetting &setting,
                            const fw::RuntimeConfig &config) const {
    if (IsInt()) {
        // When the answer lacks the key, the default brings the field's value through, and the
        // switch below is still called with it.
        const std::int32_t value = config.GetInt(key, setting.*intField);
        if (writesField)
            setting.*intField = value;
        if (intSwitch)
            intSwitch(value);
    } else {
        const bool value = config.GetBool(key, setting.*boolField);
        if (writesField)
            setting.*boolField = value;
        if (boolSwitch)
            boolSwitch(value);
    }
}

std::span<const RemoteKey> RemoteKeys() {
    return kKeys;
}

std::span<const RemoteKey *const> FallbackKeys() {
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    static const std::array<const RemoteKey *, kFallbackCount> keys = [] {
        std::array<const RemoteKey *, kFallbackCount> k{};
        std::ranges::transform(kFallbackOrder, k.begin(), [](std::size_t i) { return &kKeys[i]; });
        return k;
    }();
    return keys;
}

// Compares characters, not pointers, and looks at field names only: "AdBanner" finds the row of
// key MaxBanner1, while "MaxBanner1" gives null.
const RemoteKey *FindRemoteKeyByField(std::string_view field) {
    const auto it = std::ranges::find(kKeys, field,
                                      [](const RemoteKey &k) { return std::string_view(k.field); });
    return it == kKeys.end() ? nullptr : &*it;
}
