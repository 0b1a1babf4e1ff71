// The level start: creation, first frame, placement by level, engine start, the typed
// instructions, OK and the labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ShippedGameplay.h"
#include "platform/engine/Time.h"

using namespace fw;

namespace {

// Builds the gameplay scene, lets simulated time run and checks what the controller has done by
// then. A level goes through creation, a first frame that starts placement or the walk-in,
// placement behind the cover, EngineStart, typed instructions and Ok. LevelSelection::LevelNo and
// Garage::_index steer that path and are static, so tests that need other values set them before
// building. Sequences advance with engine.Step() or Simulate(), while direct calls such as
// EngineStart take effect at once. The failure tests break one list and check which steps before
// and after the failed lookup were done.
constexpr float kFrame = Engine::kHeadlessFrame;

// Rotations are compared by the angle between them rather than by component, since a quaternion
// and its negative describe the same turn. The object's name goes into the message because one
// test may check several objects.
void ExpectAtMarker(const GameObject &o, const GameObject &marker) {
    const glm::vec3 p = o.transform().position();
    const glm::vec3 m = marker.transform().position();
    EXPECT_NEAR(p.x, m.x, 1e-3f) << o.name;
    EXPECT_NEAR(p.y, m.y, 1e-3f) << o.name;
    EXPECT_NEAR(p.z, m.z, 1e-3f) << o.name;
    EXPECT_NEAR(Quat::Angle(o.transform().rotation(), marker.transform().rotation()), 0.0f, 0.05f)
        << o.name;
}

// ---- creation and first frame --------------------------------------------------------------

// The run-time state is the controller's own: the level's other components cannot reach it.
// clang-format off
template <class T>
concept OpensRunState = requires(T &g) { g.TotalTime; } || requires(T &g) { g.AdS; } ||
                        requires(T &g) { g.isLevelCompleted; } ||
                        requires(T &g) { g.remainingTime; } ||
                        requires(T &g) { g.isFailTriggered; } ||
                        requires(T &g) { g.isTimerRunning; };
// clang-format on
static_assert(!OpensRunState<GamePlay>);
// Shows that the concept can be met at all; otherwise the check on GamePlay could pass just
// because the member names no longer exist. One reachable member is enough to meet it, so GamePlay
// has to hide all six.
static_assert(OpensRunState<TestGamePlay>);

// Creation and the first frame are checked apart. Creation registers the instance, clears the
// static engine flag and leaves the timer marked as running; the first frame stops the timer and
// sets the time scale back to 1.
TEST_F(GameplayTest, CreationRegistersClearsEngineAndLoadsTheTimeLimit) {
    GamePlay::Engine = true; // left set by an earlier level
    auto s = BuildGameplayScene(engine);
    EXPECT_EQ(GamePlay::Instance.get(), s.gp);
    EXPECT_FALSE(GamePlay::Engine);
    EXPECT_TRUE(s.gp->AdS);
    EXPECT_FLOAT_EQ(s.gp->remainingTime, 80.0f); // LevelTime[2]
    EXPECT_TRUE(s.gp->isTimerRunning);
    EXPECT_FALSE(s.gp->isFailTriggered);

    Time::timeScale = 0.0f; // arriving from a paused level
    engine.Step();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(s.gp->isTimerRunning) << "the timer waits for OK";
}

TEST_F(GameplayTest, ASecondControllerInTheSceneLeavesInstanceAtTheFirst) {
    auto s = BuildGameplayScene(engine);
    TestGamePlay *second = nullptr;
    engine.Build([&] {
        auto *o = GameObject::Create("GamePlay2");
        second = o->AddComponent<TestGamePlay>();
        // Three entries, so that the lookup for level 2 succeeds and the second controller is
        // created without an error.
        second->LevelTime = {1, 2, 3};
    });
    EXPECT_EQ(GamePlay::Instance.get(), s.gp);
    // The second controller still goes through its own creation; it just does not take over
    // Instance.
    EXPECT_TRUE(second->AdS);
}

TEST_F(GameplayTest, EachLoadOfTheSceneRegistersItsOwnControllerAndSilencesTheEngine) {
    TestGamePlay *current = nullptr;
    int loads = 0;
    engine.RegisterScene("GamePlay", 2, [&] {
        current = BuildGameplayScene(engine).gp;
        ++loads;
    });
    engine.LoadSceneNow(2);
    // The id is kept instead of the pointer: the first controller is destroyed on reload, and a
    // new one could be given the same address.
    const std::uint64_t first = current->InstanceId();
    EXPECT_EQ(GamePlay::Instance.get(), current);
    engine.Simulate(1.5f);
    current->EngineStart();
    EXPECT_TRUE(GamePlay::Engine);

    engine.LoadScene("GamePlay"); // Restart
    // LoadScene waits for the next step, unlike LoadSceneNow above.
    engine.Step();
    ASSERT_EQ(loads, 2);
    ASSERT_NE(current->InstanceId(), first);
    EXPECT_EQ(GamePlay::Instance.get(), current) << "the earlier controller died with its scene";
    EXPECT_FALSE(GamePlay::Engine) << "the new level stays silent until its own engine start";
}

// An enabled car is not enough for sound: the hook also asks for the static engine flag, which
// EngineStart sets. The step afterwards lets the car act on it.
TEST_F(GameplayTest, EngineSoundWaitsForTheEngineStartButton) {
    auto s = BuildGameplayScene(engine);
    engine.Simulate(1.5f); // placed and awake
    ASSERT_TRUE(s.vehicle(1)->activeSelf());
    ASSERT_TRUE(s.car(1).enabled());
    EXPECT_FALSE(VehicleHooks::EngineSoundAllowed());
    EXPECT_FALSE(s.car(1).engineSound().playing);

    s.gp->EngineStart();
    engine.Step();
    EXPECT_TRUE(VehicleHooks::EngineSoundAllowed());
    EXPECT_TRUE(s.car(1).engineSound().playing);
}

// ---- placement by level --------------------------------------------------------------------

struct PlacedLevel {
    int level;
    // Expected maxValue of the progress bar after EngineStart; levels 4, 7 and 9 expect 0.
    float progressMaximum;
};

class PlacementByLevel : public GameplayTest, public ::testing::WithParamInterface<PlacedLevel> {};

// The level number picks the marker, the cube position, the level object and the time, while the
// vehicle index picks the guide line and tool. Everything before EngineStart is the result of
// placement alone. The checks after it run without another step, so EngineStart must do that work
// within the call.
TEST_P(PlacementByLevel, ChosenVehicleStartsAtTheLevelsMarker) {
    LevelSelection::LevelNo = GetParam().level;
    auto s = BuildGameplayScene(engine, WakeVehicles);
    engine.Simulate(1.3f);

    EXPECT_EQ(ErrorLines(), 0) << Errors();
    EXPECT_TRUE(s.vehicle(1)->activeSelf());
    EXPECT_FALSE(s.vehicle(0)->activeSelf()) << "the other vehicles are put away";
    ExpectAtMarker(*s.vehicle(1), *s.positions.at(GetParam().level));
    // Part 3 is switched on for the chosen vehicle, while part 4 goes off on both vehicles.
    EXPECT_TRUE(s.part(1, 3).activeSelf());
    EXPECT_FALSE(s.part(0, 4).activeSelf());
    EXPECT_FALSE(s.part(1, 4).activeSelf());
    EXPECT_TRUE(s.car(1).enabled());
    EXPECT_FALSE(s.car(0).enabled());
    EXPECT_FALSE(s.body(1).isKinematic);
    EXPECT_TRUE(s.rccCamera->enabled());
    EXPECT_FALSE(s.gp->BlackScreen->activeSelf());
    EXPECT_TRUE(s.gp->StartEngineBtn->activeSelf());
    EXPECT_FALSE(s.harvester->activeSelf());
    EXPECT_FALSE(s.gp->Levels.at(GetParam().level)->activeSelf()) << "shown at engine start";

    s.gp->EngineStart();
    EXPECT_EQ(s.progress->maxValue(), GetParam().progressMaximum);
    EXPECT_EQ(s.progress->value(), 0.0f);
    EXPECT_TRUE(s.gp->Levels.at(GetParam().level)->activeSelf());
    EXPECT_TRUE(s.lines.at(1)->child(0).activeSelf()) << "the chosen vehicle's guide line";
    EXPECT_FALSE(s.lines.at(0)->child(0).activeSelf());
    // The chosen vehicle's tool belongs to level 1; in the other levels it must stay hidden.
    EXPECT_EQ(s.tools.at(1)->child(0).activeSelf(), GetParam().level == 1);
    ExpectAtMarker(*s.cube, *s.cubePositions.at(GetParam().level));
    // The scene's time limits rise by 10 per level: level 2 gives 80, level 9 gives 150.
    EXPECT_FLOAT_EQ(s.gp->TotalTime, 60.0f + 10.0f * GetParam().level);
    EXPECT_TRUE(s.gp->StartEngineBtn->activeSelf()) << "the button's own binding hides it";
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

// Levels 0 and 6 are left out because they follow other paths, the walk-in and the harvester, and
// have tests of their own.
INSTANTIATE_TEST_SUITE_P(
    Levels, PlacementByLevel,
    ::testing::Values(PlacedLevel{1, 900}, PlacedLevel{2, 900}, PlacedLevel{3, 500},
                      PlacedLevel{4, 0}, PlacedLevel{5, 400}, PlacedLevel{7, 0}, PlacedLevel{9, 0}),
    [](const auto &info) { return "Level" + std::to_string(info.param.level); });

// Level 6 uses the harvester in place of the chosen vehicle. That vehicle's car is enabled during
// the build so that finding it disabled later proves the switch turned it off. Its body must still
// end up non-kinematic, although the vehicle is put away.
TEST_F(GameplayTest, HarvestLevelDrivesTheHarvesterAndPutsTheChosenVehicleAway) {
    LevelSelection::LevelNo = 6;
    auto s = BuildGameplayScene(engine, [](GameplayScene &sc) {
        WakeVehicles(sc);
        sc.car(1).SetEnabled(true);
    });
    engine.Simulate(1.3f);

    EXPECT_EQ(ErrorLines(), 0) << Errors();
    EXPECT_TRUE(s.harvester->activeSelf());
    ExpectAtMarker(*s.harvester, *s.positions.at(6));
    EXPECT_TRUE(s.harvester->GetComponent<CarController>()->enabled());
    EXPECT_TRUE(s.redCube->child(0).activeSelf());
    EXPECT_FALSE(s.vehicle(1)->activeSelf());
    EXPECT_FALSE(s.car(1).enabled());
    EXPECT_FALSE(s.body(1).isKinematic);
    // The chase camera gets its own distance and height for the harvester.
    EXPECT_EQ(s.chase->distance, 14.0f);
    EXPECT_EQ(s.chase->height, 5.0f);
    EXPECT_TRUE(s.gp->StartEngineBtn->activeSelf());

    s.gp->EngineStart();
    EXPECT_EQ(s.progress->maxValue(), 400.0f);
}

// Level 0 has two stages. The first frame hands control to the farmer and wakes the parked
// vehicles one frame later; nothing more happens until DriveCall runs. That sequence then takes
// the chosen vehicle without moving it and, unlike placement in the other levels, leaves the other
// vehicle active.
TEST_F(GameplayTest, WalkInLevelLetsTheFarmerWalkAndWakesEveryVehicleWhereItIsParked) {
    LevelSelection::LevelNo = 0;
    auto s = BuildGameplayScene(engine);
    const glm::vec3 parked0 = s.vehicle(0)->transform().position();
    const glm::vec3 parked1 = s.vehicle(1)->transform().position();

    engine.Step();
    EXPECT_TRUE(s.gp->Farmer->activeSelf());
    EXPECT_TRUE(s.gp->joystickk->activeSelf());
    EXPECT_TRUE(s.gp->DragImage->activeSelf());
    EXPECT_TRUE(s.part(0, 4).activeSelf());
    EXPECT_TRUE(s.part(1, 4).activeSelf());
    EXPECT_FALSE(s.vehicle(0)->activeSelf()) << "woken on the next frame";
    engine.Step();
    EXPECT_TRUE(s.vehicle(0)->activeSelf());
    EXPECT_TRUE(s.vehicle(1)->activeSelf());

    // No placement of its own: it waits for the Drive button.
    engine.Simulate(3.0f);
    EXPECT_FALSE(s.gp->BlackScreen->activeSelf());
    EXPECT_FALSE(s.gp->StartEngineBtn->activeSelf());
    EXPECT_FALSE(s.rccCamera->enabled());
    EXPECT_FALSE(s.car(1).enabled());

    // Drive: the chosen vehicle is taken where it stands.
    s.gp->StartSequence(s.gp->DriveCall());
    EXPECT_TRUE(s.gp->BlackScreen->activeSelf());
    // DriveCall has the same timing as placement, so 1.3 s again covers it.
    engine.Simulate(1.3f);
    EXPECT_EQ(ErrorLines(), 0) << Errors();
    EXPECT_FALSE(s.gp->Farmer->activeSelf());
    EXPECT_FALSE(s.gp->joystickk->activeSelf());
    EXPECT_FALSE(s.gp->DragImage->activeSelf());
    EXPECT_TRUE(s.rccCamera->enabled());
    EXPECT_TRUE(s.part(1, 3).activeSelf());
    EXPECT_FALSE(s.part(0, 3).activeSelf());
    EXPECT_FALSE(s.part(0, 4).activeSelf());
    EXPECT_FALSE(s.part(1, 4).activeSelf());
    EXPECT_TRUE(s.car(1).enabled());
    EXPECT_FALSE(s.car(0).enabled());
    EXPECT_FALSE(s.body(1).isKinematic);
    EXPECT_TRUE(s.vehicle(0)->activeSelf());
    EXPECT_TRUE(s.vehicle(1)->activeSelf());
    // The parked positions were read before the first frame, so a move at any stage of the test
    // would show here.
    EXPECT_NEAR(glm::distance(s.vehicle(0)->transform().position(), parked0), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(s.vehicle(1)->transform().position(), parked1), 0.0f, 1e-3f);
    EXPECT_FALSE(s.gp->BlackScreen->activeSelf());
    EXPECT_TRUE(s.gp->StartEngineBtn->activeSelf());

    s.gp->EngineStart();
    EXPECT_EQ(s.progress->maxValue(), 0.0f);
}

// The order is cover up, 0.1 s wait, pose and camera, vehicle awake one frame later, cover down at
// about 1.1 s. Posing the vehicle while it sleeps means it first runs at its marker.
TEST_F(GameplayTest, PlacementRunsAboutOnePointOneSecondsBehindTheCover) {
    auto s = BuildGameplayScene(engine);
    engine.Step(); // first frame: the cover goes up at once
    const double begun = Time::time;
    EXPECT_TRUE(s.gp->BlackScreen->activeSelf());
    EXPECT_FALSE(s.rccCamera->enabled());

    double placedAt = -1, hiddenAt = -1;
    std::int64_t placedFrame = -1, wokenFrame = -1;
    // The limit of 120 frames, 2 s, ends the loop if the cover never comes down; hiddenAt then
    // stays -1 and the assertion below fails. The -1 marks also make each event count just the
    // first time.
    for (int i = 0; i < 120 && hiddenAt < 0; ++i) {
        engine.Step();
        if (placedAt < 0 && s.rccCamera->enabled()) {
            placedAt = Time::time;
            placedFrame = Time::frameCount;
            // At its pose already, but still asleep.
            ExpectAtMarker(*s.vehicle(1), *s.positions.at(2));
            EXPECT_FALSE(s.vehicle(1)->activeSelf());
        }
        if (wokenFrame < 0 && s.vehicle(1)->activeSelf())
            wokenFrame = Time::frameCount;
        if (!s.gp->BlackScreen->activeSelf())
            hiddenAt = Time::time;
    }
    ASSERT_GE(placedAt, 0);
    ASSERT_GE(hiddenAt, 0);
    EXPECT_GE(placedAt - begun, 0.1 - 1e-6);
    // A wait ends on a frame, so it may run up to one frame long; the 1e-6 allows for rounding in
    // the summed time. The bound for hiddenAt allows two frames because it spans more than one
    // wait.
    EXPECT_LT(placedAt - begun, 0.1 + kFrame);
    EXPECT_EQ(wokenFrame, placedFrame + 1) << "the vehicle wakes on the next frame";
    EXPECT_GE(hiddenAt - begun, 1.1 - 1e-6);
    EXPECT_LT(hiddenAt - begun, 1.1 + 2 * kFrame);
    EXPECT_TRUE(s.gp->StartEngineBtn->activeSelf());
}

TEST_F(GameplayTest, PausedPlacementHoldsItsWaits) {
    auto s = BuildGameplayScene(engine);
    // This frame has to come before the pause: it sets the time scale to 1 and would undo a 0 set
    // earlier.
    engine.Step();
    Time::timeScale = 0.0f;
    // Three seconds of frames at scale 0 add no game time, so even the first 0.1 s wait must not
    // end.
    engine.Simulate(3.0f);
    EXPECT_TRUE(s.gp->BlackScreen->activeSelf());
    EXPECT_FALSE(s.rccCamera->enabled());
    Time::timeScale = 1.0f;
    engine.Simulate(1.2f);
    EXPECT_FALSE(s.gp->BlackScreen->activeSelf());
}

// ---- failures end only their step -----------------------------------------------------------

TEST_F(GameplayTest, AVehicleIndexBeyondTheListEndsOnlyThePlacementStep) {
    // An index past the vehicle list makes the lookup fail inside the placement sequence.
    Garage::_index = 5;
    FrameCounter *counter = nullptr;
    auto s = BuildGameplayScene(engine, [&](GameplayScene &sc) {
        WakeVehicles(sc);
        counter = GameObject::Create("Counter")->AddComponent<FrameCounter>();
    });
    engine.Simulate(0.5f);
    EXPECT_EQ(ErrorLines(), 1) << Errors();
    // Half a second is 30 frames at 60 per second, and the total after 2 s more is 150. A failure
    // that cut a frame short would leave the count lower.
    EXPECT_EQ(counter->lateUpdates, 30) << "every frame ran to its end";
    // The step stopped at the vehicle lookup: the vehicles were already put away, nothing after.
    EXPECT_FALSE(s.vehicle(0)->activeSelf());
    EXPECT_FALSE(s.vehicle(1)->activeSelf());
    EXPECT_TRUE(s.rccCamera->enabled());
    engine.Simulate(2.0f);
    // Still one error: the failed sequence is dropped, not tried again on later frames.
    EXPECT_EQ(ErrorLines(), 1);
    EXPECT_TRUE(s.gp->BlackScreen->activeSelf()) << "the rest of the sequence never ran";
    EXPECT_FALSE(s.gp->StartEngineBtn->activeSelf());
    EXPECT_EQ(counter->lateUpdates, 150);
}

// With index -1 there is no chosen vehicle. The harvester branch checks for that and goes on, so
// the harvester is placed and enabled before the single error is logged.
TEST_F(GameplayTest, HarvesterSwitchTestsTheVehicleIndexItself) {
    LevelSelection::LevelNo = 6;
    Garage::_index = -1;
    auto s = BuildGameplayScene(engine);
    engine.Simulate(0.5f);
    // The switch skipped the vehicle and placed the harvester; the step failed at the next
    // unguarded lookup.
    EXPECT_EQ(ErrorLines(), 1) << Errors();
    EXPECT_TRUE(s.harvester->activeSelf());
    ExpectAtMarker(*s.harvester, *s.positions.at(6));
    EXPECT_EQ(s.chase->distance, 14.0f);
    EXPECT_TRUE(s.harvester->GetComponent<CarController>()->enabled());
}

TEST_F(GameplayTest, EngineStartStopsAtAMissingEntry) {
    // Removing the last guide line leaves index 1, the chosen vehicle's, without an entry.
    auto s = BuildGameplayScene(engine, [](GameplayScene &sc) { sc.gp->TracterLine.pop_back(); });
    engine.Simulate(1.3f);
    Button *button = s.gp->StartEngineBtn->AddComponent<Button>();
    // Called through a button so that the failure passes through a listener: Click() still returns
    // true and the error is logged once.
    button->onClick.AddListener([gp = s.gp] { gp->EngineStart(); });
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(ErrorLines(), 1) << Errors();
    EXPECT_TRUE(GamePlay::Engine) << "steps before the failure stay done";
    // Level 2 would have set 900 here; the 1 is what the bar held before.
    EXPECT_EQ(s.progress->maxValue(), 1.0f) << "steps after it never ran";
    EXPECT_FALSE(s.gp->InstructionPanel->activeSelf());
}

// Two texts remain, at indices 0 and 1, so the lookup for level 2 fails. The typing runs as a
// sequence of its own, which is why its failure does not stop EngineStart.
TEST_F(GameplayTest, AMissingInstructionTextEndsOnlyTheTyping) {
    auto s =
        BuildGameplayScene(engine, [](GameplayScene &sc) { sc.gp->levelInstructions.resize(2); });
    engine.Simulate(1.3f);
    s.gp->EngineStart();
    EXPECT_EQ(ErrorLines(), 1) << Errors();
    EXPECT_TRUE(s.gp->InstructionPanel->activeSelf()) << "shown before the lookup";
    EXPECT_EQ(s.gp->RunningSequenceCount(), 0);
    // Engine start goes on past the launch of the typing.
    EXPECT_TRUE(s.levels.at(2)->activeSelf());
    ExpectAtMarker(*s.cube, *s.cubePositions.at(2));
    EXPECT_EQ(s.levelLabel->text, "03");
}

// The time limit is looked up last: index 3 is missing from a list of two, yet the instance, the
// cleared engine flag and AdS are already in place. remainingTime keeps its 0. The flag is set to
// true beforehand so that clearing it can be seen.
TEST_F(GameplayTest, CreationWithoutTheLevelsTimeLimitFailsAfterRegistering) {
    LevelSelection::LevelNo = 3;
    GamePlay::Engine = true;
    auto s = BuildGameplayScene(engine, [](GameplayScene &sc) { sc.gp->LevelTime = {30, 40}; });
    EXPECT_EQ(ErrorLines(), 1) << Errors();
    EXPECT_EQ(GamePlay::Instance.get(), s.gp);
    EXPECT_FALSE(GamePlay::Engine);
    EXPECT_TRUE(s.gp->AdS);
    EXPECT_EQ(s.gp->remainingTime, 0.0f);
}

// ---- engine start, instructions and OK -----------------------------------------------------

TEST_F(GameplayTest, LevelLabelAlwaysLeadsWithZero) {
    auto s = BuildGameplayScene(engine);
    // The label is a "0" followed by level + 1, not a number padded to two digits: level 8 gives
    // "09", level 9 gives "010" and level 99 gives "0100".
    const std::vector<std::pair<int, std::string>> cases = {{0, "01"},  {1, "02"},   {8, "09"},
                                                            {9, "010"}, {11, "012"}, {99, "0100"}};
    for (const auto &[level, text] : cases) {
        LevelSelection::LevelNo = level;
        s.gp->UpdateCurrentLevel();
        EXPECT_EQ(s.levelLabel->text, text) << "level " << level;
    }
}

TEST_F(GameplayTest, EngineStartWritesLevelAndCashLabels) {
    LevelSelection::LevelNo = 8;
    auto s = BuildGameplayScene(engine);
    engine.Simulate(1.3f);
    s.gp->EngineStart();
    EXPECT_EQ(s.levelLabel->text, "09");
    EXPECT_EQ(s.cash.at(0)->text, "0") << "no saved cash reads 0";
    EXPECT_EQ(s.cash.at(1)->text, "0");

    // Saving the amount does not change the labels by itself; UpdateCash has to read it again and
    // write both.
    PlayerPrefs::SetInt("TotalCash", 1500);
    s.gp->UpdateCash();
    EXPECT_EQ(s.cash.at(0)->text, "1500");
    EXPECT_EQ(s.cash.at(1)->text, "1500");
}

// Runs the typing to its end; returns each text the label showed and when, relative to the start.
struct Typed {
    std::vector<std::string> texts;
    // Runs parallel to texts: at[k] is the time at which texts[k] appeared.
    std::vector<double> at;
};

// Call it once placement is over: the loop waits until the controller has no sequence running, so
// another one would stretch the recording. The first piece is noted before any step because
// StartSequence runs up to the first wait at once. Later texts are noted when they change, which
// works since each piece adds at least a space. The loop gives up after 300 frames.
Typed TypeOut(Engine &engine, GameplayScene &s, const std::string &instructions) {
    s.gp->levelInstructions.at(2) = instructions;
    const double begun = Time::time;
    s.gp->StartSequence(s.gp->ShowInstructions(2));
    Typed t;
    t.texts.push_back(s.instructions->text);
    t.at.push_back(0.0);
    for (int i = 0; i < 300 && s.gp->RunningSequenceCount() > 0; ++i) {
        engine.Step();
        if (s.instructions->text != t.texts.back()) {
            t.texts.push_back(s.instructions->text);
            t.at.push_back(Time::time - begun);
        }
    }
    return t;
}

TEST_F(GameplayTest, InstructionsAreTypedWordByWordAndKeepEmptyPieces) {
    auto s = BuildGameplayScene(engine);
    engine.Simulate(1.3f);
    // Old text must be gone with the first piece, not typed onto.
    s.instructions->text = "left over";
    const Typed t = TypeOut(engine, s, "Go  to field");
    EXPECT_TRUE(s.gp->InstructionPanel->activeSelf());
    // The text is cut at every single space, so "Go  to field" gives "Go", an empty piece, "to"
    // and "field". The empty piece adds its own space and takes its own 0.1 s, which puts the last
    // word at 0.3 s.
    EXPECT_EQ(t.texts, (std::vector<std::string>{"Go ", "Go  ", "Go  to ", "Go  to field "}));
    for (std::size_t k = 0; k < t.at.size(); ++k) {
        EXPECT_GE(t.at[k], 0.1 * k - 1e-6) << "piece " << k;
        EXPECT_LT(t.at[k], 0.1 * k + kFrame) << "piece " << k;
    }
}

// Since each piece is followed by a space, the result is the input plus one space. Empty input is
// one empty piece and gives " "; two spaces make three empty pieces and give three spaces.
TEST_F(GameplayTest, TypedTextEndsWithOneSpacePerPiece) {
    auto s = BuildGameplayScene(engine);
    engine.Simulate(1.3f);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", " "}, {"one", "one "}, {"a b ", "a b  "}, {" x", " x "}, {"  ", "   "}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TypeOut(engine, s, in).texts.back(), out) << '"' << in << '"';
}

TEST_F(GameplayTest, OkBeforeTheTypingEndsStartsTheTimerAtOnce) {
    auto s = BuildGameplayScene(engine);
    engine.Simulate(1.3f);
    // Eight words take 0.7 s to type, so one frame after the start most of the text is still to
    // come. It is set before EngineStart, which launches the typing.
    s.gp->levelInstructions.at(2) = "Plough the whole field before the sun sets";
    s.gp->EngineStart();
    engine.Step();
    ASSERT_TRUE(s.gp->InstructionPanel->activeSelf());
    EXPECT_FALSE(s.gp->isTimerRunning);

    s.gp->Ok();
    EXPECT_TRUE(s.gp->isTimerRunning);
    EXPECT_FALSE(s.gp->InstructionPanel->activeSelf());
    EXPECT_TRUE(s.gp->ControlButtons->activeSelf());
    EXPECT_NE(s.instructions->text, "Plough the whole field before the sun sets ");

    // One second covers the remaining words. Ok hides the panel but does not stop the sequence,
    // and the sequence must not show the panel again.
    engine.Simulate(1.0f);
    EXPECT_EQ(s.instructions->text, "Plough the whole field before the sun sets ")
        << "the typing goes on behind the hidden panel";
    EXPECT_FALSE(s.gp->InstructionPanel->activeSelf());
}

TEST_F(GameplayTest, StartLevelTimerRestartsTheCountdown) {
    auto s = BuildGameplayScene(engine);
    // The first frame stops the timer that creation left running, so the true checked below comes
    // from StartLevelTimer.
    engine.Step();
    // Set by hand to show that a restarted countdown also clears an earlier failure.
    s.gp->isFailTriggered = true;
    s.gp->StartLevelTimer(42.5f);
    EXPECT_EQ(s.gp->remainingTime, 42.5f);
    EXPECT_FALSE(s.gp->isFailTriggered);
    EXPECT_TRUE(s.gp->isTimerRunning);
}

// Invoke with a handler's name logs one error and calls nothing. The same handlers work when
// called directly, and the error count stays at 1.
TEST_F(GameplayTest, HandlersAreBoundNotCalledByName) {
    auto s = BuildGameplayScene(engine);
    engine.Simulate(1.3f);
    s.gp->Invoke("EngineStart", 0.0f);
    engine.Step();
    EXPECT_FALSE(GamePlay::Engine) << "the game never delays a handler by name";
    EXPECT_EQ(ErrorLines(), 1) << Errors();
    s.gp->EngineStart();
    EXPECT_TRUE(GamePlay::Engine);
    s.gp->Ok();
    EXPECT_TRUE(s.gp->isTimerRunning);
    EXPECT_EQ(ErrorLines(), 1) << Errors();
}

} // namespace
