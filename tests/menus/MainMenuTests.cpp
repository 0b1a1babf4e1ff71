/*
 * Runs the main menu controller in a simulated engine and checks the panels, cash labels, ad
 * requests and timing that follow from its buttons. RegisterMenu() describes the menu scene and
 * Build() loads it and runs the first frame, so tests write saved cash, the time scale and ad
 * components before Build() and press buttons after it. Delayed changes of panel are measured in
 * game seconds by stepping until the target shows. One parameterized fixture puts the two ad steps
 * through the same check. Saved cash outlives the scene, and the tests that reload the menu or
 * destroy it depend on that.
 */
#include <chrono>

#include "MenuFixture.h"
#include "platform/ads/AdScreen.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/services/DailyReward.h"
#include "platform/vehicle/VehicleSettings.h"

using m1test::kFrame;
using m1test::MenuFixture;

namespace {

// The scene builder fills these pointers, so they are null before Build() and are replaced on
// every load of the menu. Once the gameplay scene is loaded they name destroyed objects until the
// next Build().
struct MenuTest : MenuFixture {
    MainMenu *menu = nullptr;
    fw::GameObject *bg = nullptr, *setting = nullptr, *exitPanel = nullptr, *loading = nullptr,
                   *garage = nullptr, *mode = nullptr, *levels = nullptr, *weather = nullptr,
                   *farmer = nullptr, *env = nullptr, *daily = nullptr;
    fw::DailyReward *calendar = nullptr;
    std::vector<fw::Text *> labels;
    // Lets a test call Build() twice, to come back to the menu, without registering the scenes
    // again.
    bool registered = false;

    // The menu scene: the main panel shown, the other panels hidden, three cash labels.
    void RegisterMenu() {
        registered = true;
        engine.RegisterScene("MainMenu", 1, [this] {
            bg = Panel("BG", true);
            setting = Panel("SettingPanel", false);
            exitPanel = Panel("ExitPanel", false);
            loading = Panel("loading", false);
            garage = Panel("GaragePanel", false);
            mode = Panel("ModePanel", false);
            levels = Panel("levelpanel", false);
            weather = Panel("WeatherSelection", false);
            farmer = Panel("FarmerSelection", false);
            env = Panel("ENVSelection", false);
            daily = Panel("DailyRewardpanel", false);
            calendar = daily->AddComponent<fw::DailyReward>();
            // The builder runs once per load. Without this the list would keep labels of the
            // destroyed scene, and LabelTexts() would read them.
            labels.clear();
            // Two of the three parents are hidden panels, so a refresh has to reach labels that
            // are not on screen.
            for (auto *parent : {bg, garage, farmer})
                labels.push_back(fw::GameObject::Create("Cash", parent)->AddComponent<fw::Text>());
            auto *controller = fw::GameObject::Create("MainMenu");
            menu = controller->AddComponent<MainMenu>();
            menu->BG = bg;
            menu->SettingPanel = setting;
            menu->ExitPanel = exitPanel;
            menu->loading = loading;
            menu->GaragePanel = garage;
            menu->ModePanel = mode;
            menu->levelpanel = levels;
            menu->adFailPanel = Panel("adFailPanel", false);
            menu->WeatherSelection = weather;
            menu->FarmerSelection = farmer;
            menu->ENVSelection = env;
            menu->UIcontrol = controller->AddComponent<fw::UIControl>();
            for (auto *l : labels)
                menu->totalcoin.emplace_back(l);
            menu->DailyRewardpanel = daily;
            menu->PrivacyPolicyUrl = "https://example.com/privacy";
            menu->MoreGamesUrl = "https://example.com/developer";
            menu->RateUsUrl = "https://example.com/game";
        });
        engine.RegisterScene("GamePlay", 2, [] { fw::GameObject::Create("level-root"); });
    }
    void Build() {
        if (!registered)
            RegisterMenu();
        engine.LoadScene(1);
        engine.Step(); // load and first frame
    }
    std::vector<std::string> LabelTexts() const {
        std::vector<std::string> out;
        for (auto *l : labels)
            out.push_back(l->text);
        return out;
    }
    // One copy for each of the three labels, so a comparison fails if any single label was missed.
    static std::vector<std::string> All(const std::string &s) { return {s, s, s}; }
    // Game seconds until `o` is shown.
    double SecondsUntilShown(fw::GameObject *o, float limit = 10.0f) {
        const double from = fw::Time::time;
        EXPECT_TRUE(StepUntil([&] { return o->activeSelf(); }, limit)) << o->name;
        // If the panel never shows, the expectation above has already failed with its name, and
        // the value returned is roughly the limit.
        return fw::Time::time - from;
    }
};

TEST_F(MenuTest, TheFirstFrameTakesTheHandleKeepsTheScreenOnRestoresTimeAndShowsTheCash) {
    fw::PlayerPrefs::SetInt("TotalCash", 2500);
    fw::Time::timeScale = 0.0f; // back from a paused level
    Build();
    EXPECT_EQ(MainMenu::instance.get(), menu);
    EXPECT_EQ(fw::Screen::sleepTimeout, fw::Screen::NeverSleep);
    EXPECT_EQ(fw::Time::timeScale, 1.0f);
    EXPECT_EQ(LabelTexts(), All("2500"));
}

TEST_F(MenuTest, AFreshInstallShowsZeroOnEveryLabel) {
    Build();
    EXPECT_EQ(LabelTexts(), All("0"));
    EXPECT_FALSE(fw::PlayerPrefs::HasKey("TotalCash")) << "the menu only reads it";
}

TEST_F(MenuTest, ALivingControllerKeepsTheHandle) {
    Build();
    MainMenu *first = menu;
    // Added while the first controller is alive. The handle must not move to it, and it must not
    // be destroyed as a duplicate either.
    auto *second = fw::GameObject::Create("Second")->AddComponent<MainMenu>();
    engine.Step();
    EXPECT_EQ(MainMenu::instance.get(), first);
    EXPECT_FALSE(second->gameObject().IsMarkedForDestroy()) << "and the newcomer stays";
}

TEST_F(MenuTest, TheMenuEnteredAgainNamesTheNewController) {
    Build();
    // Held as a Ref rather than a plain pointer, because a Ref reads empty once its object is
    // destroyed and can still be tested after the scene has gone.
    fw::Ref<MainMenu> first = menu;
    engine.LoadScene(2);
    engine.Step();
    EXPECT_FALSE(MainMenu::instance) << "names the destroyed controller, which reads empty";
    Build();
    EXPECT_FALSE(first);
    EXPECT_EQ(MainMenu::instance.get(), menu);
    MainMenu::instance->ModeToBack(); // what the garage does through the handle
    EXPECT_TRUE(garage->activeSelf());
}

TEST_F(MenuTest, PanelButtonsSwitchAtOnce) {
    // Plain function pointers and object pointers: GCC 12's sanitizer build miscompiles tables of
    // member pointers inside test bodies.
    Build();
    // `on` lists the panels that must be shown after the press and `off` those that must be
    // hidden. The loop first sets every one to the opposite, so a press that does nothing fails.
    struct Case {
        const char *name;
        void (*press)(MainMenu &);
        std::vector<fw::GameObject *> on, off;
    } cases[] = {
        {"Play", [](MainMenu &m) { m.Play(); }, {garage}, {bg}},
        {"Setting", [](MainMenu &m) { m.Setting(); }, {setting, bg}, {}},
        {"Settingback", [](MainMenu &m) { m.Settingback(); }, {bg}, {setting}},
        {"Exit", [](MainMenu &m) { m.Exit(); }, {exitPanel, bg}, {}},
        {"No", [](MainMenu &m) { m.No(); }, {bg}, {exitPanel}},
        {"DailyReward", [](MainMenu &m) { m.DailyReward(); }, {daily, bg}, {}},
        {"ModeToBack", [](MainMenu &m) { m.ModeToBack(); }, {garage}, {mode}},
        {"WeatherToBack", [](MainMenu &m) { m.WeatherToBack(); }, {mode}, {weather}},
        {"ENVToBack", [](MainMenu &m) { m.ENVToBack(); }, {farmer}, {env}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (auto m : c.off)
            m->SetActive(true);
        for (auto m : c.on)
            m->SetActive(false);
        // Comes after the two loops because rows with bg in `on` have just hidden it. For those
        // rows the check is that the press leaves it shown; for Play, the only row with bg in
        // `off`, it has to be hidden.
        bg->SetActive(true); // the dialogs open over the main panel, which stays
        c.press(*menu);
        for (auto m : c.on)
            EXPECT_TRUE(m->activeSelf()) << m->name;
        for (auto m : c.off)
            EXPECT_FALSE(m->activeSelf()) << m->name;
        EXPECT_FALSE(loading->activeSelf()) << "no loading panel on these steps";
    }
    EXPECT_EQ(Errors(), 0) << "No without an ad component skips the MREC call";
}

TEST_F(MenuTest, YesQuitsAndThePageButtonsOpenTheirAddresses) {
    Build();
    menu->Privacy();
    menu->MoreGame();
    menu->RetaUs();
    // The list is compared in order, so each address is tied to the button pressed at that place.
    EXPECT_EQ(
        fw::Application::OpenedUrls(),
        (std::vector<std::string>{"https://example.com/privacy", "https://example.com/developer",
                                  "https://example.com/game"}));
    EXPECT_FALSE(fw::Application::QuitRequested());
    menu->Yes();
    EXPECT_TRUE(fw::Application::QuitRequested());
}

TEST_F(MenuTest, TheAudioButtonsPlayAndStopThePersistentSources) {
    // Both audio objects are made before the menu is loaded and must survive that load, since the
    // buttons act on them afterwards.
    auto *musicObject = fw::GameObject::Create("Music");
    auto *music = musicObject->AddComponent<fw::AudioSource>();
    // With playing on awake turned off, only a button can start the source. The ten-second clip is
    // there so that it does not run out during the test.
    music->playOnAwake = false;
    music->clip = fw::AudioClip::Tone("tune", 220, 10.0f);
    musicObject->AddComponent<MusicScript>();
    auto *soundObject = fw::GameObject::Create("Sound");
    auto *sound = soundObject->AddComponent<fw::AudioSource>();
    sound->playOnAwake = false;
    sound->clip = fw::AudioClip::Tone("birds", 440, 10.0f);
    soundObject->AddComponent<SoundScript>();
    Build();

    menu->Music();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(sound->isPlaying());
    menu->Sound();
    EXPECT_TRUE(sound->isPlaying());
    menu->MusicOff();
    EXPECT_FALSE(music->isPlaying());
    // Each button may touch only its own source: stopping the music must leave the sound playing.
    EXPECT_TRUE(sound->isPlaying());
    menu->SoundOff();
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(MenuTest, WithoutPersistentAudioObjectsTheAudioButtonsDoNothing) {
    Build();
    menu->Music();
    menu->MusicOff();
    menu->Sound();
    menu->SoundOff();
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MenuTest, SteeringThenTouchEndsOnTheTouchScreen) {
    Build();
    menu->Steering();
    EXPECT_EQ(fw::VehicleSettings::mobileController, fw::MobileController::SteeringWheel);
    menu->Touch();
    EXPECT_EQ(fw::VehicleSettings::mobileController, fw::MobileController::TouchScreen);
}

TEST_F(MenuTest, CareerModeShowsTheLoadingPanelForThreeSeconds) {
    fw::Time::timeScale = 0.0f; // back from a paused level: the menu's first frame restores it
    Build();
    mode->SetActive(true);
    menu->CareerMode();
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(mode->activeSelf());
    // Time moves in whole frames, so the end may fall a frame late; 1.5 frames allows for that and
    // no more. Were the time scale still 0, game time would stand still and the panel would never
    // show.
    EXPECT_NEAR(SecondsUntilShown(weather), 3.0, 1.5 * kFrame);
    EXPECT_FALSE(loading->activeSelf());
}

struct AdStepCase {
    const char *name;
    bool step;          // IshowMenuAd2nd / IshowMenuAd3rd
    bool secondNetwork; // AdmobSecondAd / ShowAdmob3rdAd
};

struct MenuAdStepTest : MenuTest, ::testing::WithParamInterface<AdStepCase> {
    // Runs one transition and checks its timing and the ad it asked for.
    void Run(void (*press)(MainMenu &), fw::GameObject *from, fw::GameObject *to) {
        const AdStepCase &c = GetParam();
        // The panel is opened by hand, because the test enters the flow here without the steps
        // that lead up to it.
        from->SetActive(true);
        // Drops the lines logged while the ads and the scene were set up, so the counts below
        // cover this transition alone.
        fw::Log::Clear();
        const double start = fw::Time::time;
        press(*menu);
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_FALSE(from->activeSelf()) << "cannot be pressed again while it runs";
        // Stops two frames short of the two-second mark, close enough to notice an ad asked for
        // too early without depending on how frames round.
        engine.Simulate(2.0f - 2 * kFrame);
        EXPECT_EQ(Count("Inters AppLovin Show Call"), 0) << "no ad before 2 s";
        SecondsUntilShown(to);
        EXPECT_NEAR(fw::Time::time - start, 4.0, 1.5 * kFrame) << "2 s, the ad, 2 s";
        EXPECT_FALSE(loading->activeSelf());
        // The second network has nothing ready in these tests. With both switches on it is asked
        // once and mediation is then asked as well, so both counts are 1; with only the step on,
        // just mediation is asked; with the step off, neither.
        EXPECT_EQ(Count("QV >> Admob:iad:ShowCall"), c.step && c.secondNetwork ? 1 : 0);
        EXPECT_EQ(Count("Inters AppLovin Show Call"), c.step ? 1 : 0)
            << "the mediation interstitial, directly or as the fallback";
        EXPECT_EQ(Errors(), 0);
    }
};

TEST_P(MenuAdStepTest, WeatherChoiceOpensTheFarmerPanelWithMenuAdStepTwo) {
    // The switches of the other step get the opposite values. In the "Off" case step two is off
    // while step three is on, so any ad logged would show that the wrong pair had been read.
    RemoteConfig::IshowMenuAd2nd(GetParam().step);
    RemoteConfig::AdmobSecondAd(GetParam().secondNetwork);
    RemoteConfig::IshowMenuAd3rd(!GetParam().step); // the other step's switches do not count
    RemoteConfig::ShowAdmob3rdAd(!GetParam().secondNetwork);
    WithAds();
    Build();
    Run([](MainMenu &m) { m.WeatherSelect(); }, weather, farmer);
}

TEST_P(MenuAdStepTest, EnvironmentChoiceOpensTheLevelPagesWithMenuAdStepThree) {
    // The mirror of the test above: here the third step's switches decide and the second step's
    // are reversed.
    RemoteConfig::IshowMenuAd3rd(GetParam().step);
    RemoteConfig::ShowAdmob3rdAd(GetParam().secondNetwork);
    RemoteConfig::IshowMenuAd2nd(!GetParam().step);
    RemoteConfig::AdmobSecondAd(!GetParam().secondNetwork);
    WithAds();
    Build();
    Run([](MainMenu &m) { m.EnvSelect(); }, env, levels);
}

// "Off" keeps the network switch true to show that it has no effect while the step itself is off.
INSTANTIATE_TEST_SUITE_P(Switches, MenuAdStepTest,
                         ::testing::Values(AdStepCase{"SecondNetworkFirst", true, true},
                                           AdStepCase{"Mediation", true, false},
                                           AdStepCase{"Off", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MenuTest, WithoutAnAdComponentTheTransitionsStillEnd) {
    Build();
    menu->WeatherSelect();
    // The wait is the same 4 s as with ads, so the pause does not depend on an ad component being
    // there.
    EXPECT_NEAR(SecondsUntilShown(farmer), 4.0, 1.5 * kFrame);
    menu->EnvSelect();
    EXPECT_NEAR(SecondsUntilShown(levels), 4.0, 1.5 * kFrame);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MenuTest, AFailingAdRequestDoesNotStrandThePlayerOnTheLoadingPanel) {
    WithAds();
    // Has to follow WithAds(): the component must exist for the menu to call it, and the call must
    // then fail.
    fw::Services::Reset(); // the ad component is there but its network is not
    Build();
    menu->WeatherSelect();
    // The request fails halfway, at about 2 s. The sequence must carry on through the second half
    // and open the panel at the usual 4 s.
    EXPECT_NEAR(SecondsUntilShown(farmer), 4.0, 1.5 * kFrame);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(Errors(), 1) << "the ad request's failure is still reported";
}

TEST_F(MenuTest, TheTransitionsEndWithTheMenuObject) {
    Build();
    menu->CareerMode();
    // The sequence belongs to the controller's object and ends when that is switched off. The 4 s
    // below pass the usual three, yet the weather panel stays hidden and nobody closes the loading
    // panel.
    menu->gameObject().SetActive(false);
    engine.Simulate(4.0f);
    EXPECT_FALSE(weather->activeSelf());
    EXPECT_TRUE(loading->activeSelf());
}

TEST_F(MenuTest, AFreeCashRewardAddsAThousandAndRefreshesEveryLabel) {
    fw::PlayerPrefs::SetInt("TotalCash", 2500);
    Build();
    // Calls the reward handler directly, without any ad: 2500 + 1000 = 3500, saved and shown on
    // the labels at once.
    menu->OnAdCompleted();
    EXPECT_EQ(fw::PlayerPrefs::GetInt("TotalCash"), 3500);
    EXPECT_EQ(LabelTexts(), All("3500"));
}

// The whole free-cash path on the simulated network: nothing at the press, the cash when the
// video's reward is earned.
TEST_F(MenuTest, TheFreeCashVideoPaysOnlyWhenItsRewardIsEarned) {
    fw::PlayerPrefs::SetInt("TotalCash", 2500);
    WithAds();
    ads->InitializeRewardedAds();
    engine.Simulate(0.3f);
    // An assertion that stops the test, because without a loaded video the presses below would
    // only bring up the popup.
    ASSERT_TRUE(Logged("Rewarded ad loaded"));
    Build();
    menu->VideoReword();
    EXPECT_TRUE(Logged("Reward AppLovin Will Display"));
    EXPECT_EQ(fw::PlayerPrefs::GetInt("TotalCash"), 2500) << "nothing at the press";
    EXPECT_EQ(fw::AdScreen::Close(), "");
    // Gives the closing event a few frames to reach the game, so that unchanged cash means no
    // reward and not merely a late one.
    engine.Simulate(4 * kFrame);
    EXPECT_EQ(fw::PlayerPrefs::GetInt("TotalCash"), 2500) << "closing early earns nothing";

    engine.Simulate(0.3f); // the next video loads
    menu->VideoReword();
    EXPECT_EQ(fw::AdScreen::Reward(), "");
    engine.Simulate(4 * kFrame);
    EXPECT_EQ(fw::PlayerPrefs::GetInt("TotalCash"), 3500);
    EXPECT_EQ(LabelTexts(), All("3500"));
}

TEST_F(MenuTest, ANotReadyVideoShowsTheNoAdPopupAndPaysNothing) {
    WithAds();
    Build();
    // InitializeRewardedAds() was not called, so no video has been loaded when the button is
    // pressed.
    menu->VideoReword();
    EXPECT_TRUE(Logged("Reward AppLovin Not Loaded"));
    EXPECT_TRUE(noAdPopup->activeSelf());
    engine.Simulate(1.0f);
    EXPECT_FALSE(fw::PlayerPrefs::HasKey("TotalCash"));
}

TEST_F(MenuTest, WithoutAnAdComponentTheFreeCashButtonDoesNothing) {
    Build();
    menu->VideoReword();
    EXPECT_EQ(Errors(), 0);
    EXPECT_FALSE(fw::PlayerPrefs::HasKey("TotalCash"));
}

TEST_F(MenuTest, ARewardEarnedAfterTheMenuIsGoneIsStillPaid) {
    WithAds();
    ads->InitializeRewardedAds();
    engine.Simulate(0.3f);
    Build();
    menu->VideoReword();
    engine.LoadScene(2);
    engine.Step();
    // Makes sure the controller is really gone before the reward arrives; otherwise the test would
    // only repeat the ordinary path.
    ASSERT_FALSE(MainMenu::instance);
    EXPECT_EQ(fw::AdScreen::Reward(), "");
    engine.Simulate(4 * kFrame);
    // Nothing was saved before, so the reward makes 0 + 1000. It is paid into the saved data
    // without needing the menu.
    EXPECT_EQ(fw::PlayerPrefs::GetInt("TotalCash"), 1000);
    // Fails once for each error and prints its text, which a bare count would not show.
    for (const auto &l : fw::Log::Lines())
        if (l.level == fw::LogLevel::Error)
            ADD_FAILURE() << l.text;
}

TEST_F(MenuTest, ClaimingTheThirdDailyRewardWithNoCashShows1500) {
    using namespace std::chrono;
    // Fixes the date and hour, so each later advance of 24 hours lands on the next day at the same
    // time and the result does not depend on when the test runs.
    fw::Clock::SetFixed(sys_days(year{2024} / 5 / 1) + hours(9));
    Build();
    menu->DailyReward();
    calendar->Claim(); // 500
    fw::Clock::Advance(hours(24));
    calendar->Claim(); // 1000
    // Removes the 500 + 1000 paid so far. Left in place, the third claim would give 1500 + 1500 =
    // 3000. Progress through the days is not kept in this key, so the third reward is still due.
    fw::PlayerPrefs::DeleteKey("TotalCash");
    fw::Clock::Advance(hours(24));
    calendar->Claim();
    EXPECT_EQ(fw::PlayerPrefs::GetInt("TotalCash"), 1500);
    EXPECT_EQ(LabelTexts(), All("1500"));
    calendar->Claim(); // none left today
    EXPECT_EQ(fw::PlayerPrefs::GetInt("TotalCash"), 1500);
}

TEST_F(MenuTest, AClaimWithNoMenuRunningCompletesWithoutTheRefresh) {
    Build();
    // Only the controller goes. The calendar and the labels sit on other objects, so the claim can
    // still run and the labels can still be read.
    fw::Destroy(&menu->gameObject());
    engine.Step();
    calendar->Claim();
    EXPECT_EQ(fw::PlayerPrefs::GetInt("TotalCash"), 500);
    // The 500 is saved, but the labels keep the text of the first frame because the controller
    // that refreshes them no longer exists.
    EXPECT_EQ(LabelTexts(), All("0"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MenuTest, AMissingPanelAbortsOnlyThePressInProgress) {
    Build();
    menu->GaragePanel = nullptr;
    auto *play = fw::GameObject::Create("Play", bg)->AddComponent<fw::Button>();
    // Both handlers hang on one button so that the click itself is tested: the first fails on the
    // null panel, is logged as one error, and must not stop the second.
    play->onClick.AddListener([this] { menu->Play(); });
    play->onClick.AddListener([this] { menu->Setting(); });
    play->Click();
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(setting->activeSelf()) << "the next handler still ran";
}

} // namespace
