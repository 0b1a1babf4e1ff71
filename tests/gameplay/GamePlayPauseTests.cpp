// The pause panel, the level exits and the in-level toggles (without an ad component).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "ShippedGameplay.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/DrivingControls.h"

using namespace fw;

namespace {

// Loads a level in a small two-scene game, presses the controller's handlers directly and checks
// the static state they touch: time scale, listener volume, saved keys, level number and active
// scene. Load registers the scenes and enters gameplay; the scene callback then refills s, so
// after Restart or a reload s.gp is the new controller. Home, Restart, Next and levelSkipad act on
// sound and level at once, but the scene changes in the following engine.Step(), which must come
// before a check of Active() or the load counters.
struct ExitTest : GameplayTest {
    GameplayScene s;
    LevelEnd e;
    int menuLoads = 0;
    int gameplayLoads = 0;

    // Kept as a member because the scene callback runs again on a reload and has to apply the same
    // changes. A Load without a second argument clears it.
    std::function<void(GameplayScene &)> tweak;
    bool registered = false;

    // The gameplay scene as build index 2 and the main menu as 1; the level is loaded at once.
    void Load(int level, std::function<void(GameplayScene &)> more = {}) {
        LevelSelection::LevelNo = level;
        tweak = std::move(more);
        if (!registered) {
            registered = true;
            engine.RegisterScene("MainMenu", 1, [this] {
                ++menuLoads;
                GameObject::Create("Menu");
            });
            // The callback overwrites s and e on every load, so a pointer copied out of s before a
            // scene change belongs to the old scene.
            engine.RegisterScene("GamePlay", 2, [this] {
                ++gameplayLoads;
                s = BuildGameplayScene(engine, [&](GameplayScene &sc) {
                    e = LayLevelEnd(sc);
                    if (tweak)
                        tweak(sc);
                });
            });
        }
        // LevelNo is already set here because the controller looks up its time limit while it is
        // created. The step then runs the first frame, which puts the time scale back to 1.
        engine.LoadSceneNow(2);
        engine.Step();
    }
    std::string Active() const { return engine.activeScene().name; }
};

} // namespace

TEST_F(ExitTest, PauseStopsTimeMutesAndShowsThePanelResumeUndoesIt) {
    Load(2);
    s.gp->Pause();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(s.gp->PausePanel->activeSelf());
    // Pause has a place for an ad request, so a controller without the component must get past it
    // silently.
    EXPECT_EQ(ErrorLines(), 0) << "no ad component: no request, no error";

    s.gp->Resume();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(s.gp->PausePanel->activeSelf());
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(ExitTest, HomeAndRestartLeaveTheSceneWithTheSoundBack) {
    Load(3);
    s.gp->SoundOff();
    s.gp->Restart();
    // Checked before the step: the volume comes back in the call itself, not through the new
    // scene.
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    engine.Step();
    // One load from Load(3) and one from Restart; s.gp below is the second controller.
    EXPECT_EQ(gameplayLoads, 2);
    EXPECT_EQ(LevelSelection::LevelNo, 3) << "the same level again";

    s.gp->Pause();
    s.gp->Home();
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    engine.Step();
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_EQ(menuLoads, 1);
    EXPECT_FALSE(GamePlay::Instance) << "the controller died with its scene";
}

// Next goes on while level + 1 is below the length of Levels. Level 8 of 10 gives 9 and reloads;
// level 9 of 10 would give 10, so the number stays 9 and the menu loads. The row with no levels
// catches a length - 1 that wraps around in unsigned arithmetic.
TEST_F(ExitTest, NextRaisesTheLevelAndReloadsOrGoesHomeAfterTheLast) {
    const struct {
        int level;
        int levels; // length of Levels
        const char *scene;
        int levelAfter;
    } cases[] = {{2, 10, "GamePlay", 3},   {8, 10, "GamePlay", 9}, {9, 10, "MainMenu", 9},
                 {12, 10, "MainMenu", 12}, {0, 0, "MainMenu", 0},  {0, 1, "MainMenu", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.levels));
        LevelSelection::LevelNo = 2;
        menuLoads = gameplayLoads = 0;
        // Entered as level 2 whatever the row says, so that creation works with an ordinary level.
        // The row's level and list length are put in afterwards, where they matter to Next alone.
        Load(2);
        s.gp->Levels.resize(static_cast<std::size_t>(c.levels));
        LevelSelection::LevelNo = c.level;
        // Muted and frozen as from the pause panel; a volume still at 0 after the call shows that
        // Next did not restore it.
        AudioListener::SetVolume(0.0f);
        Time::timeScale = 0.0f;
        s.gp->Next();
        EXPECT_EQ(LevelSelection::LevelNo, c.levelAfter);
        EXPECT_EQ(AudioListener::volume(), 0.0f) << "Next leaves the sound alone";
        Time::timeScale = 1.0f;
        engine.Step();
        EXPECT_EQ(Active(), c.scene);
        // The volume is static and would carry over into the next row.
        AudioListener::SetVolume(1.0f);
    }
}

TEST_F(ExitTest, TheSkipRewardMarksTheLevelDoneAndGoesHomeExceptOnTheLast) {
    Load(4);
    s.gp->SoundOff();
    s.gp->levelSkipad();
    EXPECT_EQ(PlayerPrefs::GetInt("Level4"), 1);
    // The key is written for the level being left, before the number goes up: Level4 is saved,
    // then LevelNo becomes 5.
    EXPECT_FALSE(PlayerPrefs::HasKey("Level5"));
    EXPECT_EQ(LevelSelection::LevelNo, 5);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    engine.Step();
    EXPECT_EQ(Active(), "MainMenu");

    LevelSelection::LevelNo = 9;
    engine.LoadSceneNow(2);
    engine.Step();
    // Level 9 has no successor: it is still marked done, but neither the number nor the scene
    // changes.
    s.gp->levelSkipad();
    EXPECT_EQ(PlayerPrefs::GetInt("Level9"), 1);
    EXPECT_EQ(LevelSelection::LevelNo, 9);
    engine.Step();
    EXPECT_EQ(Active(), "GamePlay") << "the last level stays in the scene";
}

TEST_F(ExitTest, WithoutAnAdComponentTheAdButtonsDoNothing) {
    Load(2);
    s.gp->ShowAds();
    s.gp->SkipLevel();
    engine.Step();
    EXPECT_FALSE(PlayerPrefs::HasKey("Level2"));
    EXPECT_EQ(Active(), "GamePlay");
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

// A saved 0 becomes 1 and selects the wheel, a saved 1 becomes 0 and selects touch, and a missing
// key counts as 0. Other values, here 5 and -3, match neither case and leave both the key and the
// mode as they were.
TEST_F(ExitTest, TheControlToggleFlipsTheSavedChoice) {
    Load(2);
    const struct {
        int saved; // -1: missing
        MobileController before, after;
        int savedAfter;
    } cases[] = {
        {-1, MobileController::TouchScreen, MobileController::SteeringWheel, 1},
        {0, MobileController::TouchScreen, MobileController::SteeringWheel, 1},
        {1, MobileController::SteeringWheel, MobileController::TouchScreen, 0},
        {5, MobileController::SteeringWheel, MobileController::SteeringWheel, 5},
        {-3, MobileController::TouchScreen, MobileController::TouchScreen, -3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saved);
        PlayerPrefs::DeleteKey("Controlls");
        if (c.saved != -1)
            PlayerPrefs::SetInt("Controlls", c.saved);
        VehicleSettings::mobileController = c.before;
        s.gp->UIButtonController();
        EXPECT_EQ(VehicleSettings::mobileController, c.after);
        // The default of 99 keeps a missing key from passing as a saved 0.
        EXPECT_EQ(PlayerPrefs::GetInt("Controlls", 99), c.savedAfter);
    }
}

// The control component is attached while the scene is built. Once the pointer is null, Touch must
// leave the mode alone; the wheel is set first so that a change would show.
TEST_F(ExitTest, SteeringAndTouchGoThroughTheControlChoice) {
    Load(2, [](GameplayScene &sc) {
        sc.gp->UIControl = GameObject::Create("UIControl")->AddComponent<UIControl>();
    });
    s.gp->Steering();
    EXPECT_EQ(VehicleSettings::mobileController, MobileController::SteeringWheel);
    s.gp->Touch();
    EXPECT_EQ(VehicleSettings::mobileController, MobileController::TouchScreen);

    s.gp->UIControl = nullptr;
    VehicleSettings::mobileController = MobileController::SteeringWheel;
    s.gp->Touch();
    EXPECT_EQ(VehicleSettings::mobileController, MobileController::SteeringWheel);
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

TEST_F(ExitTest, SoundButtonsSetTheListenerVolume) {
    Load(2);
    s.gp->SoundOff();
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    s.gp->Sound();
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("SFXVolume")) << "not saved";
}

TEST_F(ExitTest, MusicButtonsPlayAndStopThePersistentMusic) {
    Load(2);
    s.gp->Music(); // no music object: nothing
    s.gp->MusicOff();
    EXPECT_EQ(ErrorLines(), 0) << Errors();

    AudioSource *music = nullptr;
    engine.Build([&] {
        GameObject *o = GameObject::Create("Music");
        o->AddComponent<MusicScript>();
        music = o->AddComponent<AudioSource>();
        // With playOnAwake off, isPlaying() can become true only through Music(). The clip is
        // 44100 * 60 samples at 44100 per second, one minute, so it does not run out during the
        // test.
        music->playOnAwake = false;
        music->clip = AudioClip::Create("tune", 44100 * 60, 1, 44100);
    });
    ASSERT_TRUE(MusicScript::instance);
    s.gp->Music();
    EXPECT_TRUE(music->isPlaying());
    s.gp->MusicOff();
    EXPECT_FALSE(music->isPlaying());

    // Home and back: the same music object answers.
    s.gp->Home();
    engine.Step();
    engine.LoadSceneNow(2);
    engine.Step();
    // MusicOff stopped the source before Home, so this playback is started by the new controller.
    // The pointer still holds because the music object outlives the scene change.
    s.gp->Music();
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(ExitTest, DriveHidesTheButtonAndStartsThePlacement) {
    Load(0);
    s.gp->DriveBtn->SetActive(true);
    s.gp->Drive();
    EXPECT_FALSE(s.gp->DriveBtn->activeSelf());
    EXPECT_TRUE(s.gp->BlackScreen->activeSelf()) << "placement runs its first step at once";
    // 1.3 s is a little more than the roughly 1.1 s that placement takes.
    engine.Simulate(1.3f);
    EXPECT_TRUE(s.car(1).enabled());
    EXPECT_TRUE(s.gp->StartEngineBtn->activeSelf());
    EXPECT_FALSE(s.gp->Farmer->activeSelf());
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

// Names absent from the method table cannot be reached through Invoke, so renaming a handler
// cannot silently break a delayed call. The Invoke below confirms it for Pause.
TEST_F(ExitTest, ButtonHandlersAreBoundNotNamed) {
    Load(2);
    for (const char *name : {"Pause",
                             "Resume",
                             "Sound",
                             "SoundOff",
                             "Music",
                             "MusicOff",
                             "UIButtonController",
                             "ShowAds",
                             "SkipLevel",
                             "Steering",
                             "Touch",
                             "LevelCompleteMethod",
                             "TrollyAttachScene",
                             "Drive",
                             "Next",
                             "Home",
                             "Restart",
                             "levelSkipad",
                             "Bluecube",
                             "BlueCubeFalse"})
        EXPECT_EQ(s.gp->Methods().Find(name), nullptr) << name;
    s.gp->Invoke("Pause", 0.0f);
    engine.Step();
    EXPECT_FALSE(s.gp->PausePanel->activeSelf()) << "a handler is not delayed by name";
}
