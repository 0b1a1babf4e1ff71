// The mediation interstitial and rewarded video, driven through the simulated mediation
// network as the player would meet them: loads, retries, shows, rewards and closes.
#include "AdFormatsTestUtil.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"

using namespace fw;
using namespace adtest;

namespace {

// Positions of the two full-screen formats in the simulated network's fill settings: with 0 there,
// a load of that format ends in NoFill; with 1 it loads.
constexpr std::size_t kInter = static_cast<std::size_t>(AdFormat::Interstitial);
constexpr std::size_t kRewarded = static_cast<std::size_t>(AdFormat::Rewarded);

struct MediationTest : FormatsTest {
    // Steps frames until `line` is logged; returns the game time of that frame.
    double StepUntil(const std::string &line, Lines &story, double limit = 200) {
        // The limit is measured in game time, so callers keep Time::timeScale above 0 while
        // waiting here.
        const double end = Time::time + limit;
        while (Time::time < end) {
            engine.Step();
            // The whole frame's lines are collected before returning. Take() hands a line out
            // once, so leaving at the match would lose whatever was logged after it in the same
            // frame.
            bool found = false;
            for (auto &l : Take()) {
                found |= l == line;
                story.push_back(l);
            }
            if (found)
                return Time::time;
        }
        // ADD_FAILURE does not end the test; the time is still returned so that the caller's own
        // timing checks can run.
        ADD_FAILURE() << "never logged: " << line;
        return Time::time;
    }
    // Leaves one interstitial and one rewarded video loaded and the log read up to here, so a
    // test's first Take() starts with its own lines. Both load requests are logged before either
    // answer arrives.
    void BothReady() {
        ads->InitializeInterstitialAds();
        ads->InitializeRewardedAds();
        MediationAnswers();
        EXPECT_EQ(Take(), (Lines{"Initial Inters AppLovin", "Load Inters AppLovin",
                                 "Initial Reward AppLovin", "Load Reward AppLovin",
                                 "Interstitial loaded", "Rewarded ad loaded"}));
    }
};

const std::string kInterFailed = "Interstitial failed to load with error code: NoFill";

} // namespace

TEST_F(MediationTest, FailedLoadsRetryAfterDoublingDelaysUntilALoadResetsThem) {
    max->Config().fill[kInter] = 0;
    ads->InitializeInterstitialAds();
    EXPECT_EQ(Take(), (Lines{"Initial Inters AppLovin", "Load Inters AppLovin"}));

    Lines story;
    // The delay is 2 to the power of the failure count, with the exponent held at 6: the first
    // failure waits 2 s, the sixth 64 s, and the seventh 64 s again.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (double delay : expected) {
        // Each pass measures from the failure line to the next load line, so the simulated
        // network's own answering time stays out of the measured delay.
        const double failedAt = StepUntil(kInterFailed, story);
        const double loadedAt = StepUntil("Load Inters AppLovin", story);
        // Delayed calls fall due on the first frame at or past their time.
        EXPECT_GE(loadedAt - failedAt, delay - 1e-4);
        // A call that falls due between two frames runs up to one frame late. For the 2 s delay
        // the gap may therefore reach 2 s plus kFrame; the 1e-4 absorbs rounding.
        EXPECT_LT(loadedAt - failedAt, delay + kFrame + 1e-4);
    }
    // The count itself goes on past the point where the delay stops growing.
    EXPECT_EQ(ads->interstitialRetryAttempt, 7);
    // The first load line was taken before the story began, so the story starts with a failure and
    // ends with the seventh retry: 14 lines.
    Lines cycle;
    for (int i = 0; i < 7; ++i)
        cycle.insert(cycle.end(), {kInterFailed, "Load Inters AppLovin"});
    EXPECT_EQ(story, cycle) << "one line per failure, one per retry, nothing else";

    // The seventh retry fills; the counter starts over.
    max->Config().fill[kInter] = 1;
    // That retry was requested while the fill was still 0. It loads because the simulated network
    // goes by the fill at the time it answers.
    MediationAnswers();
    EXPECT_EQ(Take(), Lines{"Interstitial loaded"});
    EXPECT_EQ(ads->interstitialRetryAttempt, 0);

    // The reload after a show fails: back to 2 s.
    max->Config().fill[kInter] = 0;
    // Showing uses up the loaded ad and closing it requests the next one, which now fails. The
    // show's own lines land in the story too, but it is no longer compared.
    ads->ShowInterstitial();
    AdScreen::Close();
    const double failedAt = StepUntil(kInterFailed, story);
    const double loadedAt = StepUntil("Load Inters AppLovin", story);
    // With the count back at 0, this failure is number 1 again and waits 2 s; without the reset it
    // would be number 8 and wait 64 s.
    EXPECT_NEAR(loadedAt - failedAt, 2.0, kFrame + 1e-4);
}

TEST_F(MediationTest, ARetryWaitsWithGameTime) {
    max->Config().fill[kRewarded] = 0;
    ads->InitializeRewardedAds();
    MediationAnswers();
    EXPECT_EQ(Take(), (Lines{"Initial Reward AppLovin", "Load Reward AppLovin",
                             "Rewarded ad failed to load with error code: NoFill"}));
    // Ten simulated seconds are five times the pending 2 s delay, so a retry counted in real time
    // would have shown up. IsInvoking then tells a waiting retry from a dropped one.
    Time::timeScale = 0;
    engine.Simulate(10);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_TRUE(ads->IsInvoking("LoadRewardedVideo"));
    Time::timeScale = 1;
    // The full delay is still left, because no game time passed during the pause.
    engine.Simulate(2.0f + kFrame);
    EXPECT_EQ(Take(), Lines{"Load Reward AppLovin"});
}

TEST_F(MediationTest, ARetryFallingDueOfflineEndsTheChainUntilTheNextShow) {
    max->Config().fill[kInter] = 0;
    ads->InitializeInterstitialAds();
    MediationAnswers();
    EXPECT_EQ(Take().back(), kInterFailed);
    // The connection goes after the failure has scheduled its retry but before the 2 s are over,
    // so the retry itself runs offline.
    Online(false);
    engine.Simulate(2.0f + kFrame);
    EXPECT_EQ(Take(), Lines{}) << "no load, no log";
    EXPECT_FALSE(ads->IsInvoking("LoadInterstitial")) << "and nothing scheduled";
    // 120 s is longer than the longest retry delay of 64 s, so a chain that was still alive would
    // have asked again. The one request counted is the initial load.
    engine.Simulate(120);
    EXPECT_EQ(max->LoadRequests(ads->LovinInterstitial), 1);

    Online(true);
    // A show that finds nothing loaded requests a load itself, and that is what starts the chain
    // again.
    ads->ShowInterstitial();
    EXPECT_EQ(Take(), (Lines{"Inters AppLovin Show Call", "Inters AppLovin Not Loaded",
                             "Load Inters AppLovin"}));
    EXPECT_EQ(max->LoadRequests(ads->LovinInterstitial), 2);
    MediationAnswers();
    EXPECT_EQ(Take(), Lines{kInterFailed});
    // The failure before the outage made the count 1 and this one makes it 2, so the next delay
    // would be 4 s.
    EXPECT_EQ(ads->interstitialRetryAttempt, 2) << "only a load resets the count";
}

TEST_F(MediationTest, AdsOffStopsTheInterstitialWhileAReadyRewardedVideoStillPays) {
    struct Case {
        const char *name;
        void (*turnOff)();
    } cases[] = {
        {"RemoveAds = 1", [] { PlayerPrefs::SetInt("RemoveAds", 1); }},
        {"remote ad switch off", [] { RemoteConfig::IsAddEnable(false); }},
    };
    BothReady();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are put back to "ads on" before one is turned off, so each case tests a
        // single switch and not what the previous case left behind.
        PlayerPrefs::DeleteKey("RemoveAds");
        RemoteConfig::IsAddEnable(true);
        c.turnOff();
        ads->ShowInterstitial();
        EXPECT_EQ(Take(), Lines{});
        EXPECT_EQ(AdScreen::Top(), nullptr);

        int paid = 0;
        // Time is stopped so that the reward's setting it back to 1 can be seen.
        Time::timeScale = 0;
        ads->ShowRewardedVideo([&paid] { ++paid; });
        EXPECT_EQ(Take(), (Lines{"Reward AppLovin Show Call", "Reward AppLovin Will Display"}));
        EXPECT_TRUE(OnScreen(AdNetwork::Mediation, AdFormat::Rewarded));
        EXPECT_EQ(AdScreen::Reward(), "");
        Settle();
        EXPECT_EQ(Take(), Lines{"Rewarded ad received reward"});
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_EQ(AdScreen::Close(), "");
        Settle();
        // The reload has to finish here, because the next case needs a ready video and BothReady()
        // ran just once.
        MediationAnswers();
        EXPECT_EQ(Take(),
                  (Lines{"Rewarded ad dismissed", "Load Reward AppLovin", "Rewarded ad loaded"}));
    }
}

TEST_F(MediationTest, ASecondRewardedShowReplacesTheCallback) {
    BothReady();
    int first = 0, second = 0;
    // A scale that is neither 0 nor 1 shows up a write of either value.
    Time::timeScale = 0.5f;
    ads->ShowRewardedVideo([&first] { ++first; });
    Take();
    AdScreen::Close(); // before the reward is earned
    Settle();
    MediationAnswers();
    EXPECT_EQ(Take(),
              (Lines{"Rewarded ad dismissed", "Load Reward AppLovin", "Rewarded ad loaded"}));
    EXPECT_EQ(first, 0) << "closing grants nothing";
    EXPECT_EQ(Time::timeScale, 0.5f) << "and leaves the time scale";
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);

    ads->ShowRewardedVideo([&second] { ++second; });
    AdScreen::Reward();
    Settle();
    // The first callback was still stored when its video closed unpaid. The second show overwrote
    // it, so this one reward pays the second callback alone.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    // Running the callback does not clear it; NotifyReward stays set until another show replaces
    // it.
    EXPECT_TRUE(Ads_Manager::NotifyReward) << "kept for the rest of the run";
}

TEST_F(MediationTest, AClosedInterstitialRestartsTimeAfterAPauseAndAsksForSlotOne) {
    BothReady();
    // With this switch on, closing the interstitial goes on to ask for an app-open ad, which
    // accounts for the last line expected below.
    remote->CloseAppOpen = true;
    Time::timeScale = 0; // the pause panel
    ads->ShowInterstitial();
    EXPECT_EQ(Take(), (Lines{"Inters AppLovin Show Call", "Inters AppLovin Will Display"}));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown) << "set at the show";
    EXPECT_TRUE(OnScreen(AdNetwork::Mediation, AdFormat::Interstitial));
    Settle();
    // A single impression reports its revenue once to analytics and once to attribution.
    EXPECT_EQ(analytics->events, 1) << "the impression's revenue";
    EXPECT_EQ(attribution->records, 1);

    // The show has already set the flag. Clearing it by hand proves that the close sets it as
    // well.
    Ads_Manager::OppenApp_Not_Shown = false;
    AdScreen::Close();
    Settle();
    // Slot 1 is asked for; the second network is not ready, so it stops at its fourth test.
    EXPECT_EQ(Take(), (Lines{"Interstitial dismissed", "Load Inters AppLovin",
                             "QV >> is ad available False"}));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
}

TEST_F(MediationTest, TheTwoClosesReadTheAppOpenSwitchThroughDifferentLinks) {
    BothReady();
    remote->CloseAppOpen = true;
    // RemoteConfigurationSetting::instance still points at the component. The interstitial's close
    // goes through the ads component's link and throws; the rewarded close goes through the static
    // one.
    ads->remoteSetting = nullptr; // only the component's own link is missing

    ads->ShowInterstitial();
    AdScreen::Close();
    Settle();
    Lines lines = Take();
    // Fatal on purpose, since the checks below index into the list: two show lines, the dismissal,
    // the reload and the logged exception.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 4),
              (Lines{"Interstitial dismissed", "Load Inters AppLovin"}));
    EXPECT_NE(lines[4].find("Exception in Interstitial.OnAdHiddenEvent: missing reference"),
              std::string::npos)
        << lines[4];
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown) << "set before the switch is read";

    ads->ShowRewardedVideo([] {});
    AdScreen::Close();
    Settle();
    lines = Take();
    EXPECT_EQ(
        Lines(lines.begin() + 2, lines.end()),
        (Lines{"Rewarded ad dismissed", "Load Reward AppLovin", "QV >> is ad available False"}))
        << "the static handle still reaches the switch";
}

TEST_F(MediationTest, ARewardedVideoOfflineOrNotReadyShowsThePopup) {
    struct Case {
        const char *name;
        bool online;
        Lines lines;
        // Load requests the show itself is expected to make: none offline, one when online without
        // a loaded video.
        int loads;
    } cases[] = {
        {"offline", false, {}, 0},
        {"not ready",
         true,
         {"Reward AppLovin Show Call", "Reward AppLovin Not Loaded", "Load Reward AppLovin"},
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The request count keeps growing over the test, so each case compares the difference.
        const int before = max->LoadRequests(ads->LovinRewarded);
        Online(c.online);
        ads->ShowRewardedVideo([] { ADD_FAILURE() << "no reward without a video"; });
        EXPECT_EQ(Take(), c.lines);
        EXPECT_TRUE(popup->activeSelf());
        EXPECT_FALSE(Ads_Manager::NotifyReward) << "the callback is not kept";
        EXPECT_EQ(max->LoadRequests(ads->LovinRewarded) - before, c.loads);
        EXPECT_EQ(AdScreen::Top(), nullptr);
        // The popup hides itself after one second of game time; the extra frame lets the delayed
        // call run.
        engine.Simulate(1.0f + kFrame);
        EXPECT_FALSE(popup->activeSelf());
        max->Config().fill[kRewarded] = 0; // the load of the second case must not fill
    }
}

TEST_F(MediationTest, ADisplayFailureReloadsAtOnceAndLeavesTheRetryCount) {
    BothReady();
    max->Config().ending = ShowEnding::Fails;
    // Two different non-zero counts, so that a reset, an increment or a mix-up between the formats
    // would show.
    ads->interstitialRetryAttempt = 3;
    ads->rewardedRetryAttempt = 5;
    ads->ShowInterstitial();
    ads->ShowRewardedVideo([] {});
    Take();
    // One frame brings both failures and both reloads. A reload that went through the retry delay
    // would not be logged yet.
    engine.Step();
    EXPECT_EQ(Take(), (Lines{"Interstitial failed to display with error code: AdDisplayFailed",
                             "Load Inters AppLovin",
                             "Rewarded ad failed to display with error code: AdDisplayFailed",
                             "Load Reward AppLovin"}));
    EXPECT_EQ(ads->interstitialRetryAttempt, 3);
    EXPECT_EQ(ads->rewardedRetryAttempt, 5);
    EXPECT_FALSE(ads->IsInvoking("LoadInterstitial"));
}

TEST_F(MediationTest, ClicksSetTheSuppressFlag) {
    struct Case {
        AdFormat format;
        const char *line;
    } cases[] = {{AdFormat::Interstitial, "Interstitial Ad is Clicked"},
                 {AdFormat::Rewarded, "Rewarded ad clicked"}};
    BothReady();
    for (const auto &c : cases) {
        if (c.format == AdFormat::Interstitial)
            ads->ShowInterstitial();
        else
            ads->ShowRewardedVideo([] {});
        Take();
        // Cleared after the show, which may have set it, and checked before the close, which sets
        // it too, so only the click can account for the value.
        Ads_Manager::OppenApp_Not_Shown = false;
        EXPECT_EQ(AdScreen::Click(), "");
        Settle();
        EXPECT_EQ(Take(), Lines{c.line});
        EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown) << c.line;
        AdScreen::Close();
        Settle();
        MediationAnswers();
        Take();
    }
}

TEST_F(MediationTest, TheRewardingInterstitialPaysWhenItCloses) {
    BothReady();
    Lines order;
    ads->ShowInterstitialVideo([&order] {
        // The list counts payments, while the log line shows where the payment falls among the
        // ad's own lines: before the dismissal.
        order.push_back("paid");
        Log::Info("granted");
    });
    EXPECT_EQ(Take(), (Lines{"Rewarded Inters AppLovin Show Call",
                             "Rewarded Inters AppLovin Will Display"}));
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown) << "not set by this show";
    // This flag is what makes the close pay. The close clears it again, so a later plain
    // interstitial does not run the callback that is still stored.
    EXPECT_TRUE(Ads_Manager::interReward);
    AdScreen::Close();
    Settle();
    EXPECT_EQ(Take(), (Lines{"Give Reward On Inter Dismissed", "granted", "Interstitial dismissed",
                             "Load Inters AppLovin"}));
    EXPECT_EQ(order, Lines{"paid"});
    EXPECT_FALSE(Ads_Manager::interReward);

    // A plain interstitial afterwards pays nothing, though the callback is still stored.
    MediationAnswers();
    ads->ShowInterstitial();
    AdScreen::Close();
    Settle();
    EXPECT_EQ(order, Lines{"paid"});

    // The reload after the last close has not been answered, so this show takes the "Not Loaded"
    // path and requests another load.
    Take();
    ads->ShowInterstitialVideo([] {});
    EXPECT_EQ(Take(), (Lines{"Rewarded Inters AppLovin Show Call",
                             "Rewarded Inters AppLovin Not Loaded", "Load Inters AppLovin"}));
}

TEST_F(MediationTest, AFailingRewardDoesNotKeepTheCloseFromRestartingTime) {
    BothReady();
    // An empty Ref makes the callback throw when it is called. The exception is logged under
    // Ads_Manager.NotifyReward and the close carries on with its remaining steps.
    Ref<GameObject> gone; // the screen's object is missing
    ads->ShowInterstitialVideo([gone] { gone->SetActive(true); });
    Take();
    Time::timeScale = 0;
    AdScreen::Close();
    Settle();
    const Lines lines = Take();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Give Reward On Inter Dismissed");
    EXPECT_NE(lines[1].find("Exception in Ads_Manager.NotifyReward"), std::string::npos)
        << lines[1];
    EXPECT_EQ(Lines(lines.begin() + 2, lines.end()),
              (Lines{"Interstitial dismissed", "Load Inters AppLovin"}));
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(MediationTest, ARewardThatAsksForAnotherVideoIsSafe) {
    BothReady();
    // Looked at through statics only: the question is whether the running callback's own
    // captures survive it replacing NotifyReward.
    static std::weak_ptr<int> captured;
    static bool aliveAfterReplacing;
    // Statics outlive a run of the test, so a repeated run must not start with the previous
    // result.
    aliveAfterReplacing = false;
    auto token = std::make_shared<int>(0);
    captured = token;
    int inner = 0;
    ads->ShowRewardedVideo([this, &inner, token] {
        // This assigns NotifyReward while its old value is still running. If the stored function
        // were called in place, the assignment would destroy the running lambda's captures and the
        // token with them.
        ads->ShowRewardedVideo([&inner] { ++inner; }); // a video is ready again
        aliveAfterReplacing = !captured.expired();
    });
    token.reset();            // only the stored callback holds it now
    // Gives the inner show a loaded video, so it gets as far as displaying and fails there because
    // the first one is still on screen.
    ads->LoadRewardedVideo(); // while the first video is still up
    MediationAnswers();
    Take();
    AdScreen::Reward();
    Settle();
    EXPECT_EQ(Take(), (Lines{"Rewarded ad received reward", "Reward AppLovin Show Call",
                             "Reward AppLovin Will Display",
                             "Rewarded ad failed to display with error code: "
                             "FullscreenAdAlreadyShowing",
                             "Load Reward AppLovin"}));
    EXPECT_TRUE(aliveAfterReplacing);
    EXPECT_TRUE(captured.expired()) << "released once it has run";
    EXPECT_EQ(inner, 0);
    // Called by hand, since the inner video never displayed and so could not pay by itself.
    Ads_Manager::NotifyReward();
    EXPECT_EQ(inner, 1) << "the latest show's callback is the one kept";
}

TEST_F(MediationTest, TheInterstitialSpacingCountsFifteenSecondsOfUtc) {
    EXPECT_TRUE(ads->isDealayCompleteForInterAds()) << "the first check of a run passes";
    EXPECT_EQ(Ads_Manager::TimeForInterAds, kStartUtc);
    // Exactly 15 s is still too early; one millisecond more passes. A refused check leaves the
    // stamp alone, so the wait keeps counting from the last check that passed.
    Clock::Advance(std::chrono::seconds(15));
    EXPECT_FALSE(ads->isDealayCompleteForInterAds());
    EXPECT_EQ(Ads_Manager::TimeForInterAds, kStartUtc);
    Clock::Advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(ads->isDealayCompleteForInterAds());
    // A check logs its line whether it passes or not.
    EXPECT_EQ(Take(), (Lines{"In Interval", "In Interval", "In Interval"}));

    // With this preference at 1 the spacing is skipped. No time has passed since the last accepted
    // check, so the 15 s rule alone would refuse; the stamp and the log stay untouched.
    PlayerPrefs::SetInt("InterInterval", 1);
    const auto stamp = Ads_Manager::TimeForInterAds;
    EXPECT_TRUE(ads->isDealayCompleteForInterAds());
    EXPECT_EQ(Ads_Manager::TimeForInterAds, stamp);
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(MediationTest, TheRetriesAreCallableByName) {
    // The retries are scheduled by method name, so a name missing from this table would be noticed
    // only at run time.
    ASSERT_NE(ads->Methods().Find("LoadInterstitial"), nullptr);
    ASSERT_NE(ads->Methods().Find("LoadRewardedVideo"), nullptr);
    ads->Invoke("LoadInterstitial", 0.5f);
    ads->Invoke("LoadRewardedVideo", 0.5f);
    engine.Simulate(0.5f + kFrame);
    EXPECT_EQ(Take(), (Lines{"Load Inters AppLovin", "Load Reward AppLovin"}));
}
