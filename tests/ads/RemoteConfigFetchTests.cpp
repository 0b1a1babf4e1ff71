// The launch's remote-configuration step: the scene values written on the first frame, the
// game services, the fetch, the answer applied (cached or remote) or the scene values again
// (default), and the ad networks started only then, through InitializeMaxlovin. Most stories
// answer through a test service; the last ones fetch from a real HTTP server on 127.0.0.1.
// The second network and the HTTP service work on threads: built and run under
// ThreadSanitizer in CI.
#include <filesystem>
#include <unistd.h>

#include "AdFormatsTestUtil.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/GameServices.h"
#include "platform/services/HttpRemoteConfigService.h"
#include "platform/services/RemoteConfigService.h"
#include "tests/platform/services/LocalConfigServer.h"

using namespace fw;
using namespace adtest;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Answers only when the story says so.
struct TestRemoteConfig : RemoteConfigService {
    // The count tells whether the component has got as far as asking; the attributes below are
    // those of the latest request.
    int fetches = 0;
    ConfigAttributes user, app;
    // Records the request and answers nothing, so the component stays waiting until the test calls
    // Answer().
    void Fetch(const ConfigAttributes &u, const ConfigAttributes &a) override {
        ++fetches;
        user = u;
        app = a;
    }
    // Only a Remote origin counts as a successful request. Cached and Default both stand for a
    // fetch that failed, with and without a stored answer to fall back on. Subscribers run inside
    // this call, so tests can read the log right after it.
    void Answer(ConfigOrigin origin, Json settings = Json::object()) {
        const auto status = origin == ConfigOrigin::Remote ? ConfigRequestStatus::Success
                                                           : ConfigRequestStatus::Failed;
        Deliver(RuntimeConfig(origin, std::move(settings)), {origin, status, {}});
    }
};

// Its initialisation completes when the story says so.
struct TestGameServices : GameServices {
    // One operation, shared with the test, which completes or fails it by hand while the component
    // is waiting on it.
    std::shared_ptr<AsyncOperation> op = std::make_shared<AsyncOperation>();
    std::shared_ptr<AsyncOperation> Initialize() override { return op; }
};

// Every saved switch the start-up writes, by its property.
struct Switches {
    // The order of these members matters: Read(), Scene() and the expected lists in the tests fill
    // them by position. Two swapped bools would still compile and would compare the wrong
    // switches.
    bool IsAddEnable, IshowMenuAd1st, IshowMenuAd2nd, IshowMenuAd3rd, IshowMenuAd4th,
        MainMenu2ndMaxAppOpen, ShowAdmob3rdAd, ShowAdmob4thAd, IsEnableAppOpen, IshowIntroAdmob,
        AdmobFirstAd, AdmobSecondAd, IshowPauseAdmob, IshowCompleteAdmob, IshowFailAdmob,
        IsShowRoyalpass, IsDisableSelection, ShowAlternativeIntersitial, IshowRoyapassAd,
        IshowRoyapassAdmob, IsShowAddBreakDuringTutorial;
    std::int32_t AdsBrakeTime, IsAdNumber;

    static Switches Read() {
        using R = RemoteConfig;
        // Reads the stored values through RemoteConfig, not the component's fields, in the
        // members' order: 21 bools, then the two integers.
        return {R::IsAddEnable(),     R::IshowMenuAd1st(),     R::IshowMenuAd2nd(),
                R::IshowMenuAd3rd(),  R::IshowMenuAd4th(),     R::MainMenu2ndMaxAppOpen(),
                R::ShowAdmob3rdAd(),  R::ShowAdmob4thAd(),     R::IsEnableAppOpen(),
                R::IshowIntroAdmob(), R::AdmobFirstAd(),       R::AdmobSecondAd(),
                R::IshowPauseAdmob(), R::IshowCompleteAdmob(), R::IshowFailAdmob(),
                R::IsShowRoyalpass(), R::IsDisableSelection(), R::ShowAlternativeIntersitial(),
                R::IshowRoyapassAd(), R::IshowRoyapassAdmob(), R::IsShowAddBreakDuringTutorial(),
                R::AdsBrakeTime(),    R::IsAdNumber()};
    }
    // What the scene values of `r` write (IsAdNumber is not among them).
    static Switches Scene(const RemoteConfigurationSetting &r, std::int32_t isAdNumber) {
        // Same order as the members. The first switch, IsAddEnable, takes its value from the field
        // isAd; the others share their field's name. The caller passes IsAdNumber, because the
        // expected value depends on whether an answer has been applied.
        return {r.isAd,
                r.IshowMenuAd1st,
                r.IshowMenuAd2nd,
                r.IshowMenuAd3rd,
                r.IshowMenuAd4th,
                r.MainMenu2ndMaxAppOpen,
                r.ShowAdmob3rdAd,
                r.ShowAdmob4thAd,
                r.IsEnableAppOpen,
                r.IshowIntroAdmob,
                r.AdmobFirstAd,
                r.AdmobSecondAd,
                r.IshowPauseAdmob,
                r.IshowCompleteAdmob,
                r.IshowFailAdmob,
                r.IsShowRoyalpass,
                r.IsDisableSelection,
                r.ShowAlternativeIntersitial,
                r.IshowRoyapassAd,
                r.IshowRoyapassAdmob,
                r.IsShowAddBreakDuringTutorial,
                r.AdsBrakeTime,
                isAdNumber};
    }
    // Compares all 23 members, so a test that expects one switch to change also proves that the
    // others did not.
    bool operator==(const Switches &) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it in failure messages. It
// prints four of the members, so two values that differ elsewhere can look the same in a message.
void PrintTo(const Switches &s, std::ostream *os) {
    *os << "{IsAddEnable " << s.IsAddEnable << ", IshowMenuAd1st " << s.IshowMenuAd1st
        << ", AdsBrakeTime " << s.AdsBrakeTime << ", IsAdNumber " << s.IsAdNumber << ", ...}";
}

// The fields a remote answer may write, in the order of the remote keys.
std::vector<std::int32_t> AnswerFields(const RemoteConfigurationSetting &r) {
    // Bools become 0 or 1 so that they fit one list with the integer. The positions are used as
    // indexes by the key table further down: 0 is isAd, 1 is ResumeAppOpenTime, 12 is
    // IsAdmobAppOpen.
    return {r.isAd,
            r.ResumeAppOpenTime,
            r.AdBanner,
            r.ShowAppOpenOnResume,
            r.AdBannerAdaptive,
            r.AdBanner2,
            r.AdMrec,
            r.FirstAdmobAppOpen,
            r.CloseAppOpen,
            r.showappOpenOnAdmobClose,
            r.showMaxappOpenOnAdmobClose,
            r.SecondAdmobAppOpen,
            r.IsAdmobAppOpen};
}

// An earlier launch's stored switches, all unlike the scene values below.
void EarlierLaunchStored() {
    // IsAdNumber and IsShowLoadingAds serve as controls: writing the scene values must leave both
    // alone, while the other four have to change.
    RemoteConfig::IsAddEnable(false);
    RemoteConfig::IshowMenuAd1st(true);
    RemoteConfig::IshowIntroAdmob(false);
    RemoteConfig::AdsBrakeTime(99);
    RemoteConfig::IsAdNumber(7);
    RemoteConfig::IsShowLoadingAds(false);
}

// Puts a hand-driven configuration service and succeeding game services in place before the
// component's first frame. A test then runs that frame, through FirstFrame() or NewComponent() and
// a step, and decides when the answer comes.
struct FetchTest : FormatsTest {
    std::shared_ptr<TestRemoteConfig> config = std::make_shared<TestRemoteConfig>();

    FetchTest() {
        Online(true);
        // Loads answer long after the start-up callbacks, so each step sees only its own lines.
        max->Config().initLatency = 0.1;
        max->Config().loadLatency = 5;
        // Later than the mediation network's 0.1 s, so the second network's line falls into a time
        // window of its own.
        admob->Config().initLatency = 0.3;
        Services::SetRemoteConfig(config);
        Services::SetGames(std::make_shared<StandInGameServices>());
        ads->MaxSdkKey = "max-sdk-key";
        SceneValues(*remote);
    }
    void SceneValues(RemoteConfigurationSetting &r) {
        // The component starts the ad networks through this link.
        r.adsManager = ads;
        r.isAd = true;
        r.IshowMenuAd1st = false;
        r.AdsBrakeTime = 52;
    }
    // The next launch's copy of the component (or a later scene's, once the first is gone);
    // its first frame is the next one.
    void NewComponent() {
        // The old component must be gone before the new one is built, hence the frame between
        // them. The assertion below confirms that the static instance now points to the new one.
        Destroy(&remote->gameObject());
        engine.Step();
        engine.Build([&] {
            remote = GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigurationSetting>();
            SceneValues(*remote);
        });
        ASSERT_EQ(RemoteConfigurationSetting::instance, remote);
        // The ads component still refers to the destroyed object, so its link is renewed by hand.
        ads->remoteSetting = remote;
    }
    // A fresh mediation SDK, so the start-up's subscriptions do not pile up across launches.
    void NewMediationSdk() {
        // Built from the old SDK's configuration, so the latencies set in the constructor still
        // apply, while IsInitialized() starts from false again.
        max = std::make_shared<SimulatedMediationSdk>(max->Config());
        Services::SetMediation(max);
    }
    // The component's first frame.
    void FirstFrame() {
        // For the fixture's own component, which is enabled here. One made by NewComponent() needs
        // just a step.
        remote->SetEnabled(true);
        engine.Step();
    }
    bool NetworksStarted() const {
        // The log line covers the time between the start call and the end of the SDK's
        // initialisation, when IsInitialized() is still false.
        return max->IsInitialized() || Log::Contains("Initial Max AppLovin");
    }
};

} // namespace

TEST_F(FetchTest, AFirstLaunchWithoutAnswerWritesTheSceneValuesThreeTimesAndStillStartsTheAds) {
    // The stored values differ from the scene's, so matching switches afterwards prove that they
    // were written and not just left over.
    EarlierLaunchStored();
    Services::SetGames(std::make_shared<StandInGameServices>("no network"));
    // Turned on in the scene so that copying it to the ads component by mistake would be seen
    // below.
    remote->IsAdmobAppOpen = true; // read from an answer only
    FirstFrame();
    EXPECT_EQ(Take(), (Lines{"Services failed to initialize (no network), using scene values"}));
    // The scene values have been written twice by now, on the frame's start and after the services
    // failed. The default answer makes it three.
    EXPECT_EQ(Switches::Read(), Switches::Scene(*remote, 7)) << "IsAdNumber keeps the stored 7";
    EXPECT_FALSE(RemoteConfig::IsShowLoadingAds()) << "not a switch of the start-up";
    EXPECT_EQ(config->fetches, 1) << "the fetch is asked for anyway";
    EXPECT_EQ(config->user, Json::object());
    EXPECT_EQ(config->app, Json::object());
    // One subscription means that the answer will be handled once.
    EXPECT_EQ(config->FetchCompleted.Count(), 1u);

    // No ad network starts before the answer.
    engine.Simulate(5);
    // Five seconds are far beyond both initialisation latencies, 0.1 s and 0.3 s, so a network
    // started early would have logged by now.
    EXPECT_EQ(Take(), Lines{});
    EXPECT_FALSE(max->IsInitialized());
    EXPECT_TRUE(AdScreen::Views().empty());

    // Something changed a switch meanwhile: the default answer writes the scene values again.
    RemoteConfig::IshowMenuAd1st(true);
    // The switch changed just before holds true and the scene has false, so a match afterwards can
    // only come from the third write.
    config->Answer(ConfigOrigin::Default);
    EXPECT_EQ(Take(), (Lines{"Remote config gave its defaults, using scene values",
                             "Initial Max AppLovin"}));
    EXPECT_EQ(Switches::Read(), Switches::Scene(*remote, 7));
    EXPECT_FALSE(ads->isAdmobAppOpen) << "only an answer changes the ad component's flag";

    // Just past the mediation network's 0.1 s and short of the second network's 0.3 s. The loads
    // requested here take 5 s, so no load result appears in either window.
    engine.Simulate(0.1f + kFrame);
    EXPECT_EQ(Take(), (Lines{"InitSuccess", "Initial Inters AppLovin", "Load Inters AppLovin",
                             "Initial Reward AppLovin", "Load Reward AppLovin"}));
    // Brings the total past 0.3 s; the spare frames cover the rounding of both waits to whole
    // frames.
    engine.Simulate(0.2f + 2 * kFrame);
    EXPECT_EQ(Take(), Lines{"QV >> Admob:Initialized"});
}

TEST_F(FetchTest, TheGameServicesAreWaitedForBeforeTheFetch) {
    struct Case {
        const char *name;
        bool fails;
        Lines lines;
    } cases[] = {
        {"success", false, {"Services initialized"}},
        {"failure",
         true,
         {"Services failed to initialize (sign-in cancelled), using scene values"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Its operation stays pending, which holds the component between its first frame and the
        // fetch.
        auto games = std::make_shared<TestGameServices>();
        Services::SetGames(games);
        // The configuration double is shared by both cases, so its count has to start again.
        config->fetches = 0;
        NewComponent();
        engine.Step();
        EXPECT_EQ(Take(), Lines{});
        EXPECT_EQ(config->fetches, 0) << "waiting for the game services";

        // This tells the outcomes apart. Success writes nothing and the switch stays false;
        // failure writes the scene values and turns it back to true.
        RemoteConfig::IsAddEnable(false); // changed meanwhile; a failure writes the scene value
        engine.Simulate(1);
        EXPECT_EQ(config->fetches, 0);
        if (c.fails)
            games->op->Fail("sign-in cancelled");
        else
            games->op->Complete();
        // The outcome is logged within Complete() or Fail(); no frame has to pass first.
        EXPECT_EQ(Take(), c.lines);
        EXPECT_EQ(RemoteConfig::IsAddEnable(), c.fails) << "the scene value is true";
        // The waiting start-up gets one more frame to go on to the fetch, which happens after a
        // failure just as after a success.
        engine.Step();
        EXPECT_EQ(config->fetches, 1) << "resumed after the wait";
    }
}

TEST_F(FetchTest, ACachedOrRemoteAnswerIsAppliedKeyByKey) {
    // Every remote key with a value unlike its field's constructor value.
    const Json answer = {
        {"IsAdShow", false},
        {"IsShowMenuAd1st", true},
        {"IshowMenuAd2nd", true},
        {"IshowMenuAd3rd", true},
        {"IshowMenuAd4th", true},
        {"IshowIntroAdmob", false},
        {"IshowPauseAdmob", false},
        {"IshowFailAdmob", false},
        {"IshowCompleteAdmob", false},
        {"IshowRoyapassAd", true},
        {"IshowRoyapassAdmob", true},
        {"MainMenu2ndMaxAppOpen", true},
        {"ShowAdmob3rdAd", true},
        {"ShowAdmob4thAd", true},
        {"isShowAppOpen", true},
        {"MainMenu1stAdmobAd", true},
        {"MainMenu2ndAdmobAd", true},
        {"ShowSelections", true},
        {"HideAllLoadingAfterOneTimeShow", true},
        {"AdsBrakeTime", 15},
        {"isadnumber", 3},
        {"ResumeAppOpenTime", 45},
        {"ShowAlternativeIntersitial", true},
        {"IsShowAddBreakDuringTutorial", true},
        {"MaxBanner1", true},
        {"ShowAppOpenOnResume", true},
        {"AdBannerAdaptive", true},
        {"MaxBanner2", true},
        {"AdMrec", true},
        {"AdmobFirsAppOpen", true},
        {"IsShowAppOpenOnClose", true},
        {"IsShowAppOpenOnAdmobIntersitialClose", true},
        {"showMaxappOpenOnAdmobClose", true},
        {"AdmobSecondAppOpen", true},
        {"IsAdmobAppOpen", true},
    };
    // Guards the table against a lost or doubled key: a repeated key would collapse into one entry
    // and lower the count.
    ASSERT_EQ(answer.size(), 35u);
    for (ConfigOrigin origin : {ConfigOrigin::Cached, ConfigOrigin::Remote}) {
        SCOPED_TRACE(static_cast<int>(origin));
        // The first pass has stored the answer's switches. Without clearing them, the second pass
        // could succeed on leftovers even if a remote answer wrote nothing.
        PlayerPrefs::DeleteAll();
        NewComponent();
        // The ads component is not rebuilt between passes, so the flag would still be true from
        // the cached answer.
        ads->isAdmobAppOpen = false;
        NewMediationSdk();
        // The new component's first frame: it writes the scene values, the game services succeed
        // and the fetch goes out, leaving the subscription ready for the answer.
        engine.Step();
        // A bare component outside the scene, holding constructor values plus the same scene
        // values. It gives the fields an untouched counterpart to be compared with.
        RemoteConfigurationSetting scene; // the scene values, for comparison
        SceneValues(scene);
        Take();

        // Both origins are treated alike: a cached answer is applied in full although its request
        // counts as failed.
        config->Answer(origin, answer);
        EXPECT_EQ(Take(), Lines{"Initial Max AppLovin"}) << "no line of its own";
        // In the order of Switches: IsAdShow false gives the leading false, isShowAppOpen gives
        // the ninth entry true, IshowIntroAdmob the tenth false, and AdsBrakeTime and isadnumber
        // the closing 15 and 3.
        const Switches expected = {false, true,  true, true, true,  true,  true,  true,
                                   true,  false, true, true, false, false, false, true,
                                   true,  true,  true, true, true,  15,    3};
        EXPECT_EQ(Switches::Read(), expected);
        // Of the switch rows only the first writes its field.
        EXPECT_FALSE(remote->isAd);
        // These switches were changed in storage, yet their fields keep the scene's values, so
        // code that reads the field does not see the answer.
        EXPECT_EQ(remote->IshowMenuAd1st, scene.IshowMenuAd1st);
        EXPECT_EQ(remote->IshowIntroAdmob, scene.IshowIntroAdmob);
        EXPECT_EQ(remote->AdsBrakeTime, scene.AdsBrakeTime);
        EXPECT_EQ(remote->isadnumber, scene.isadnumber);
        // The twelve field-only keys.
        EXPECT_EQ(remote->ResumeAppOpenTime, 45);
        EXPECT_TRUE(remote->AdBanner);
        EXPECT_TRUE(remote->ShowAppOpenOnResume);
        EXPECT_TRUE(remote->AdBannerAdaptive);
        EXPECT_TRUE(remote->AdBanner2);
        EXPECT_TRUE(remote->AdMrec);
        EXPECT_TRUE(remote->FirstAdmobAppOpen);
        EXPECT_TRUE(remote->CloseAppOpen);
        EXPECT_TRUE(remote->showappOpenOnAdmobClose);
        EXPECT_TRUE(remote->showMaxappOpenOnAdmobClose);
        EXPECT_TRUE(remote->SecondAdmobAppOpen);
        EXPECT_TRUE(remote->IsAdmobAppOpen);
        EXPECT_TRUE(ads->isAdmobAppOpen) << "set before the networks start";
        EXPECT_TRUE(RemoteConfig::IsShowLoadingAds()) << "not a remote key";

        // So the set-up that follows is this answer's: banner 1 and the MREC from the answer's
        // switches, the mediation app-open ad from the answer's IsAdmobAppOpen.
        engine.Simulate(0.1f + kFrame);
        EXPECT_EQ(Take(), (Lines{"InitSuccess", "Initialized Banner", "Initial AppOpen AppLovin",
                                 "Load AppOpen AppLovin", "Initial MRec AppLovin",
                                 "Initial Inters AppLovin", "Load Inters AppLovin",
                                 "Initial Reward AppLovin", "Load Reward AppLovin"}));
        // Lets the second network finish its 0.3 s and drops its lines before the next pass.
        engine.Simulate(0.2f + 2 * kFrame);
        Take();
    }
}

TEST_F(FetchTest, EachRemoteKeyReachesItsOwnSwitchOrField) {
    using S = Switches;
    // One key with the effect expected of it. The first row, IsAdShow, has both a switch change
    // and a field; the other rows have one or the other.
    struct Row {
        const char *key;
        Json value;
        std::function<void(S &)> switchChange; // none: a field-only key
        // Tied to the order in AnswerFields(): moving an entry there means renumbering here.
        int field = -1;                        // index in AnswerFields, or -1
    } rows[] = {
        {"IsAdShow", false, [](S &s) { s.IsAddEnable = false; }, 0},
        {"IsShowMenuAd1st", true, [](S &s) { s.IshowMenuAd1st = true; }},
        {"IshowMenuAd2nd", true, [](S &s) { s.IshowMenuAd2nd = true; }},
        {"IshowMenuAd3rd", true, [](S &s) { s.IshowMenuAd3rd = true; }},
        {"IshowMenuAd4th", true, [](S &s) { s.IshowMenuAd4th = true; }},
        {"IshowIntroAdmob", false, [](S &s) { s.IshowIntroAdmob = false; }},
        {"IshowPauseAdmob", false, [](S &s) { s.IshowPauseAdmob = false; }},
        {"IshowFailAdmob", false, [](S &s) { s.IshowFailAdmob = false; }},
        {"IshowCompleteAdmob", false, [](S &s) { s.IshowCompleteAdmob = false; }},
        {"IshowRoyapassAd", true, [](S &s) { s.IshowRoyapassAd = true; }},
        {"IshowRoyapassAdmob", true, [](S &s) { s.IshowRoyapassAdmob = true; }},
        {"MainMenu2ndMaxAppOpen", true, [](S &s) { s.MainMenu2ndMaxAppOpen = true; }},
        {"ShowAdmob3rdAd", true, [](S &s) { s.ShowAdmob3rdAd = true; }},
        {"ShowAdmob4thAd", true, [](S &s) { s.ShowAdmob4thAd = true; }},
        {"isShowAppOpen", true, [](S &s) { s.IsEnableAppOpen = true; }},
        {"MainMenu1stAdmobAd", true, [](S &s) { s.AdmobFirstAd = true; }},
        {"MainMenu2ndAdmobAd", true, [](S &s) { s.AdmobSecondAd = true; }},
        {"ShowSelections", true, [](S &s) { s.IsShowRoyalpass = true; }},
        {"HideAllLoadingAfterOneTimeShow", true, [](S &s) { s.IsDisableSelection = true; }},
        {"AdsBrakeTime", 15, [](S &s) { s.AdsBrakeTime = 15; }},
        {"isadnumber", 3, [](S &s) { s.IsAdNumber = 3; }},
        {"ResumeAppOpenTime", 45, nullptr, 1},
        {"ShowAlternativeIntersitial", true, [](S &s) { s.ShowAlternativeIntersitial = true; }},
        {"IsShowAddBreakDuringTutorial", true, [](S &s) { s.IsShowAddBreakDuringTutorial = true; }},
        {"MaxBanner1", true, nullptr, 2},
        {"ShowAppOpenOnResume", true, nullptr, 3},
        {"AdBannerAdaptive", true, nullptr, 4},
        {"MaxBanner2", true, nullptr, 5},
        {"AdMrec", true, nullptr, 6},
        {"AdmobFirsAppOpen", true, nullptr, 7},
        {"IsShowAppOpenOnClose", true, nullptr, 8},
        {"IsShowAppOpenOnAdmobIntersitialClose", true, nullptr, 9},
        {"showMaxappOpenOnAdmobClose", true, nullptr, 10},
        {"AdmobSecondAppOpen", true, nullptr, 11},
        {"IsAdmobAppOpen", true, nullptr, 12},
    };
    ASSERT_EQ(std::size(rows), 35u);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key);
        NewComponent();
        NewMediationSdk();
        ads->isAdmobAppOpen = false;
        // The first frame writes the scene values over whatever the previous row stored, so the
        // rows do not depend on each other.
        engine.Step();
        // An answer without isadnumber still writes that switch, from the field's default of 1.
        // That is why 1 is the starting point for each row; the isadnumber row then changes it to
        // 3.
        S expected = S::Scene(*remote, 1);
        // Taken before the answer arrives, so it holds the untouched fields; the row then alters
        // at most one entry.
        std::vector<std::int32_t> fields = AnswerFields(*remote);
        if (row.switchChange)
            row.switchChange(expected);
        if (row.field >= 0)
            fields.at(row.field) =
                row.value.is_boolean() ? row.value.get<bool>() : row.value.get<int>();

        // The nested braces make a JSON object with one member. The other 34 keys are absent and
        // must fall back to the fields.
        config->Answer(ConfigOrigin::Remote, {{row.key, row.value}});
        // Complete sets are compared, so a key wired to the wrong switch fails twice over: its own
        // switch is unchanged and another one has moved.
        EXPECT_EQ(S::Read(), expected);
        EXPECT_EQ(AnswerFields(*remote), fields);
        // Index 12 is IsAdmobAppOpen, the one key that is also handed to the ads component.
        EXPECT_EQ(ads->isAdmobAppOpen, row.field == 12);
    }
}

TEST_F(FetchTest, KeysTheAnswerLacksOrGivesInAnotherTypeFallBackToTheFields) {
    EarlierLaunchStored();
    // A value unlike the constructor's, so that resetting the field for an absent key would be
    // noticed.
    remote->ResumeAppOpenTime = 33;
    remote->AdBanner = true;
    FirstFrame();
    Take();
    // No value is converted: the integer 0 does not turn the ad switch off, and the text "15" does
    // not become a number. IsAddEnable stays true from isAd, and AdsBrakeTime stays 52.
    config->Answer(ConfigOrigin::Remote,
                   {{"IsAdShow", 0}, {"AdsBrakeTime", "15"}, {"MaxBanner1", 1}});
    EXPECT_EQ(Take(), Lines{"Initial Max AppLovin"});
    // Every switch receives its field again; IsAdNumber its default field value 1.
    EXPECT_EQ(Switches::Read(), Switches::Scene(*remote, 1));
    EXPECT_TRUE(remote->isAd);
    EXPECT_EQ(remote->ResumeAppOpenTime, 33);
    EXPECT_TRUE(remote->AdBanner);
    EXPECT_FALSE(RemoteConfig::IsShowLoadingAds()) << "left as stored";
}

TEST_F(FetchTest, AnAnswerTurningTheAdSwitchOffHoldsOnlyUntilTheNextLaunchsFirstFrame) {
    FirstFrame();
    config->Answer(ConfigOrigin::Remote, {{"IsAdShow", false}});
    EXPECT_FALSE(RemoteConfig::IsAddEnable());
    EXPECT_FALSE(remote->isAd);

    // The next launch: a new component with the scene value.
    NewComponent();
    // The new component exists but has not run a frame, so the stored false from the last answer
    // still holds.
    EXPECT_FALSE(RemoteConfig::IsAddEnable()) << "stored until the first frame";
    // The first frame writes isAd, true in the scene, over the stored value. From here until the
    // next answer arrives, ads count as enabled.
    engine.Step();
    EXPECT_TRUE(RemoteConfig::IsAddEnable());
}

TEST_F(FetchTest, AMissingAdComponentLinkStopsOnlyTheNetworkStart) {
    // The first frame does not need this link; it is used once the answer has been dealt with.
    remote->adsManager = nullptr;
    FirstFrame();
    Take();
    config->Answer(ConfigOrigin::Default);
    const Lines lines = Take();
    // Fatal, because both lines are indexed below. Their order shows that the default answer was
    // handled before the missing link raised its error.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Remote config gave its defaults, using scene values");
    EXPECT_NE(lines[1].find("missing reference"), std::string::npos) << lines[1];
    EXPECT_FALSE(NetworksStarted());
}

TEST_F(FetchTest, ADestroyedComponentIsNotCalledByALateAnswer) {
    FirstFrame();
    Take();
    // Destroyed while the fetch is still unanswered; the frame that follows lets the destruction
    // take effect before the answer arrives.
    Destroy(&remote->gameObject());
    engine.Step();
    config->Answer(ConfigOrigin::Remote, {{"IsAdShow", false}});
    EXPECT_EQ(Take(), Lines{});
    // The first frame stored true and the answer says false, so true here means that nobody
    // applied the answer.
    EXPECT_TRUE(RemoteConfig::IsAddEnable());
    EXPECT_FALSE(NetworksStarted());
}

// ---- against a real HTTP server ------------------------------------------------------------

namespace {

// Replaces the hand-driven service with the real HTTP one. Answers then come from a worker thread,
// so tests wait for a log line instead of counting frames.
struct HttpFetchTest : FetchTest {
    configtest::LocalConfigServer server;
    fs::path dir;

    HttpFetchTest() {
        // The process id and the test's name keep tests running at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("furrow-fetch-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A stored answer left by an earlier run with the same process id would turn a "no stored
        // answer" story into a cached one.
        fs::remove_all(dir);
        Launch();
    }
    ~HttpFetchTest() override {
        // Has to come before the folder is removed, or the worker could still be writing its
        // answer there. The server is a member and is destroyed after this body, so it outlives
        // the worker.
        Services::SetRemoteConfig(nullptr); // joins its worker
        fs::remove_all(dir);
    }
    // A new service for a new launch, keeping its stored answer in the same folder.
    void Launch() {
        HttpRemoteConfigOptions o;
        o.url = server.Url();
        // The same path for each service made here, which is how a later launch finds the answer
        // an earlier one stored.
        o.storedAnswer = dir / HttpRemoteConfigService::kStoredAnswerFile;
        Services::SetRemoteConfig(std::make_shared<HttpRemoteConfigService>(o));
    }
    // A new remote-configuration component, run up to the networks' start.
    void StartUp() {
        // The new component is enabled from the start, so the stepping below includes its first
        // frame.
        NewComponent();
        ads->isAdmobAppOpen = false;
        NewMediationSdk();
        // The search covers the whole log, so a test that starts up twice must clear the log in
        // between, or the first launch's line would end the wait at once. A failure here leaves
        // this helper but not the test.
        ASSERT_TRUE(
            configtest::StepUntil(engine, [] { return Log::Contains("Initial Max AppLovin"); }));
    }
};

} // namespace

TEST_F(HttpFetchTest, ARemoteAnswerThenTheStoredCopyWhenTheServerIsGone) {
    server.Serve(R"({"settings": {"IsAdShow": false, "MaxBanner1": true, "IsAdmobAppOpen": true,
                                  "isadnumber": 4}})");
    StartUp();
    EXPECT_EQ(Take(),
              (Lines{"Services initialized", "Remote config: answer received from " + server.Url(),
                     "Initial Max AppLovin"}));
    EXPECT_FALSE(RemoteConfig::IsAddEnable());
    EXPECT_EQ(RemoteConfig::IsAdNumber(), 4);
    EXPECT_TRUE(remote->AdBanner);
    EXPECT_TRUE(ads->isAdmobAppOpen);
    // One entry shows that the launch made a single request, and that it carried empty user
    // attributes.
    EXPECT_EQ(server.UserHeaders(), Lines{"{}"});

    // The next launch, offline from the server: the stored answer, with its field-only keys.
    const std::string url = server.Url();
    // The address was copied first, because the failure message expected below still has to name
    // it.
    server.Stop();
    Launch();
    Log::Clear();
    // Take() continues from this position in the log, so clearing the log means starting again
    // from 0.
    seen = 0;
    StartUp();
    EXPECT_EQ(Take(), (Lines{"Services initialized",
                             "Remote config: fetch failed: no answer from " + url + " (Connection)",
                             "Remote config: using the stored answer", "Initial Max AppLovin"}));
    // The first frame of this launch wrote the scene's true again; the stored answer then turned
    // the switch off a second time.
    EXPECT_FALSE(RemoteConfig::IsAddEnable());
    EXPECT_TRUE(remote->AdBanner);
    EXPECT_TRUE(ads->isAdmobAppOpen);

    // Nothing stored either: defaults, and the scene values again.
    fs::remove(dir / HttpRemoteConfigService::kStoredAnswerFile);
    // Launch() is not repeated here: the same service is asked again and notices that the file is
    // gone, so it looks for the stored answer at fetch time.
    Log::Clear();
    seen = 0;
    StartUp();
    EXPECT_EQ(Take(), (Lines{"Services initialized",
                             "Remote config: fetch failed: no answer from " + url + " (Connection)",
                             "Remote config: no stored answer, using defaults",
                             "Remote config gave its defaults, using scene values",
                             "Initial Max AppLovin"}));
    // Nothing overrides the scene value this time, although the previous launch had stored false.
    EXPECT_TRUE(RemoteConfig::IsAddEnable());
    // The new component begins with its constructor value, and a default answer does not write
    // this field.
    EXPECT_FALSE(remote->AdBanner);
    EXPECT_FALSE(ads->isAdmobAppOpen);
}

TEST_F(HttpFetchTest, AMalformedAnswerIsAFailedRequestAndTheAdsStillStart) {
    // The request itself goes through, but a body that cannot be parsed is handled like a failed
    // connection: the stored answer is tried first, then the defaults.
    server.Serve("<html>oops</html>");
    StartUp();
    EXPECT_EQ(Take(), (Lines{"Services initialized",
                             "Remote config: fetch failed: bad answer from " + server.Url() +
                                 ": the answer is not JSON",
                             "Remote config: no stored answer, using defaults",
                             "Remote config gave its defaults, using scene values",
                             "Initial Max AppLovin"}));
    // The switch keeps the scene value, and StartUp() has already confirmed that the networks were
    // started.
    EXPECT_TRUE(RemoteConfig::IsAddEnable());
}
