/*
 * Drives the switches of RemoteConfig through two tables, one row per switch, so that each test is
 * a loop over the rows rather than a block per switch. A row joins a switch's getter and setter to
 * the key it is stored under and its default. The tests write through one side and read through
 * the other: the setter is checked against the raw integer in PlayerPrefs, and the getter against
 * integers put there directly. PlayerPrefs is the state they share, so the default checks need a
 * store without these keys when a test begins.
 */
#include <functional>
#include <set>

#include "AdsTestUtil.h"
#include "ads/RemoteConfig.h"

using fw::PlayerPrefs;

namespace {

// Getter and setter share one name in RemoteConfig. The pointer type of the field picks the
// overload, which is why a row can list the same name twice: the first resolves to bool(), the
// second to void(bool). Keep read before write.
struct BoolSwitch {
    const char *property;
    const char *key;
    bool def;
    bool (*read)();
    void (*write)(bool);
};

// In declaration order; the key is often not the property's name.
const BoolSwitch kBools[] = {
    {"IsAddEnable", "IsAddEnable", true, RemoteConfig::IsAddEnable, RemoteConfig::IsAddEnable},
    {"IsShowAddBreakDuringTutorial", "IsShowAddBreakDuringTutorial", true,
     RemoteConfig::IsShowAddBreakDuringTutorial, RemoteConfig::IsShowAddBreakDuringTutorial},
    {"ShowAlternativeIntersitial", "ShowAlternativeIntersitial", true,
     RemoteConfig::ShowAlternativeIntersitial, RemoteConfig::ShowAlternativeIntersitial},
    {"IshowRoyapassAd", "IshowRoyapassAd", true, RemoteConfig::IshowRoyapassAd,
     RemoteConfig::IshowRoyapassAd},
    {"IshowRoyapassAdmob", "IshowRoyalAdmob", true, RemoteConfig::IshowRoyapassAdmob,
     RemoteConfig::IshowRoyapassAdmob},
    {"MainMenuPlayClickAd", "IshowMenuAdOnPlayClick", false, RemoteConfig::MainMenuPlayClickAd,
     RemoteConfig::MainMenuPlayClickAd},
    {"AdmobFirstAd", "admob1stad", true, RemoteConfig::AdmobFirstAd, RemoteConfig::AdmobFirstAd},
    {"AdmobSecondAd", "admob2ndad", true, RemoteConfig::AdmobSecondAd, RemoteConfig::AdmobSecondAd},
    {"IsShowRoyalpass", "royalpass", false, RemoteConfig::IsShowRoyalpass,
     RemoteConfig::IsShowRoyalpass},
    {"IsDisableSelection", "showSelection", true, RemoteConfig::IsDisableSelection,
     RemoteConfig::IsDisableSelection},
    {"IsEnableAppOpen", "IsEnableAppOpen", true, RemoteConfig::IsEnableAppOpen,
     RemoteConfig::IsEnableAppOpen},
    {"IsShowLoadingAds", "IsShowLoadingAds", true, RemoteConfig::IsShowLoadingAds,
     RemoteConfig::IsShowLoadingAds},
    {"IshowMenuAd1st", "IshowMenuAd", true, RemoteConfig::IshowMenuAd1st,
     RemoteConfig::IshowMenuAd1st},
    {"IshowMenuAd2nd", "IshowMenuAd2nd", true, RemoteConfig::IshowMenuAd2nd,
     RemoteConfig::IshowMenuAd2nd},
    {"IshowMenuAd3rd", "IshowMenuAd3rdKey", true, RemoteConfig::IshowMenuAd3rd,
     RemoteConfig::IshowMenuAd3rd},
    {"IshowMenuAd4th", "IshowMenuAd4thKey", true, RemoteConfig::IshowMenuAd4th,
     RemoteConfig::IshowMenuAd4th},
    {"IshowIntroAdmob", "IshowIntroAdmob", true, RemoteConfig::IshowIntroAdmob,
     RemoteConfig::IshowIntroAdmob},
    {"IshowCompleteAdmob", "IshowCompleteAdmob", true, RemoteConfig::IshowCompleteAdmob,
     RemoteConfig::IshowCompleteAdmob},
    {"IshowPauseAdmob", "IshowPauseAdmob", true, RemoteConfig::IshowPauseAdmob,
     RemoteConfig::IshowPauseAdmob},
    {"IshowFailAdmob", "IshowFailAdmob", true, RemoteConfig::IshowFailAdmob,
     RemoteConfig::IshowFailAdmob},
    {"MainMenu2ndMaxAppOpen", "MainMenu2ndMaxAppOpen", false, RemoteConfig::MainMenu2ndMaxAppOpen,
     RemoteConfig::MainMenu2ndMaxAppOpen},
    {"ShowAdmob3rdAd", "ShowAdmob3rdAdKey", true, RemoteConfig::ShowAdmob3rdAd,
     RemoteConfig::ShowAdmob3rdAd},
    {"ShowAdmob4thAd", "ShowAdmob4thAd", true, RemoteConfig::ShowAdmob4thAd,
     RemoteConfig::ShowAdmob4thAd},
};

// Same layout as BoolSwitch, with std::int32_t in the accessor types to select the integer
// overloads.
struct IntSwitch {
    const char *property;
    const char *key;
    int def;
    std::int32_t (*read)();
    void (*write)(std::int32_t);
};
const IntSwitch kInts[] = {
    {"AdsBrakeTime", "AdsBrakeTime", 60, RemoteConfig::AdsBrakeTime, RemoteConfig::AdsBrakeTime},
    {"IsAdNumber", "isadnumber", 1, RemoteConfig::IsAdNumber, RemoteConfig::IsAdNumber},
};

struct RemoteConfigTest : AdsTest {};

} // namespace

TEST_F(RemoteConfigTest, EverySwitchHasItsKeyAndDefault) {
    // 23 bool rows and 2 int rows. The sum guards against a row dropped from a table, which the
    // loops alone would not notice.
    ASSERT_EQ(std::size(kBools) + std::size(kInts), 25u);
    for (const auto &s : kBools) {
        SCOPED_TRACE(s.property);
        EXPECT_EQ(s.read(), s.def) << "a missing key reads the default";
        // Writing the opposite of the default makes sure that the later read comes from the store
        // and not from the fallback.
        s.write(!s.def);
        // The fallback -1 is neither 0 nor 1, so a setter that wrote to another key fails here. A
        // switch with default true is written as false and must be stored as 0.
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), s.def ? 0 : 1) << "stored under its own key";
        EXPECT_EQ(s.read(), !s.def);
    }
    for (const auto &s : kInts) {
        SCOPED_TRACE(s.property);
        EXPECT_EQ(s.read(), s.def);
        // A negative value shows that the setter neither clamps nor takes the absolute value.
        s.write(-7);
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, 0), -7) << "stored unchanged";
        EXPECT_EQ(s.read(), -7);
    }
    // Two switches sharing a key would leave 24 entries, even if each passed its own checks in the
    // loop.
    EXPECT_EQ(PlayerPrefs::Store().Size(), 25u) << "25 distinct keys";
}

TEST_F(RemoteConfigTest, ABoolSwitchIsTrueExactlyWhenItsIntIsOne) {
    for (const auto &s : kBools) {
        SCOPED_TRACE(s.property);
        // Non-zero does not mean true: 2, -1 and 100 must read false just like 0. The getter has
        // to compare with 1, not convert the integer to bool.
        for (int stored : {2, -1, 0, 100}) {
            PlayerPrefs::SetInt(s.key, stored);
            EXPECT_FALSE(s.read()) << "stored " << stored;
        }
        PlayerPrefs::SetInt(s.key, 1);
        EXPECT_TRUE(s.read());
        s.write(false);
        // Removing the key would bring back the default, which is true for most rows, so false has
        // to be stored explicitly.
        EXPECT_TRUE(PlayerPrefs::HasKey(s.key)) << "false is written as 0, not a removal";
        EXPECT_FALSE(s.read());
        s.write(true);
        EXPECT_EQ(PlayerPrefs::GetInt(s.key, -1), 1);
    }
}

TEST_F(RemoteConfigTest, ResetToDefaultWritesItsSeventeenAndLeavesTheRest) {
    // Every switch away from its default first.
    for (const auto &s : kBools)
        s.write(!s.def);
    // Moves the integers to 65 and 6, so that a reset value and an untouched one can't be
    // confused.
    for (const auto &s : kInts)
        s.write(s.def + 5);
    RemoteConfig::ResetToDefault();

    // These are property names, not keys: AdmobFirstAd is stored as admob1stad, and IsAdNumber as
    // isadnumber. The lookups below use s.property to match.
    const std::set<std::string> untouched = {
        "IsShowAddBreakDuringTutorial", "AdmobFirstAd",   "AdmobSecondAd",  "IshowMenuAd4th",
        "MainMenu2ndMaxAppOpen",        "ShowAdmob3rdAd", "ShowAdmob4thAd", "IsAdNumber"};
    int reset = 0;
    for (const auto &s : kBools) {
        SCOPED_TRACE(s.property);
        const bool kept = untouched.count(s.property) > 0;
        // A kept switch must still hold the flipped value from the start of the test; a reset one
        // must be back at its table default.
        EXPECT_EQ(s.read(), kept ? !s.def : s.def);
        reset += !kept;
    }
    for (const auto &s : kInts) {
        SCOPED_TRACE(s.property);
        const bool kept = untouched.count(s.property) > 0;
        EXPECT_EQ(s.read(), kept ? s.def + 5 : s.def);
        reset += !kept;
    }
    // The set keeps 7 of the 23 bools and 1 of the 2 integers, leaving 16 + 1 = 17. A name in the
    // set that matched no row would raise this count.
    EXPECT_EQ(reset, 17);
}
