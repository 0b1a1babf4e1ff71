/*
 * Checks an intro screen that types a mission text over a looping sound, then enables an OK button
 * that leads through a loading bar to the menu. Build registers both scenes on first use and
 * reloads the intro on later calls, so the scene lambda reads texts and sound switch from the
 * fixture at load time. Tests then step frames and watch the label, button, sound and slider.
 * Durations are measured in game time, with a tolerance of one and a half frames.
 */
#include <string>

#include "MenuFixture.h"
#include "menus/TypewriterWith_SoundsScripts.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"

using m1test::kFrame;
using m1test::MenuFixture;

namespace {

const std::string k40 = "Plough the north field before the rain!!"; // 40 characters

struct IntroTest : MenuFixture {
    TypewriterWith_SoundsScripts *intro = nullptr;
    fw::Ref<fw::Text> label;
    fw::Ref<fw::AudioSource> source;
    fw::Ref<fw::Button> ok;
    fw::Ref<fw::GameObject> loadingPanel;
    fw::Ref<fw::Slider> bar;
    std::shared_ptr<fw::AudioClip> typing = fw::AudioClip::Tone("typing", 800, 0.2f);

    // The intro scene as the designer lays it out; `withSound` false leaves the clip empty.
    std::vector<std::string> missions;
    bool withSound = true;
    bool registered = false;

    // May be called repeatedly in one test, each call replacing the scene. The fields are stored
    // before LoadSceneNow because loading runs the registered lambda, which reads them.
    void Build(std::vector<std::string> texts, bool sound = true) {
        missions = std::move(texts);
        withSound = sound;
        if (!registered)
            Register();
        engine.LoadSceneNow(1);
        engine.Step(); // first frame: typing starts
    }
    void Register() {
        registered = true;
        engine.RegisterScene("IntroScene", 1, [this] {
            label = fw::GameObject::Create("Mission")->AddComponent<fw::Text>();
            auto *speaker = fw::GameObject::Create("Typing");
            source = speaker->AddComponent<fw::AudioSource>();
            // Off at load, so a playing source can only have been started by the typewriter.
            source->playOnAwake = false;
            ok = fw::GameObject::Create("OK")->AddComponent<fw::Button>();
            ok->interactable = false; // OK waits for the text
            loadingPanel = Panel("LoadingPenal", false);
            bar = fw::GameObject::Create("Bar", loadingPanel.get())->AddComponent<fw::Slider>();
            // A start value other than 0 lets a test see that pressing OK resets the bar.
            bar->SetValueWithoutNotify(0.3f);
            intro = fw::GameObject::Create("Intro")->AddComponent<TypewriterWith_SoundsScripts>();
            intro->uiText = label;
            intro->audioSource = source;
            if (withSound)
                intro->typingLoopSound = typing;
            intro->ok_btn = ok;
            intro->levels_mission = missions;
            intro->LoadingPenal = loadingPanel;
            intro->loadingSlider = bar;
        });
        engine.RegisterScene("MainMenu", 2, [] { fw::GameObject::Create("menu-root"); });
    }
};

TEST_F(IntroTest, TypesOneCharacterPerStepWithALoopingSoundThenEnablesOk) {
    Build({k40});
    // The default of -1 tells a written 0 from a key that was not set.
    EXPECT_EQ(fw::PlayerPrefs::GetInt("Ok", -1), 0);
    // The first character appears in the frame that starts typing, before any wait.
    EXPECT_EQ(label->text, "P");
    EXPECT_EQ(source->clip, typing);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
    const double start = fw::Time::time;
    ASSERT_TRUE(StepUntil([&] { return ok->interactable; }, 3.0f));
    // 40 characters at 0.05 s: the last wait ends 2 s after typing began.
    EXPECT_NEAR(fw::Time::time - start, 2.0, 1.5 * kFrame);
    EXPECT_EQ(label->text, k40);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(IntroTest, TheTextGrowsInOrderAndOkWaitsForTheLastCharacter) {
    Build({"abc"});
    // The first frame has already typed "a", so the list begins with it.
    std::vector<std::string> seen{label->text};
    // Starts true, so the check fails unless the complete text is really seen while OK is still
    // off.
    bool okWhenComplete = true;
    // The time limit keeps a text that does not finish from hanging the test.
    while (!ok->interactable && fw::Time::time < 1.0) {
        engine.Step();
        if (label->text != seen.back()) {
            seen.push_back(label->text);
            if (label->text == "abc")
                okWhenComplete = ok->interactable;
        }
    }
    EXPECT_FALSE(okWhenComplete) << "the wait after the last character comes first";
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "abc"}));
    EXPECT_TRUE(ok->interactable);
}

TEST_F(IntroTest, PicksTheMissionByLevelNumber) {
    // The saved number is a zero-based index, so 1 picks "xy".
    fw::PlayerPrefs::SetInt("Level_Number", 1);
    Build({"first", "xy"});
    // Two characters at 0.05 s need 0.1 s, so half a second is ample.
    engine.Simulate(0.5f);
    EXPECT_EQ(label->text, "xy");
}

TEST_F(IntroTest, ALevelNumberWithNoTextTypesTheFirstRatherThanLockingOk) {
    // One number lies below the list and one past its end; with a single text, 0 is the only valid
    // index.
    for (int n : {-1, 5}) {
        SCOPED_TRACE(n);
        fw::PlayerPrefs::SetInt("Level_Number", n);
        Build({"go"});
        engine.Simulate(0.5f);
        EXPECT_EQ(label->text, "go");
        EXPECT_TRUE(ok->interactable);
        EXPECT_TRUE(Logged("Intro: no mission text " + std::to_string(n) + ", typing the first"));
    }
}

TEST_F(IntroTest, AnEmptyTextStartsAndStopsTheSoundInOneStepAndEnablesOkAtOnce) {
    // With no characters there is no wait, so the first frame both begins and ends the typing.
    Build({""});
    EXPECT_TRUE(ok->interactable);
    EXPECT_EQ(source->clip, typing) << "the sound was started";
    EXPECT_FALSE(source->isPlaying()) << "and stopped in the same step";
    EXPECT_EQ(label->text, "");
}

TEST_F(IntroTest, WithoutATypingSoundTheTextIsTypedSilently) {
    Build({"quiet"}, /*withSound=*/false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip, nullptr);
    ASSERT_TRUE(StepUntil([&] { return ok->interactable; }, 1.0f));
    EXPECT_EQ(label->text, "quiet");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(IntroTest, ACharacterOutsideTheBasicPlaneTakesTwoStepsAndNeverAppearsHalfWritten) {
    const std::string tractor = "\xF0\x9F\x9A\x9C"; // U+1F69C, two 16-bit units
    Build({"a" + tractor + "b"});
    // Pins the pace from which the total of four waits below is computed.
    intro->typingSpeed = 0.05f;
    const double start = fw::Time::time;
    std::vector<std::string> seen{label->text};
    while (!ok->interactable && fw::Time::time < 1.0) {
        engine.Step();
        if (label->text != seen.back())
            seen.push_back(label->text);
    }
    // Three texts are seen for four units, 1 + 2 + 1, because the step that has just the first
    // half of the pair changes nothing visible. The time still counts it: 4 times 0.05 s is 0.2 s.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a" + tractor, "a" + tractor + "b"}));
    EXPECT_NEAR(fw::Time::time - start, 4 * 0.05, 1.5 * kFrame) << "four units, four waits";
}

TEST_F(IntroTest, StartTypingReplacesTheTextBeingTyped) {
    Build({k40});
    // About ten of the forty characters are out by now, so the old sequence is still running when
    // the new text arrives.
    engine.Simulate(0.5f);
    intro->StartTyping("new");
    EXPECT_EQ(label->text, "n");
    // A count of one shows that the old sequence was stopped; two would both write to the label.
    EXPECT_EQ(intro->RunningSequenceCount(), 1);
    ASSERT_TRUE(StepUntil([&] { return ok->interactable; }, 1.0f));
    EXPECT_EQ(label->text, "new");
}

TEST_F(IntroTest, TheIntroAdStepLogsAndSavesOnlyWhenItsSwitchIsOn) {
    // The switch governs the log line and the saved number, while the ad calls depend on the ad
    // component being present. The four combinations show that neither condition affects the
    // other.
    struct Case {
        bool switchOn;
        bool adComponent;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "switch " << c.switchOn << ", ads " << c.adComponent);
        fw::Log::Clear();
        fw::PlayerPrefs::DeleteKey("Ad_Number");
        RemoteConfig::IshowIntroAdmob(c.switchOn);
        // The cases share one fixture, so the component is created or destroyed only when its
        // presence differs from the case before.
        if (c.adComponent && !ads)
            WithAds();
        if (!c.adComponent && ads) {
            fw::Destroy(&ads->gameObject());
            engine.Step();
            ads = nullptr;
        }
        if (!intro)
            Build({"go"});
        // Setting up ads and building the scene can log too; this second clear leaves just what
        // OnTwoOne writes.
        fw::Log::Clear();
        intro->OnTwoOne();
        EXPECT_EQ(Logged("Intro"), c.switchOn);
        EXPECT_EQ(fw::PlayerPrefs::HasKey("Ad_Number"), c.switchOn);
        if (c.switchOn) {
            EXPECT_EQ(fw::PlayerPrefs::GetInt("Ad_Number", -1), 0);
        }
        // Second network first, then the mediation fallback.
        EXPECT_EQ(Logged("QV >> Admob:iad:ShowCall"), c.adComponent);
        EXPECT_EQ(Logged("Inters AppLovin Show Call"), c.adComponent);
        EXPECT_EQ(Errors(), 0);
    }
}

TEST_F(IntroTest, OkTheMomentItIsReadyLoadsTheMenuThreeSecondsLaterWithTheBarAt085) {
    Build({"ok"});
    ASSERT_TRUE(StepUntil([&] { return ok->interactable; }, 1.0f));
    intro->OnPannelOne();
    EXPECT_TRUE(loadingPanel->activeSelf());
    EXPECT_EQ(bar->value(), 0.0f);
    const double start = fw::Time::time;
    float last = 0.0f;
    bool rising = true;
    // Ends at the scene request, with 4 s as a bound in case it does not come.
    while (!engine.HasPendingSceneLoad() && fw::Time::time - start < 4.0) {
        engine.Step();
        // One drop leaves the flag false for good, so the bar's whole course is checked and not
        // just its ends.
        rising &= bar->value() >= last;
        last = bar->value();
        // Half a frame of slack absorbs rounding around 1.5 s: before that point the message must
        // be absent, from then on present.
        if (fw::Time::time - start < 1.5 - kFrame / 2) {
            EXPECT_FALSE(Logged("Loading....")) << fw::Time::time - start;
        } else {
            EXPECT_TRUE(Logged("Loading...."));
        }
    }
    EXPECT_TRUE(rising);
    EXPECT_NEAR(fw::Time::time - start, 3.0, 1.5 * kFrame);
    EXPECT_EQ(bar->value(), 0.85f) << "not 1 when the scene changes";
    engine.Step();
    EXPECT_EQ(engine.activeScene().name, "MainMenu");
    EXPECT_EQ(Errors(), 0) << "the tween ended with its slider";
}

TEST_F(IntroTest, TheLoadingBarHoldsStillWhileGameTimeStands) {
    Build({"ok"});
    // Called before the text is finished; the bar starts all the same.
    intro->OnPannelOne();
    engine.Simulate(0.5f);
    const float at = bar->value();
    EXPECT_GT(at, 0.0f);
    // Frames still run at a scale of 0, but game time does not advance, so five simulated seconds
    // move neither the bar nor the scene request.
    fw::Time::timeScale = 0.0f;
    engine.Simulate(5.0f);
    EXPECT_EQ(bar->value(), at);
    EXPECT_FALSE(engine.HasPendingSceneLoad());
}

} // namespace
