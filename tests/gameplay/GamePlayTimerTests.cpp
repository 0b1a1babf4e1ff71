// The level's count-down, the failure and the completion (without an ad component: every ad
// request is skipped and the rest runs).
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ShippedGameplay.h"
#include "platform/engine/Time.h"

using namespace fw;

namespace {

// Drives the gameplay controller through its count-down, failure and completion, then reads back
// the panels, texts, sounds and saved keys. A test builds the scene with Build, usually brings the
// level to its running state with Run, and then advances game time, in exact frames through Frame
// or in longer stretches through Simulate. Failure and completion are sequences that wait in game
// time, so many checks sit just before and just after a delay: 1 s for the failure, 5 s for the
// completion. The selected level and the saved keys are process-wide; the base fixture sets them
// afresh before each test.
constexpr float kFrame = Engine::kHeadlessFrame;

// Both members stay empty until Build fills them, so a test must call Build before it touches s or
// e.
struct TimerTest : GameplayTest {
    GameplayScene s;
    LevelEnd e;

    // The level number is set first because the controller may read it while the scene is being
    // built. LayLevelEnd runs before `more`, so a test can still remove or change what it laid,
    // such as an effect list or the percent label.
    void Build(int level, const std::function<void(GameplayScene &)> &more = {}) {
        LevelSelection::LevelNo = level;
        s = BuildGameplayScene(engine, [&](GameplayScene &sc) {
            e = LayLevelEnd(sc);
            if (more)
                more(sc);
        });
    }
    // Placement done, engine started, the instructions typed, OK pressed: the level runs.
    void Run() {
        engine.Simulate(1.3f);
        s.gp->EngineStart();
        engine.Simulate(0.5f);
        // The count-down starts here and no frame follows, so remainingTime is still the level's
        // full limit when Run returns: 60 + 10 * 2 = 80 s for level 2.
        s.gp->Ok();
    }
    // A frame of exactly `dt` game time.
    void Frame(float dt) { engine.Step(dt); }
};

// Counts exact matches over all the lines the log holds, including those from before the step
// under test, so callers compare a count taken before with one taken after.
int Count(const std::string &text) {
    int n = 0;
    for (const LogLine &l : Log::Lines())
        n += l.text == text;
    return n;
}

} // namespace

// ---- the count-down --------------------------------------------------------------------------

TEST_F(TimerTest, TimeLeftIsWrittenAsMinutesAndSecondsOfAtLeastTwoDigits) {
    Build(2);
    Run();
    // The fraction is dropped, not rounded: 125.9 gives 125 whole seconds, 125 / 60 = 2 and 125 %
    // 60 = 5, hence "02:05". Minutes do not roll over into hours, so 6000 s reads "100:00".
    const struct {
        float left;
        const char *shown;
    } cases[] = {{125.9f, "02:05"}, {125.5f, "02:05"},   {59.7f, "00:59"},
                 {60.0f, "01:00"},  {6000.0f, "100:00"}, {9.99f, "00:09"}};
    Time::timeScale = 0.0f; // frames of no game time: the text shows exactly what is left
    for (const auto &c : cases) {
        s.gp->StartLevelTimer(c.left);
        engine.Step();
        EXPECT_EQ(s.timer->text, c.shown) << c.left;
    }
    // Each case is above zero and no game time passes, so rewriting the text must not count as
    // running out.
    EXPECT_FALSE(s.gp->isFailTriggered);
}

TEST_F(TimerTest, TheTimerTextKeepsTheScenesTextUntilOk) {
    Build(2);
    engine.Simulate(1.3f);
    s.gp->EngineStart();
    engine.Simulate(3.0f);
    // This is the placeholder the scene builder wrote; 4.3 s have passed, yet neither the text nor
    // the 80 s limit has moved.
    EXPECT_EQ(s.timer->text, "--:--");
    EXPECT_FLOAT_EQ(s.gp->remainingTime, 80.0f);

    s.gp->Ok();
    // 80 - 0.5 leaves 79.5 s, shown as its 79 whole seconds: one minute and 19.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(s.gp->remainingTime, 79.5f);
    EXPECT_EQ(s.timer->text, "01:19");
}

TEST_F(TimerTest, EachFrameLogsTheVehicleIndexAndLowersTotalTime) {
    Build(2);
    Run();
    // The fixture selects vehicle 1, so that is the logged text. Frames run earlier may have
    // logged it too, hence the difference.
    const int before = Count("1");
    const float total = s.gp->TotalTime;
    for (int i = 0; i < 3; ++i)
        Frame(0.25f);
    EXPECT_EQ(Count("1"), before + 3);
    EXPECT_FLOAT_EQ(s.gp->TotalTime, total - 0.75f);
}

TEST_F(TimerTest, AFrameThatOvershootsZeroShowsZeroAndFailsOnce) {
    Build(2);
    Run();
    s.gp->StartLevelTimer(0.5f);
    // 0.5 - 0.6 would leave -0.1 s; the remainder is held at zero so that neither the text nor the
    // field goes negative.
    Frame(0.6f);
    EXPECT_EQ(s.timer->text, "00:00");
    EXPECT_EQ(s.gp->remainingTime, 0.0f);
    EXPECT_TRUE(s.gp->isFailTriggered);
    EXPECT_FALSE(s.gp->isTimerRunning);
    EXPECT_EQ(s.gp->RunningSequenceCount(), 1) << "one failure";

    // 0.9 s is short of the failure's 1 s wait; the 0.2 s further on pass it. Panel, mute and the
    // spent allowance come only after the wait.
    engine.Simulate(0.9f);
    EXPECT_FALSE(s.gp->FailPanel->activeSelf()) << "the failure waits 1 s";
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    engine.Simulate(0.2f);
    EXPECT_TRUE(s.gp->FailPanel->activeSelf());
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FALSE(s.gp->AdS) << "the allowance is spent without an ad component too";
    EXPECT_EQ(s.gp->RunningSequenceCount(), 0);
    EXPECT_EQ(Time::timeScale, 1.0f) << "the failure leaves the time scale alone";
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

TEST_F(TimerTest, ALimitOfZeroFailsOnTheFirstFrameAfterOk) {
    // Changed inside the scene build, so the controller finds a limit of zero from its creation
    // on.
    Build(2, [](GameplayScene &sc) { sc.gp->LevelTime.at(2) = 0.0f; });
    engine.Simulate(1.3f);
    s.gp->EngineStart();
    // Nothing is left on the clock during these two seconds, but running out is only judged once
    // the timer runs.
    engine.Simulate(2.0f);
    EXPECT_FALSE(s.gp->isFailTriggered) << "not before OK";
    s.gp->Ok();
    engine.Step();
    EXPECT_TRUE(s.gp->isFailTriggered);
    EXPECT_EQ(s.timer->text, "00:00");
}

TEST_F(TimerTest, PauseFreezesTheCountDown) {
    Build(2);
    Run();
    s.gp->Pause();
    // Ten seconds simulated under pause must cost nothing, and Resume must not catch up on them:
    // the next 1 s frame takes 80 to 79.
    engine.Simulate(10.0f);
    EXPECT_FLOAT_EQ(s.gp->remainingTime, 80.0f);
    s.gp->Resume();
    Frame(1.0f);
    EXPECT_FLOAT_EQ(s.gp->remainingTime, 79.0f);
}

TEST_F(TimerTest, ACrashThenTheTimeRunningOutFailsTwiceAndTheSecondChangesNothing) {
    Build(2);
    Run();
    fw::GameObject &vehicle = *s.vehicle(1);
    auto *onVehicle = vehicle.GetComponent<Player>();
    // The sequence is started on the vehicle's component, not on the controller, and it does not
    // go through the timer's own trigger, so isFailTriggered stays false.
    onVehicle->StartSequence(s.gp->Fail()); // the crash
    engine.Simulate(1.1f);
    EXPECT_TRUE(s.gp->FailPanel->activeSelf());
    EXPECT_FALSE(s.gp->AdS);
    EXPECT_FALSE(s.gp->isFailTriggered) << "a crash leaves the timer running";
    EXPECT_TRUE(s.gp->isTimerRunning);

    // Raising the volume again makes the second failure's mute visible; otherwise the zero could
    // be left over from the first.
    AudioListener::SetVolume(1.0f); // e.g. the sound button
    s.gp->StartLevelTimer(0.1f);
    // 0.1 s to run out plus the 1 s wait is 1.1 s, so 1.3 s covers the whole second failure.
    engine.Simulate(1.3f);
    EXPECT_TRUE(s.gp->isFailTriggered);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(s.gp->FailPanel->activeSelf());
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

TEST_F(TimerTest, ACrashFailureEndsUnseenWhenItsVehicleIsPutAway) {
    Build(2);
    Run();
    s.vehicle(1)->GetComponent<Player>()->StartSequence(s.gp->Fail());
    engine.Simulate(0.5f);
    // A sequence lives only as long as the object that runs it is active. Hiding the vehicle
    // halfway through the 1 s wait drops the rest, so no panel shows, the allowance is kept and
    // the sound stays on.
    s.vehicle(1)->SetActive(false);
    engine.Simulate(1.0f);
    EXPECT_FALSE(s.gp->FailPanel->activeSelf());
    EXPECT_TRUE(s.gp->AdS);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

// ---- progress text ---------------------------------------------------------------------------

TEST_F(TimerTest, ProgressIsAWholePercentRoundedHalfAwayFromZero) {
    Build(2);
    engine.Step();
    // The edge cases are 2 of 400, exactly 0.5 %, which goes up to 1 %, and the pair around the
    // half: 4 of 900 is 0.44 % and 5 of 900 is 0.56 %. A maximum of zero must read 0% instead of
    // dividing by it.
    const struct {
        float value, maximum;
        const char *shown;
    } cases[] = {{450, 900, "50%"}, {1, 900, "0%"}, {2, 400, "1%"},    {900, 900, "100%"},
                 {5, 900, "1%"},    {4, 900, "0%"}, {250, 500, "50%"}, {0, 400, "0%"},
                 {0, 0, "0%"},      {7, 0, "0%"}}; // no work units: the hidden bar reads 0%
    for (const auto &c : cases) {
        s.progress->SetMaxValue(c.maximum);
        s.progress->SetValue(c.value);
        engine.Step();
        EXPECT_EQ(e.percentage->text, c.shown) << c.value << " of " << c.maximum;
    }
}

TEST_F(TimerTest, WithoutAPercentLabelTheFrameGoesOn) {
    // The label is optional: without it the frame must still lower the timer and log no error.
    Build(2, [](GameplayScene &sc) { sc.gp->percentageText = nullptr; });
    Run();
    Frame(1.0f);
    EXPECT_FLOAT_EQ(s.gp->remainingTime, 79.0f);
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

// ---- completion ------------------------------------------------------------------------------

TEST_F(TimerTest, CompletionStopsTheVehiclePlaysFireworksThenPaysAndShowsThePanel) {
    PlayerPrefs::SetInt("TotalCash", 1200);
    Build(2);
    Run();
    // Replaces the level's limit with a time whose minutes and seconds are easy to tell apart on
    // the complete panel later.
    s.gp->StartLevelTimer(125.5f);
    s.gp->ControlButtons->SetActive(true);
    // The sequence runs up to its first wait inside this call, which is why the checks below need
    // no frame in between.
    s.gp->StartSequence(s.gp->Complete());

    EXPECT_TRUE(s.gp->isLevelCompleted);
    EXPECT_FALSE(s.gp->ControlButtons->activeSelf());
    EXPECT_EQ(s.body(1).drag, 20.0f);
    // Effects are indexed by the chosen vehicle, so only entry 1 may show.
    EXPECT_TRUE(s.gp->Particals.at(1)->child(0).activeSelf());
    EXPECT_FALSE(s.gp->Particals.at(0)->child(0).activeSelf());
    for (const auto &t : s.gp->Level3Triggers)
        EXPECT_FALSE(t->activeSelf());
    EXPECT_TRUE(s.gp->Level2Triggers.at(0)->activeSelf()) << "another level's triggers";
    EXPECT_FALSE(s.car(1).engineAudio);
    EXPECT_TRUE(e.fireworks->isPlaying());

    // The reward, the saved key and the panel wait for the fireworks' 5 s; 4.9 s is just short and
    // the 0.2 s below go past.
    engine.Simulate(4.9f);
    EXPECT_FLOAT_EQ(s.gp->remainingTime, 125.5f) << "the timer is frozen";
    EXPECT_FALSE(s.gp->CompletePanel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 1200);

    engine.Simulate(0.2f);
    EXPECT_FALSE(e.fireworks->isPlaying());
    EXPECT_EQ(e.completeTimer->text, "02:05");
    // The completion adds 500 to the 1200 saved at the start, and both cash labels follow.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 1700);
    EXPECT_EQ(s.cash.at(0)->text, "1700");
    EXPECT_EQ(s.cash.at(1)->text, "1700");
    EXPECT_FALSE(s.gp->BlackScreen->activeSelf());
    EXPECT_FALSE(s.gp->Particals.at(1)->child(0).activeSelf());
    EXPECT_TRUE(s.gp->CompletePanel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Level2"), 1);
    EXPECT_TRUE(e.completeSound->isPlaying());
    EXPECT_EQ(s.gp->RunningSequenceCount(), 0);
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

struct Extras {
    int level;
    const char *name;
};

class CompletionExtras : public TimerTest, public ::testing::WithParamInterface<Extras> {};

TEST_P(CompletionExtras, EachLevelAppliesOnlyItsOwnExtras) {
    const int level = GetParam().level;
    Build(level);
    Run();
    s.gp->StartSequence(s.gp->Complete());
    TestGamePlay &g = *s.gp;
    for (int i = 0; i < 2; ++i) {
        // The list names run one ahead of the level number: level 1 hides Level2Triggers, level 2
        // hides Level3Triggers, level 3 shows child 0 of Level4Triggers and level 5 shows
        // Level6Triggers.
        EXPECT_EQ(g.Level2Triggers.at(i)->activeSelf(), level != 1);
        EXPECT_EQ(g.Level3Triggers.at(i)->activeSelf(), level != 2);
        EXPECT_EQ(g.Level4Triggers.at(i)->child(0).activeSelf(), level == 3);
        EXPECT_EQ(g.Level6Triggers.at(i)->activeSelf(), level == 5);
        const glm::vec3 at = g.Level6Triggers.at(i)->child(0).transform().position();
        // The scene lays child 0 at y -3; only level 5 raises it to 1.25.
        EXPECT_FLOAT_EQ(at.y, level == 5 ? 1.25f : -3.0f);
        EXPECT_FLOAT_EQ(at.x, 2.0f * i) << "x and z stay";
        EXPECT_FLOAT_EQ(at.z, 8.0f);
    }
    // The harvest level shows the harvester's effect; the chosen vehicle's stays hidden.
    EXPECT_EQ(g.ParticalsHarv->child(0).activeSelf(), level == 6);
    EXPECT_EQ(g.Particals.at(1)->child(0).activeSelf(), level != 6);
    if (level == 6) {
        EXPECT_EQ(s.harvester->GetComponent<Rigidbody>()->drag, 20.0f) << "the driven harvester";
        EXPECT_FALSE(s.harvester->GetComponent<CarController>()->engineAudio);
    }

    engine.Simulate(5.1f);
    EXPECT_TRUE(g.CompletePanel->activeSelf());
    EXPECT_FALSE(g.ParticalsHarv->child(0).activeSelf());
    EXPECT_FALSE(g.Particals.at(1)->child(0).activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Level" + std::to_string(level)), 1);
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

INSTANTIATE_TEST_SUITE_P(Levels, CompletionExtras,
                         ::testing::Values(Extras{1, "L2Triggers"}, Extras{2, "L3Triggers"},
                                           Extras{3, "L4Triggers"}, Extras{4, "none"},
                                           Extras{5, "L6Triggers"}, Extras{6, "harvest"},
                                           Extras{9, "none"}),
                         [](const auto &info) {
                             // Test names must be unique within the suite, so a level may appear
                             // only once in the list above.
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(TimerTest, WalkInCompletionPutsLevelAndVehicleAwayBehindTheCover) {
    Build(0);
    engine.Simulate(0.2f);
    // A walk-in level needs this step before the engine can be started, so Run does not fit here.
    s.gp->Drive(); // the farmer took vehicle 1
    engine.Simulate(1.3f);
    s.gp->EngineStart();
    s.gp->Ok();
    s.gp->StartSequence(s.gp->Complete());

    EXPECT_EQ(s.body(1).drag, 20.0f);
    // The cover is up while the level still shows; the level and vehicle go only afterwards,
    // within the next 0.1 s.
    EXPECT_TRUE(s.gp->BlackScreen->activeSelf());
    EXPECT_TRUE(s.levels.at(0)->activeSelf());
    engine.Simulate(0.1f);
    EXPECT_FALSE(s.levels.at(0)->activeSelf());
    EXPECT_FALSE(s.vehicle(1)->activeSelf());
    EXPECT_TRUE(s.gp->MachineAttachScene.at(1)->activeSelf());
    EXPECT_FALSE(s.gp->MachineAttachScene.at(0)->activeSelf());
    EXPECT_TRUE(s.gp->Particals.at(1)->child(0).activeSelf());
    EXPECT_FALSE(s.car(1).engineAudio) << "the taken vehicle is still the player's";

    engine.Simulate(5.0f);
    EXPECT_TRUE(s.gp->CompletePanel->activeSelf());
    EXPECT_FALSE(s.gp->MachineAttachScene.at(1)->activeSelf());
    EXPECT_FALSE(s.gp->BlackScreen->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Level0"), 1);
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

TEST_F(TimerTest, PausingDuringTheFireworksHoldsThePanel) {
    Build(2);
    Run();
    s.gp->StartSequence(s.gp->Complete());
    engine.Simulate(2.0f);
    s.gp->Pause();
    engine.Simulate(10.0f);
    s.gp->Resume();
    // 2.0 + 2.9 = 4.9 s of game time, still under the 5 s; the paused ten seconds do not count.
    engine.Simulate(2.9f);
    EXPECT_FALSE(s.gp->CompletePanel->activeSelf());
    engine.Simulate(0.2f);
    EXPECT_TRUE(s.gp->CompletePanel->activeSelf());
}

TEST_F(TimerTest, ASecondCompletionPaysAgainAndWritesTheSameKey) {
    Build(3);
    Run();
    s.gp->LevelCompleteMethod();
    // The second completion starts while the first is still waiting. Both run to their end, so the
    // empty purse gets 500 twice, while the level key is simply set to 1 again.
    engine.Simulate(1.0f);
    s.gp->LevelCompleteMethod();
    engine.Simulate(5.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 1000);
    EXPECT_EQ(PlayerPrefs::GetInt("Level3"), 1);
    EXPECT_TRUE(s.gp->CompletePanel->activeSelf());
}

TEST_F(TimerTest, ACompletionAfterTheTimeRanOutStillCompletes) {
    Build(2);
    Run();
    s.gp->StartLevelTimer(0.0f);
    // Covers the frame that fails and the 1 s wait, so the fail panel is up before the completion
    // starts.
    engine.Simulate(1.2f);
    ASSERT_TRUE(s.gp->FailPanel->activeSelf());
    s.gp->LevelCompleteMethod();
    engine.Simulate(5.1f);
    EXPECT_TRUE(s.gp->CompletePanel->activeSelf());
    EXPECT_TRUE(s.gp->FailPanel->activeSelf()) << "both panels show";
    EXPECT_EQ(e.completeTimer->text, "00:00");
    EXPECT_EQ(PlayerPrefs::GetInt("Level2"), 1);
}

TEST_F(TimerTest, AFullPurseIsCappedNotWrapped) {
    // Adding 500 here would pass INT_MAX by 400.
    PlayerPrefs::SetInt("TotalCash", INT_MAX - 100);
    Build(2);
    Run();
    s.gp->LevelCompleteMethod();
    engine.Simulate(5.1f);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), INT_MAX);
}

TEST_F(TimerTest, AMissingEffectEndsOnlyTheCompletion) {
    // With the list empty, the completion breaks off at the effect step: one logged error, no
    // panel and no saved key.
    Build(2, [](GameplayScene &sc) { sc.gp->Particals.clear(); });
    auto *counter = GameObject::Create("Counter")->AddComponent<FrameCounter>();
    Run();
    s.gp->LevelCompleteMethod();
    EXPECT_EQ(ErrorLines(), 1) << Errors();
    EXPECT_TRUE(s.gp->isLevelCompleted) << "steps already done stay done";
    // Read after the error, so a higher count later proves that frames still run to their end.
    const int late = counter->lateUpdates;
    engine.Simulate(6.0f);
    EXPECT_GT(counter->lateUpdates, late);
    EXPECT_FALSE(s.gp->CompletePanel->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("Level2"));
    EXPECT_FLOAT_EQ(s.gp->remainingTime, 80.0f) << "frozen";
}

TEST_F(TimerTest, WithoutAPlayerVehicleTheOtherLevelsStopAtTheFirstStep) {
    Build(2);
    Run();
    VehicleSceneManager::DeRegisterPlayerVehicle();
    // Shown first so that hiding them is visible: that step comes before the one that needs the
    // vehicle, where the sequence ends.
    s.gp->ControlButtons->SetActive(true);
    s.gp->LevelCompleteMethod();
    EXPECT_EQ(ErrorLines(), 1) << Errors();
    EXPECT_FALSE(s.gp->ControlButtons->activeSelf());
    EXPECT_FALSE(e.fireworks->isPlaying());
    EXPECT_EQ(s.gp->RunningSequenceCount(), 0);
}
