// The vehicle script: its trigger table, work start, exits, crashes and delayed call.
#include <string>

#include "ShippedGameplay.h"
#include "platform/engine/Time.h"

namespace {

// Fixture for the tests below. It holds plain pointers into the scene that the inherited engine
// owns, so a test that expects an object to be destroyed watches it through fw::Ref instead.
struct VehicleTriggerTest : GameplayTest {
    VehicleRig rig;
    GameplayScene s;

    void SetUp() override {
        GameplayTest::SetUp();
        // The base SetUp picks level 2, so this override must come after it and before the build.
        // The per-level lists below are therefore read at index 1.
        LevelSelection::LevelNo = 1;
        s = BuildVehicleTriggerScene(engine, rig);
    }
    Player &player() { return *rig.player; }
    // Makes a fresh volume on each call, so two calls are two different volumes. The result is
    // false when the callback threw, which the engine's guard catches and logs.
    bool EnterTag(const std::string &tag) { return Enter(player(), Volume(tag)); }
    void ExpectEffects(bool on) {
        for (fw::GameObject *fx : rig.effects)
            EXPECT_EQ(fx->activeSelf(), on) << fx->name;
    }
};

// No step is needed here, because SetUp has already simulated 1.3 s. The smoothing starts from the
// chase camera's own 10 and 3 and stays idle until an entry sets a target.
TEST_F(VehicleTriggerTest, FirstFrameSetsTheChaseCameraAndTheSmoothingStart) {
    EXPECT_TRUE(Player::Instance == &player());
    EXPECT_TRUE(player().rccCamera == s.chase);
    EXPECT_FLOAT_EQ(s.chase->distance, 10.0f);
    EXPECT_FLOAT_EQ(s.chase->height, 3.0f);
    EXPECT_FLOAT_EQ(player().currentDistance, 10.0f);
    EXPECT_FLOAT_EQ(player().currentHeight, 3.0f);
    EXPECT_FALSE(player().isLerping);
    EXPECT_EQ(player().counter, 0);
}

// A second vehicle gets a camera object that has no ChaseCamera. Its rccCamera then stays empty,
// and even an entry, which normally starts the smoothing, leaves the distance at 0 and raises no
// error.
TEST_F(VehicleTriggerTest, ACameraObjectWithoutChaseCameraLeavesTheSmoothingIdle) {
    Player *late = nullptr;
    engine.Build([&] {
        fw::GameObject *car = fw::GameObject::Create("Late");
        car->AddComponent<fw::Rigidbody>()->useGravity = false;
        car->AddComponent<fw::CarController>();
        late = RigVehicle(s, car);
        // Replaces the camera RigVehicle has just set. It has to happen inside the build, so that
        // the script's first frame already finds the bare object.
        late->cam = fw::GameObject::Create("NoChase");
    });
    engine.Step();
    EXPECT_TRUE(Player::Instance == late); // the last one created wins
    EXPECT_TRUE(late->rccCamera.IsEmpty());
    EXPECT_FLOAT_EQ(late->currentDistance, 0.0f);
    Enter(*late, Volume("Untagged"));
    engine.Simulate(0.5f);
    EXPECT_FLOAT_EQ(late->currentDistance, 0.0f);
    EXPECT_EQ(ErrorsOf("Player"), 0) << Errors();
}

TEST_F(VehicleTriggerTest, EveryEntryTunesTheVehicleAndAimsTheSmoothingAt14) {
    fw::CarController &car = s.car(1);
    // Before its first entry the vehicle keeps the handling the content gives it.
    const scenes::VehicleTuning tuned = FixtureContent().garageVehicles.at(1);
    EXPECT_FLOAT_EQ(car.maxEngineTorque, tuned.engineTorque);
    EXPECT_FLOAT_EQ(car.maxSpeed, tuned.maxSpeed);
    EXPECT_EQ(car.driveType, tuned.drive);

    // The list mixes handled tags with unknown ones, to show that the tuning does not depend on
    // the tag.
    for (const char *tag : {"Untagged", "complate", "lineR", "nothing we know"}) {
        // The values are put back to something else on every pass, so each tag must itself bring
        // 600 down to 300, 120 down to 40 and rear drive to all-wheel drive.
        car.maxEngineTorque = 600.0f;
        car.maxSpeed = 120.0f;
        car.driveType = fw::DriveType::RearWheel;
        player().targetDistance = 10.0f;
        EXPECT_TRUE(EnterTag(tag)) << tag << "\n" << Errors();
        EXPECT_FLOAT_EQ(car.maxEngineTorque, 300.0f) << tag;
        EXPECT_FLOAT_EQ(car.maxSpeed, 40.0f) << tag;
        EXPECT_EQ(car.driveType, fw::DriveType::AllWheel) << tag;
        EXPECT_TRUE(player().isLerping);
        EXPECT_FLOAT_EQ(player().targetDistance, 14.0f);
        EXPECT_FLOAT_EQ(player().targetHeight, 3.0f);
    }
    // The smoothing moves toward the target, never past it, and the camera is not driven by it.
    const float before = player().currentDistance;
    // The distance starts at 10, so after half a second it must lie strictly between its earlier
    // value and 14. The chase camera keeps its 10, since this smoothing only changes the script's
    // own numbers.
    engine.Simulate(0.5f);
    EXPECT_GT(player().currentDistance, before);
    EXPECT_LT(player().currentDistance, 14.0f);
    EXPECT_FLOAT_EQ(s.chase->distance, 10.0f);
}

// Each case enters a new volume, checks that it outlives the callback, then steps one frame to let
// a pending destroy take effect.
TEST_F(VehicleTriggerTest, OneShotVolumesGoAtTheEndOfTheFrameOthersStay) {
    struct Case {
        const char *tag;
        bool destroyed;
    };
    // Tags differ by single letters: "Seprey" is a tool pick-up and goes, "Sepray" is a spray unit
    // and stays. The cases after "AttachTrolly" still arrive although that entry hides the
    // vehicle, because Enter calls the callback directly.
    const Case cases[] = {{"complate", true}, {"Hull", true},     {"Seeding", true},
                          {"Seprey", true},   {"Tubewail", true}, {"CutScene9", true},
                          {"Trollley", true}, {"trigger", false}, {"AttachTrolly", false},
                          {"lineR", false},   {"Sepray", false},  {"Torque", false},
                          {"Untagged", false}};
    for (const Case &c : cases) {
        fw::Collider &v = Volume(c.tag);
        // The reference reads as empty once the object is destroyed, so it can be tested after the
        // step, when the collider reference may no longer be used.
        const fw::Ref<fw::GameObject> o(&v.gameObject());
        EXPECT_TRUE(Enter(player(), v)) << c.tag << "\n" << Errors();
        EXPECT_TRUE(o) << c.tag << " must live to the end of the frame";
        EXPECT_EQ(o->tag, c.tag);
        engine.Step();
        EXPECT_EQ(o.IsEmpty(), c.destroyed) << c.tag;
    }
}

// The flag is checked without a step in between, so the completion must set it within the callback
// itself.
TEST_F(VehicleTriggerTest, LevelEndVolumeStartsTheCompletionOnTheController) {
    EXPECT_FALSE(s.gp->isLevelCompleted);
    EXPECT_TRUE(EnterTag("complate"));
    EXPECT_TRUE(s.gp->isLevelCompleted);
}

TEST_F(VehicleTriggerTest, ToolPickUpBrakesTheVehicleForTwoSecondsOfGameTime) {
    for (const char *tag : {"Hull", "Seeding", "Seprey"}) {
        // Starts each pass from 0, so the 20 must come from this entry. The delayed call later
        // writes 0.1 and does not bring back this 0.
        s.body(1).drag = 0.0f;
        EXPECT_TRUE(EnterTag(tag)) << tag << "\n" << Errors();
        EXPECT_FLOAT_EQ(s.body(1).drag, 20.0f) << tag;
        EXPECT_TRUE(player().IsInvoking("delay"));
        // Paused: the delayed call waits.
        fw::Time::timeScale = 0.0f;
        engine.Simulate(3.0f);
        EXPECT_FLOAT_EQ(s.body(1).drag, 20.0f) << tag;
        fw::Time::timeScale = 1.0f;
        // Only unpaused time counts toward the two seconds: at 1.9 s the brake still holds, and at
        // 2.1 s it is released, whatever passed while paused.
        engine.Simulate(1.9f);
        EXPECT_FLOAT_EQ(s.body(1).drag, 20.0f) << tag;
        engine.Simulate(0.2f);
        EXPECT_FLOAT_EQ(s.body(1).drag, 0.1f) << tag;
    }
}

TEST_F(VehicleTriggerTest, ToolPickUpMovesTheTargetCubeOn) {
    EXPECT_TRUE(EnterTag("Seeding"));
    // Index 1 is the level's own entry, which the fixture puts at (-3, 0.5, 9).
    EXPECT_EQ(s.cube->transform().position(),
              s.gp->BlueCubePosition2.at(1)->transform().position());
}

// The level completes on the entry that brings the counter to exactly 900: 899 does nothing more
// than count, 900 finishes, and 901 counts again without finishing twice.
TEST_F(VehicleTriggerTest, LineUnitsCountToNineHundredOnce) {
    player().counter = 898;
    EXPECT_TRUE(EnterTag("lineR"));
    EXPECT_EQ(player().counter, 899);
    EXPECT_FLOAT_EQ(s.progress->value(), 899.0f);
    EXPECT_TRUE(fw::Log::Contains("899"));
    EXPECT_FALSE(s.gp->isLevelCompleted);

    // Bar, effects and axle are switched on by hand first; otherwise the checks that completion
    // turns them off would pass without it doing anything.
    s.progress->gameObject().SetActive(true);
    for (fw::GameObject *fx : rig.effects)
        fx->SetActive(true);
    rig.axle->SetEnabled(true);
    fw::Collider &line = Volume("lineR");
    EXPECT_TRUE(Enter(player(), line)) << Errors();
    EXPECT_EQ(player().counter, 900);
    EXPECT_TRUE(s.gp->isLevelCompleted);
    EXPECT_FALSE(s.progress->gameObject().activeSelf());
    EXPECT_TRUE(rig.completeField->activeSelf());
    ExpectEffects(false);
    EXPECT_FALSE(rig.axle->enabled());

    // The same volume again: counted, nothing started.
    s.gp->isLevelCompleted = false;
    s.progress->gameObject().SetActive(true);
    EXPECT_TRUE(Enter(player(), line));
    EXPECT_EQ(player().counter, 901);
    EXPECT_FALSE(s.gp->isLevelCompleted);
    EXPECT_TRUE(s.progress->gameObject().activeSelf());
}

// A crop unit needs a child 0, which the entry shows. From 499 this entry reaches 500 and
// completes the level, but unlike the 900 line units it leaves the completion field hidden.
TEST_F(VehicleTriggerTest, CropUnitsShowTheirCropAndCountToFiveHundred) {
    player().counter = 499;
    s.progress->gameObject().SetActive(true);
    fw::Collider &crop = VolumeWithChildren("greenwheat", 1);
    EXPECT_TRUE(Enter(player(), crop));
    EXPECT_TRUE(crop.gameObject().child(0).activeSelf());
    EXPECT_EQ(player().counter, 500);
    EXPECT_TRUE(s.gp->isLevelCompleted);
    EXPECT_FALSE(s.progress->gameObject().activeSelf());
    EXPECT_FALSE(rig.completeField->activeSelf());
}

// The threshold is an exact match, not a minimum: going from 600 to 601 never touches 500. Code
// that raises the counter in other ways can therefore step over the completion.
TEST_F(VehicleTriggerTest, ACounterAlreadyPastTheThresholdNeverCompletes) {
    player().counter = 600; // raised by the work-unit objects
    EXPECT_TRUE(Enter(player(), VolumeWithChildren("greenwheat", 1)));
    EXPECT_EQ(player().counter, 601);
    EXPECT_FALSE(s.gp->isLevelCompleted);
}

TEST_F(VehicleTriggerTest, SprayUnitsAreLiftedAtEveryCountAndCountToFourHundred) {
    player().counter = 398;
    fw::Collider &spray = Volume("Sepray", {7.0f, 3.0f, -2.0f});
    for (int count : {399, 400}) {
        // Put back to height 3 before each entry, so the move to 1.25 is proved at 399 and again
        // at 400, with x and z unchanged. The same volume counts both times.
        spray.gameObject().transform().SetPosition({7.0f, 3.0f, -2.0f});
        EXPECT_TRUE(Enter(player(), spray));
        EXPECT_EQ(player().counter, count);
        EXPECT_FLOAT_EQ(s.progress->value(), static_cast<float>(count));
        EXPECT_EQ(spray.gameObject().transform().position(), glm::vec3(7.0f, 1.25f, -2.0f));
        EXPECT_EQ(s.gp->isLevelCompleted, count == 400);
    }
}

// Time is checked on both sides of each wait. At 0.45 s nothing shows; at 0.55 s the bar,
// animators and chase camera have changed; at 1.05 s the axle and effects run, the wheat objects
// are hidden and the sequence is over.
TEST_F(VehicleTriggerTest, WorkStartTurnsTheToolsOnInTwoHalfSecondSteps) {
    s.part(1, 0).SetActive(true);
    s.lines.at(1)->child(0).SetActive(true);
    EXPECT_TRUE(EnterTag("trigger"));
    EXPECT_EQ(player().RunningSequenceCount(), 1);
    engine.Simulate(0.45f);
    EXPECT_FALSE(s.progress->gameObject().activeSelf());

    engine.Simulate(0.1f);
    EXPECT_TRUE(s.progress->gameObject().activeSelf());
    for (fw::Animator *a : rig.animators)
        EXPECT_TRUE(a->enabled());
    EXPECT_FLOAT_EQ(s.chase->distance, 14.0f);
    EXPECT_FLOAT_EQ(s.chase->height, 3.0f);
    ExpectEffects(false);
    EXPECT_FALSE(rig.axle->enabled());

    engine.Simulate(0.5f);
    EXPECT_TRUE(rig.axle->enabled());
    ExpectEffects(true);
    for (fw::GameObject *w : rig.wheat)
        EXPECT_FALSE(w->activeSelf());
    EXPECT_EQ(player().RunningSequenceCount(), 0);
    EXPECT_EQ(ErrorsOf("Player"), 0) << Errors();
}

TEST_F(VehicleTriggerTest, WorkStartHidesTheGuideLine) {
    // The guide line's child is built hidden, so it has to be shown first for the hiding to be
    // seen.
    s.lines.at(1)->child(0).SetActive(true);
    EXPECT_TRUE(EnterTag("trigger"));
    engine.Simulate(1.1f);
    EXPECT_FALSE(s.lines.at(1)->child(0).activeSelf());
}

TEST_F(VehicleTriggerTest, WorkStartEndsForGoodWhenTheVehicleIsPutAway) {
    EXPECT_TRUE(EnterTag("trigger"));
    EXPECT_TRUE(EnterTag("trigger")); // two run side by side
    EXPECT_EQ(player().RunningSequenceCount(), 2);
    // At 0.6 s both sequences are past their first wait and inside the second. Putting the vehicle
    // away drops them at once, and waking it for another full second does not resume them.
    engine.Simulate(0.6f);
    s.vehicle(1)->SetActive(false);
    EXPECT_EQ(player().RunningSequenceCount(), 0);
    s.vehicle(1)->SetActive(true);
    engine.Simulate(1.0f);
    EXPECT_FALSE(rig.axle->enabled());
    ExpectEffects(false);
}

// Leaving undoes the second step of the work start and sets the chase camera from 14 back to 10.
// The animators and the bar from the first step stay on.
TEST_F(VehicleTriggerTest, LeavingTheWorkAreaStopsEffectsButKeepsToolsAndBar) {
    EXPECT_TRUE(EnterTag("trigger"));
    engine.Simulate(1.1f);
    fw::Collider &area = Volume("trigger");
    EXPECT_TRUE(Exit(player(), area));
    ExpectEffects(false);
    EXPECT_FALSE(rig.axle->enabled());
    EXPECT_FLOAT_EQ(s.chase->distance, 10.0f);
    for (fw::Animator *a : rig.animators)
        EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(s.progress->gameObject().activeSelf());

    // Re-entering starts again from the first wait.
    EXPECT_TRUE(Enter(player(), area));
    engine.Simulate(0.55f);
    EXPECT_FLOAT_EQ(s.chase->distance, 14.0f);
    ExpectEffects(false);
    engine.Simulate(0.5f);
    ExpectEffects(true);
}

TEST_F(VehicleTriggerTest, LeavingAStretchAimsTheSmoothingBackAtTen) {
    EXPECT_TRUE(EnterTag("Untagged"));
    EXPECT_TRUE(Exit(player(), Volume("Torque")));
    EXPECT_TRUE(player().isLerping);
    EXPECT_FLOAT_EQ(player().targetDistance, 10.0f);
    EXPECT_FLOAT_EQ(player().targetHeight, 3.0f);
    // Other exits change nothing.
    player().targetDistance = 14.0f;
    EXPECT_TRUE(Exit(player(), Volume("lineR")));
    EXPECT_FLOAT_EQ(player().targetDistance, 14.0f);
}

TEST_F(VehicleTriggerTest, EachCrashStartsAFailureOnTheVehicle) {
    fw::Collider &self = Volume("Untagged");
    EXPECT_TRUE(Crash(player(), self, Volume("Fail")));
    EXPECT_TRUE(Crash(player(), self, Volume("Fail")));
    // Ignoring a tag is not an error, so this returns true as well; the count of 2 below shows
    // that it started nothing.
    EXPECT_TRUE(Crash(player(), self, Volume("fail"))); // tags compare exactly
    EXPECT_EQ(player().RunningSequenceCount(), 2);
    engine.Simulate(1.1f);
    EXPECT_TRUE(rig.failPanel->activeSelf());
}

// Counterpart of the test above: the vehicle is put away at 0.5 s, before the panel is due, and at
// 1.5 s the panel is still hidden because its sequence ended with the vehicle.
TEST_F(VehicleTriggerTest, AFailureEndsWithTheVehicleThatCrashed) {
    fw::Collider &self = Volume("Untagged");
    EXPECT_TRUE(Crash(player(), self, Volume("Fail")));
    engine.Simulate(0.5f);
    s.vehicle(1)->SetActive(false);
    engine.Simulate(1.0f);
    EXPECT_FALSE(rig.failPanel->activeSelf());
}

// The sequence belongs to the vehicle script, so hiding the vehicle at 0.5 s cuts it off and the
// black panel is found hidden a second later.
TEST_F(VehicleTriggerTest, TheTubeWellSceneRunsOnTheVehicleAndEndsWithIt) {
    EXPECT_TRUE(EnterTag("Tubewail")) << Errors();
    EXPECT_EQ(player().RunningSequenceCount(), 1);
    EXPECT_FLOAT_EQ(s.body(1).drag, 15.0f);
    engine.Simulate(0.5f);
    s.vehicle(1)->SetActive(false);
    engine.Simulate(1.0f);
    EXPECT_FALSE(rig.blackPanel->activeSelf());
}

TEST_F(VehicleTriggerTest, TheHarvesterSceneRunsOnTheControllerPastTheVehicleHiding) {
    // The controller may have sequences of its own running, so only the increase is checked. The
    // scene must run there because it hides the vehicle, which would end a sequence started on the
    // vehicle's script.
    const int before = s.gp->RunningSequenceCount();
    EXPECT_TRUE(EnterTag("CutScene9")) << Errors();
    EXPECT_EQ(player().RunningSequenceCount(), 0);
    EXPECT_EQ(s.gp->RunningSequenceCount(), before + 1);
    engine.Simulate(2.2f);
    EXPECT_FALSE(s.vehicle(1)->activeSelf());
    EXPECT_TRUE(rig.harvesterScene->activeSelf());
    EXPECT_EQ(s.gp->RunningSequenceCount(), before + 1);
}

TEST_F(VehicleTriggerTest, EveryTrolleyHitchEntryStartsTheHitchSceneOnTheController) {
    const int before = s.gp->RunningSequenceCount();
    fw::Collider &hitch = Volume("AttachTrolly");
    EXPECT_TRUE(Enter(player(), hitch)) << Errors();
    // The first entry has already hidden the vehicle, yet a second one still starts another hitch
    // scene; nothing on this path guards against repeats.
    EXPECT_TRUE(Enter(player(), hitch));
    EXPECT_EQ(s.gp->RunningSequenceCount(), before + 2);
    EXPECT_EQ(player().RunningSequenceCount(), 0);
    EXPECT_FALSE(s.vehicle(1)->activeSelf()); // hidden by the hitch scene
}

// Calls by name, such as the delayed brake release, look the method up in this table. HullOn is
// not in it and can only be called directly.
TEST_F(VehicleTriggerTest, HullOnShowsTheHullAndOnlyDelayRunsByName) {
    EXPECT_EQ(player().Methods().Find("HullOn"), nullptr);
    EXPECT_NE(player().Methods().Find("delay"), nullptr);
    player().HullOn();
    EXPECT_TRUE(rig.hullTool->activeSelf());
    EXPECT_EQ(ErrorsOf("Player"), 0) << Errors();
}

// Each part takes away one reference and reads from the state left behind how far the entry got
// before it threw. The error counts are running totals over the whole test, hence 1 and then 2.
TEST_F(VehicleTriggerTest, AMissingReferenceEndsOnlyTheEntryInProgress) {
    fw::CarController &car = s.car(1);
    car.maxEngineTorque = 600.0f;

    // No controller: the level-end volume aborts at its first step.
    const fw::Ref<GamePlay> controller = GamePlay::Instance;
    // The instance is static, so it is saved first and restored before the step, which lets the
    // rest of the frame run with its controller.
    GamePlay::Instance = nullptr;
    fw::Collider &end = Volume("complate");
    EXPECT_FALSE(Enter(player(), end));
    GamePlay::Instance = controller;
    engine.Step();
    EXPECT_TRUE(fw::Ref<fw::GameObject>(&end.gameObject())); // not destroyed
    EXPECT_FLOAT_EQ(car.maxEngineTorque, 600.0f);            // later steps did not run
    EXPECT_EQ(ErrorsOf("Player"), 1);

    // No progress bar: the unit is counted, the rest of the step is not.
    const fw::Ref<fw::Slider> bar = s.gp->progressBar;
    s.gp->progressBar = nullptr;
    player().counter = 899;
    EXPECT_FALSE(EnterTag("lineR"));
    EXPECT_EQ(player().counter, 900);
    EXPECT_FALSE(s.gp->isLevelCompleted);
    EXPECT_FLOAT_EQ(car.maxEngineTorque, 300.0f); // tuning came before
    EXPECT_EQ(ErrorsOf("Player"), 2);

    // The next event is handled afresh.
    s.gp->progressBar = bar;
    // The counter kept the 900 from the aborted entry, so this one makes 901.
    EXPECT_TRUE(EnterTag("lineR"));
    EXPECT_EQ(player().counter, 901);

    // A crop unit without its child stops before counting.
    EXPECT_FALSE(Enter(player(), Volume("greenwheat")));
    EXPECT_EQ(player().counter, 901);
}

TEST_F(VehicleTriggerTest, PhysicsReportsReachTheVehicleScript) {
    // A real overlap: the vehicle's own box inside a crop-unit volume.
    ASSERT_NE(s.vehicle(1)->GetComponent<fw::BoxCollider>(), nullptr);
    fw::Collider &crop = VolumeWithChildren("greenwheat", 1);
    // Volumes are made 500 high, out of reach, so this one is moved onto the vehicle, which floats
    // without gravity and stays inside. A count of 1 shows that the lasting overlap is reported as
    // a single entry.
    crop.gameObject().transform().SetPosition(s.vehicle(1)->transform().position());
    engine.Simulate(0.1f);
    EXPECT_EQ(player().counter, 1) << Errors();
    EXPECT_TRUE(crop.gameObject().child(0).activeSelf());
}

} // namespace
