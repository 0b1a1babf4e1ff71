/*
 * Checks the starting field values of RemoteConfigurationSetting and the life of its static
 * instance pointer. The first component made becomes the instance, a later one destroys its own
 * object, and the pointer empties when the holder goes, whether by Destroy or by a scene change.
 * Destruction takes effect during an engine step, so the tests look at the pointer both before and
 * after stepping.
 */
#include "AdsTestUtil.h"

using fw::GameObject;

namespace {
struct RemoteConfigurationSettingTest : AdsTest {};
} // namespace

TEST_F(RemoteConfigurationSettingTest, ANewComponentHoldsItsConstructorValues) {
    // Built directly, without a GameObject, so what is read below comes from construction and not
    // from being attached to an object.
    RemoteConfigurationSetting r;
    // The ten that start true or non-zero...
    EXPECT_TRUE(r.IsInmainmenu);
    EXPECT_TRUE(r.IshowIntroAdmob);
    EXPECT_TRUE(r.IshowPauseAdmob);
    EXPECT_TRUE(r.IshowCompleteAdmob);
    EXPECT_TRUE(r.IshowFailAdmob);
    // This field starts at 52, while the RemoteConfig switch of the same name defaults to 60. The
    // two are separate values and should not be merged.
    EXPECT_EQ(r.AdsBrakeTime, 52);
    EXPECT_EQ(r.isadnumber, 1);
    EXPECT_EQ(r.ResumeAppOpenTime, 20);
    EXPECT_TRUE(r.adsManager.IsEmpty());
    // ...and every other flag false.
    const bool falseFlags[] = {r.isAd,
                               r.AdBanner,
                               r.AdBannerAdaptive,
                               r.AdBanner2,
                               r.AdMrec,
                               r.FirstAdmobAppOpen,
                               r.CloseAppOpen,
                               r.showappOpenOnAdmobClose,
                               r.showMaxappOpenOnAdmobClose,
                               r.SecondAdmobAppOpen,
                               r.IsAdmobAppOpen,
                               r.IshowMenuAd1st,
                               r.IshowMenuAd2nd,
                               r.IshowMenuAd3rd,
                               r.IshowMenuAd4th,
                               r.IshowRoyapassAd,
                               r.IshowRoyapassAdmob,
                               r.MainMenu2ndMaxAppOpen,
                               r.ShowAdmob3rdAd,
                               r.ShowAdmob4thAd,
                               r.IsEnableAppOpen,
                               r.AdmobFirstAd,
                               r.AdmobSecondAd,
                               r.ShowAppOpenOnResume,
                               r.IsShowRoyalpass,
                               r.IsDisableSelection,
                               r.ShowAlternativeIntersitial,
                               r.IsShowAddBreakDuringTutorial};
    // 28 flags in the array plus the 9 checks above it make 37. The sum is over what this test
    // lists, so a field added to the class has to be added here by hand, along with the total.
    ASSERT_EQ(std::size(falseFlags) + 9, 37u);
    for (std::size_t i = 0; i < std::size(falseFlags); ++i)
        EXPECT_FALSE(falseFlags[i]) << "flag " << i;
}

TEST_F(RemoteConfigurationSettingTest, TheFirstLiveCopyIsKept) {
    // AddComponent is enough to claim the instance; no frame has to run first.
    auto *first = GameObject::Create("Remote")->AddComponent<RemoteConfigurationSetting>();
    EXPECT_EQ(RemoteConfigurationSetting::instance, first);
    auto *secondObject = GameObject::Create("Remote (2)");
    // The Ref can be asked after the step whether its object still exists. The raw pointer
    // secondObject must not be used once the object is gone.
    fw::Ref<GameObject> second = secondObject;
    secondObject->AddComponent<RemoteConfigurationSetting>();
    EXPECT_EQ(RemoteConfigurationSetting::instance, first);
    // The duplicate is marked while it is being added, but the object stays alive until the step
    // below, so reading it here is still valid.
    EXPECT_TRUE(second->IsMarkedForDestroy());
    engine.Step();
    EXPECT_TRUE(second.IsEmpty()) << "the copy removed its own object";
    EXPECT_EQ(RemoteConfigurationSetting::instance, first);

    // When the first goes (with its scene), the next copy made becomes the live one.
    fw::Destroy(&first->gameObject());
    engine.Step();
    // The pointer has to empty before the third copy is made; otherwise that copy would take
    // itself for a duplicate and remove its own object.
    EXPECT_TRUE(RemoteConfigurationSetting::instance.IsEmpty());
    auto *third = GameObject::Create("Remote (3)")->AddComponent<RemoteConfigurationSetting>();
    EXPECT_EQ(RemoteConfigurationSetting::instance, third);
}

TEST_F(RemoteConfigurationSettingTest, ItDoesNotOutliveItsScene) {
    // The component is created by the scene's own build function, so it belongs to scene A and
    // goes when A is unloaded.
    engine.RegisterScene(
        "A", 0, [] { GameObject::Create("Remote")->AddComponent<RemoteConfigurationSetting>(); });
    engine.RegisterScene("B", 1, [] {});
    engine.LoadSceneNow(0);
    EXPECT_FALSE(RemoteConfigurationSetting::instance.IsEmpty());
    // Unlike LoadSceneNow, this is a request that the next step carries out, so the pointer is
    // checked only after stepping.
    engine.LoadScene("B");
    engine.Step();
    EXPECT_TRUE(RemoteConfigurationSetting::instance.IsEmpty());
}
