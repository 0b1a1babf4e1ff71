/*
 * Drives a splash screen in which a privacy notice holds the game until it is accepted, after
 * which a loading panel shows and the intro scene is requested four seconds later. A test may
 * first seed the saved Privacy value, then calls BuildScenes, which loads scene 0 and runs one
 * frame, and afterwards calls the splash's methods and steps the engine. The scene lambda fills
 * the fixture's pointers, so they are null before BuildScenes.
 */
#include "MenuFixture.h"
#include "menus/Splash.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

using m1test::MenuFixture;

namespace {

struct SplashTest : MenuFixture {
    Splash *splash = nullptr;
    fw::Ref<fw::GameObject> privacy, loadingPanel;

    void BuildScenes() {
        engine.RegisterScene("Splash", 0, [this] {
            privacy = Panel("PrivacyPanel", true);
            loadingPanel = Panel("LoadingPanel", false);
            splash = fw::GameObject::Create("Splash")->AddComponent<Splash>();
            // The fields are wired after AddComponent and before the first Step, so the start-up
            // choice between the two panels finds them set.
            splash->PrivacyPanel = privacy;
            splash->LoadingPanel = loadingPanel;
            splash->PrivacyPolicyUrl = "https://example.com/privacy";
        });
        engine.RegisterScene("IntroScene", 1, [] { fw::GameObject::Create("intro-root"); });
        engine.LoadSceneNow(0);
        engine.Step(); // the splash's first frame
    }
    bool InIntro() const { return engine.activeScene().name == "IntroScene"; }
    // Seconds of game time from now until "IntroScene" has been asked for.
    double SecondsUntilIntroAsked() {
        const double from = fw::Time::time;
        EXPECT_TRUE(StepUntil([&] { return engine.HasPendingSceneLoad(); }, 10.0f));
        return fw::Time::time - from;
    }
};

TEST_F(SplashTest, FirstStartWaitsForAcceptanceThenLoadsTheIntroFourSecondsLater) {
    BuildScenes();
    engine.Simulate(10.0f);
    EXPECT_TRUE(privacy->activeSelf()) << "the notice stays until accepted";
    EXPECT_FALSE(loadingPanel->activeSelf());
    EXPECT_FALSE(engine.HasPendingSceneLoad());
    EXPECT_FALSE(fw::PlayerPrefs::HasKey("Privacy"));

    splash->Acceptbtn();
    EXPECT_EQ(fw::PlayerPrefs::GetInt("Privacy"), 1);
    EXPECT_FALSE(privacy->activeSelf());
    EXPECT_TRUE(loadingPanel->activeSelf());
    // The tolerance is one and a half frames, since the request can only be noticed on a frame
    // boundary.
    EXPECT_NEAR(SecondsUntilIntroAsked(), 4.0, 1.5 * m1test::kFrame);
    engine.Step();
    EXPECT_TRUE(InIntro());
}

struct PrivacyCase {
    const char *name;
    int saved; // -1: no key
    bool accepted;
};
struct SplashPrivacyTest : SplashTest, ::testing::WithParamInterface<PrivacyCase> {};

TEST_P(SplashPrivacyTest, OnlyASavedOneCountsAsAccepted) {
    const PrivacyCase &c = GetParam();
    // A negative value leaves the key absent, which is how a fresh install looks.
    if (c.saved >= 0)
        fw::PlayerPrefs::SetInt("Privacy", c.saved);
    BuildScenes();
    EXPECT_EQ(privacy->activeSelf(), !c.accepted);
    EXPECT_EQ(loadingPanel->activeSelf(), c.accepted) << "from the first frame";
    if (c.accepted) {
        EXPECT_NEAR(SecondsUntilIntroAsked(), 4.0, 1.5 * m1test::kFrame);
    } else {
        engine.Simulate(5.0f);
        EXPECT_FALSE(engine.HasPendingSceneLoad());
    }
    // The default of -1 equals the no-key marker, so one comparison covers both an unchanged value
    // and a key that must stay absent.
    EXPECT_EQ(fw::PlayerPrefs::GetInt("Privacy", -1), c.saved) << "the splash writes nothing";
}

INSTANTIATE_TEST_SUITE_P(Saved, SplashPrivacyTest,
                         ::testing::Values(PrivacyCase{"FreshInstall", -1, false},
                                           PrivacyCase{"Holding2", 2, false},
                                           PrivacyCase{"Holding1", 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SplashTest, PrivacyOpensThePolicyPage) {
    BuildScenes();
    splash->Privacy();
    // Asserted rather than expected, as front() on an empty list would be undefined.
    ASSERT_EQ(fw::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(fw::Application::OpenedUrls().front(), "https://example.com/privacy");
    EXPECT_TRUE(privacy->activeSelf()) << "the notice is still to be accepted";
}

TEST_F(SplashTest, AMissingPanelAbortsOnlyThatPress) {
    BuildScenes();
    // Accepting now fails partway. Going through a button's Click turns that failure into one
    // logged error instead of letting it escape into the test.
    splash->LoadingPanel = nullptr;
    auto *accept = fw::GameObject::Create("Accept")->AddComponent<fw::Button>();
    accept->onClick.AddListener([this] { splash->Acceptbtn(); });
    accept->Click();
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(fw::PlayerPrefs::GetInt("Privacy"), 1) << "saved before the failing step";
    engine.Simulate(5.0f);
    EXPECT_FALSE(engine.HasPendingSceneLoad()) << "the press ended at the missing panel";
}

} // namespace
