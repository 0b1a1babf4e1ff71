// The level's ad requests through a running ad component on the simulated networks. Each
// request shows up as its first log line: "QV >> Admob:iad:ShowCall" when the second network
// is asked first, "Inters AppLovin Show Call" for the mediation interstitial.
#include <gtest/gtest.h>

#include <string>

#include "ShippedGameplay.h"
#include "platform/engine/Time.h"
#include "tests/ads/AdFormatsTestUtil.h"

using namespace fw;

namespace {

constexpr const char *kSecond = "QV >> Admob:iad:ShowCall";
constexpr const char *kMediation = "Inters AppLovin Show Call";

// The scene and the level-end objects are built in the constructor, so a test starts in a running
// level with vehicle 1 on level 2. A test then triggers one event of the level and reads the
// resulting requests through Asked.
struct LevelAdsTest : adtest::FormatsTest {
    GameplayScene s;
    LevelEnd e;

    LevelAdsTest() {
        Online(true);
        SecondNetworkReady();
        LevelSelection::LevelNo = 2;
        Garage::_index = 1;
        // The skip test ends with a load of this scene, so the name has to be known to the engine.
        engine.RegisterScene("MainMenu", 1, [] { GameObject::Create("Menu"); });
        // Laid beside the ad component, as a level loaded after it would be.
        s = BuildGameplayScene(engine, [&](GameplayScene &sc) { e = LayLevelEnd(sc); });
        engine.Simulate(1.3f);
        s.gp->EngineStart();
        s.gp->Ok();
        // Drops the lines logged while the level was set up, so the first Asked in a test reports
        // just that test's requests.
        Take();
    }

    // The interstitial requests among the lines since the last look, in order.
    std::vector<std::string> Asked() {
        // Take hands over the lines since the last look, so asking uses them up: a second call
        // right away returns nothing. Tests that check more than one thing keep the result in a
        // variable.
        std::vector<std::string> out;
        for (const std::string &l : Take())
            if (l == kSecond || l == kMediation)
                out.push_back(l);
        return out;
    }
    using Lines = std::vector<std::string>;
};

} // namespace

// Runs the failure once per switch value in the same level. The ad is due together with the panel,
// about 1 s in: nothing at 0.9 s, both at 1.1 s.
TEST_F(LevelAdsTest, TheFailureAsksByItsSwitch) {
    for (bool admob : {true, false}) {
        SCOPED_TRACE(admob);
        RemoteConfig::IshowFailAdmob(admob);
        s.gp->AdS = true; // as in a fresh level
        s.gp->StartSequence(s.gp->Fail());
        engine.Simulate(0.9f);
        EXPECT_EQ(Asked(), Lines{});
        engine.Simulate(0.2f);
        ASSERT_TRUE(s.gp->FailPanel->activeSelf());
        const Lines asked = Asked();
        ASSERT_FALSE(asked.empty());
        // Just the first line is compared, because a request to the second network can be followed
        // by a fallback line from mediation.
        EXPECT_EQ(asked.front(), admob ? kSecond : kMediation);
        // The ad must be closed and its callbacks settled before the next pass, and Take then
        // drops the lines this produced.
        AdScreen::Close();
        Settle();
        Take();
    }
}

TEST_F(LevelAdsTest, ACrashAndATimeOutAskForOneInterstitial) {
    RemoteConfig::IshowFailAdmob(false);
    // The crash runs the controller's Fail on the vehicle's own script, while the time-out below
    // runs it on the controller. Both paths have to share the one request.
    e.scripts.at(1)->StartSequence(s.gp->Fail());
    engine.Simulate(1.1f);
    EXPECT_EQ(Asked(), Lines{kMediation});
    // A timer of zero runs out at once and starts a second failure. AdS was used up by the first,
    // so the panel comes without another request.
    s.gp->StartLevelTimer(0.0f);
    engine.Simulate(1.2f);
    EXPECT_EQ(Asked(), Lines{});
    EXPECT_TRUE(s.gp->FailPanel->activeSelf());
}

TEST_F(LevelAdsTest, TheCompletionAsksByItsSwitchWhenThePanelComes) {
    RemoteConfig::IshowCompleteAdmob(true);
    // Set opposite to the completion switch, so reading the wrong one would ask mediation first
    // and fail the test.
    RemoteConfig::IshowFailAdmob(false);
    s.gp->LevelCompleteMethod();
    // The panel and its request come about 5 s after completion: nothing at 4.9 s, both at 5.1 s.
    engine.Simulate(4.9f);
    EXPECT_EQ(Asked(), Lines{});
    engine.Simulate(0.2f);
    const Lines asked = Asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), kSecond);
    EXPECT_TRUE(s.gp->CompletePanel->activeSelf());

    AdScreen::Close();
    Settle();
    RemoteConfig::IshowCompleteAdmob(false);
    Take();
    s.gp->LevelCompleteMethod(); // a second completion asks again
    engine.Simulate(5.1f);
    EXPECT_EQ(Asked(), Lines{kMediation});
}

TEST_F(LevelAdsTest, PauseAsksByItsSwitchAndStillPauses) {
    RemoteConfig::IshowPauseAdmob(false);
    s.gp->Pause();
    // No frame is stepped between the call and this check, so the request has to be made inside
    // Pause itself.
    EXPECT_EQ(Asked(), Lines{kMediation});
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(s.gp->PausePanel->activeSelf());
    s.gp->Resume();

    RemoteConfig::IshowPauseAdmob(true);
    s.gp->Pause();
    // The whole list is compared, so the order counts: second network first, then mediation.
    EXPECT_EQ(Asked(), (Lines{kSecond, kMediation})) << "no second-network ad: the fallback";
    EXPECT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(LevelAdsTest, ClosingAPauseAdLetsTheLevelRunBehindThePanel) {
    RemoteConfig::IshowPauseAdmob(false);
    // Loads an interstitial, so that Pause really puts an ad on screen and there is something to
    // close.
    ads->InitializeInterstitialAds();
    MediationAnswers();
    s.gp->Pause();
    ASSERT_TRUE(OnScreen(AdNetwork::Mediation, AdFormat::Interstitial));
    EXPECT_EQ(Time::timeScale, 0.0f);
    AdScreen::Close();
    Settle();
    EXPECT_EQ(Time::timeScale, 1.0f) << "the ad component's close handler";
    EXPECT_TRUE(s.gp->PausePanel->activeSelf());
    const float left = s.gp->remainingTime;
    engine.Simulate(1.0f);
    EXPECT_LT(s.gp->remainingTime, left) << "the timer runs on until Resume";
}

TEST_F(LevelAdsTest, ShowAdsAndDriveAskTheSecondNetworkFirst) {
    s.gp->ShowAds();
    Lines asked = Asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), kSecond);
    // Clears the first ad and its log lines, so that the front line read after Drive belongs to
    // Drive.
    AdScreen::Close();
    Settle();
    Take();

    // Shown by hand first; otherwise the check that Drive hides the button could pass without
    // Drive doing anything.
    s.gp->DriveBtn->SetActive(true);
    s.gp->Drive();
    asked = Asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), kSecond);
    EXPECT_FALSE(s.gp->DriveBtn->activeSelf());
    EXPECT_TRUE(s.gp->BlackScreen->activeSelf());
}

TEST_F(LevelAdsTest, TheSkipVideosRewardMarksTheLevelAndGoesHome) {
    ads->InitializeRewardedAds();
    MediationAnswers();
    // Muted beforehand, so the volume of 1 at the end must come from the reward.
    AudioListener::SetVolume(0.0f);
    s.gp->SkipLevel();
    EXPECT_FALSE(PlayerPrefs::HasKey("Level2")) << "nothing at the press";
    EXPECT_EQ(AdScreen::Reward(), "");
    // The reward takes effect here. Level 2 is stored under "Level2", the selection moves on to 3
    // and the menu loads.
    Settle();
    EXPECT_EQ(PlayerPrefs::GetInt("Level2"), 1);
    EXPECT_EQ(LevelSelection::LevelNo, 3);
    EXPECT_EQ(engine.activeScene().name, "MainMenu");
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(LevelAdsTest, NoVideoReadyMeansNoSkip) {
    // No rewarded ad was initialized in this test, so the press finds no video to play.
    s.gp->SkipLevel();
    Settle();
    EXPECT_TRUE(popup->activeSelf()) << "the ad component's no-ad popup";
    EXPECT_FALSE(PlayerPrefs::HasKey("Level2"));
    EXPECT_EQ(LevelSelection::LevelNo, 2);
    EXPECT_FALSE(engine.HasPendingSceneLoad()) << "the player stays in the level";
    EXPECT_TRUE(GamePlay::Instance);
}

TEST_F(LevelAdsTest, ARewardAfterTheLevelIsGoneTouchesNothing) {
    ads->InitializeRewardedAds();
    MediationAnswers();
    s.gp->SkipLevel();
    // The video is already showing when the controller is destroyed, and the step below completes
    // the removal. The reward then arrives with no controller to act on.
    Destroy(&s.gp->gameObject());
    engine.Step();
    ASSERT_FALSE(GamePlay::Instance);
    EXPECT_EQ(AdScreen::Reward(), "");
    Settle();
    EXPECT_FALSE(PlayerPrefs::HasKey("Level2"));
    EXPECT_EQ(LevelSelection::LevelNo, 2);
    EXPECT_FALSE(engine.HasPendingSceneLoad());
    bool named = false;
    // Level and text must match in the same line, so an unrelated error or a mere warning with the
    // name does not count.
    for (const LogLine &l : Log::Lines())
        named |= l.level == LogLevel::Error && l.text.find("GamePlay") != std::string::npos;
    EXPECT_TRUE(named) << "one error line names the missing controller";
}
