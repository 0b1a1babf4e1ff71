// The harvester's wheat units and the work-unit objects that count on the vehicle script.
#include "ShippedGameplay.h"
#include "gameplay/Harvestor.h"
#include "gameplay/ObjectEnabl.h"
#include "platform/engine/Time.h"

namespace {

struct WorkUnitTest : GameplayTest {
    VehicleRig rig;
    GameplayScene s;
    Harvestor *harvestor = nullptr;
    fw::Animator *reel = nullptr;
    fw::Animator *second = nullptr;

    void SetUp() override {
        GameplayTest::SetUp();
        LevelSelection::LevelNo = 1;
        s = BuildVehicleTriggerScene(engine, rig, [&](GameplayScene &sc) {
            // On an active object of its own, so it wakes without the harvest level.
            fw::GameObject *cutter = fw::GameObject::Create("HarvesterHead");
            harvestor = cutter->AddComponent<Harvestor>();
            reel = fw::GameObject::Create("Reel", cutter)->AddComponent<fw::Animator>();
            second = fw::GameObject::Create("Reel2", cutter)->AddComponent<fw::Animator>();
            // Switched off here so that the roller test can see the harvester switch them on.
            reel->SetEnabled(false);
            second->SetEnabled(false);
            harvestor->Roller = reel;
            harvestor->objects = second;
            (void)sc;
        });
    }

    // A work-unit object with child 0 (hidden).
    ObjectEnabl *Unit() {
        // Made outside engine.Build; the tests run a frame after this before they send the unit a
        // trigger.
        fw::GameObject *o = fw::GameObject::Create("Unit");
        Hidden("Unit/0", o);
        return o->AddComponent<ObjectEnabl>();
    }
};

TEST_F(WorkUnitTest, HarvesterRegistersAndRunsTimeAtFullSpeed) {
    EXPECT_TRUE(Harvestor::instance == harvestor);
    // Time is stopped before another harvester is made, so the 1.0 below has to be set anew and is
    // not just the value left from the first one.
    fw::Time::timeScale = 0.0f;
    engine.Build([&] { fw::GameObject::Create("Another")->AddComponent<Harvestor>(); });
    engine.Step();
    EXPECT_FLOAT_EQ(fw::Time::timeScale, 1.0f);
}

TEST_F(WorkUnitTest, RollerStartsTheReelAndShowsTheBarEvenAfterCompletion) {
    // Set in advance to show that the roller does not look at it: the reel starts and the bar
    // appears all the same.
    s.gp->isLevelCompleted = true;
    EXPECT_TRUE(Enter(*harvestor, Volume("Roller")));
    EXPECT_TRUE(reel->enabled());
    EXPECT_TRUE(second->enabled());
    EXPECT_TRUE(s.progress->gameObject().activeSelf());
    // The roller starts the work but is not itself a unit of it.
    EXPECT_EQ(harvestor->counter, 0);
}

TEST_F(WorkUnitTest, WheatUnitsAreCutAndCountedToFourHundredOnce) {
    fw::Collider &wheat = VolumeWithChildren("WHEAT", 2);
    // Child 0 is what a cut hides and child 1 what it shows; child 0 must be visible first for the
    // change to be seen.
    wheat.gameObject().child(0).SetActive(true);
    // Two short of the threshold: the first cut gives 399 and must not complete the level, the
    // second gives 400 and must.
    harvestor->counter = 398;
    EXPECT_TRUE(Enter(*harvestor, wheat));
    EXPECT_FALSE(wheat.gameObject().child(0).activeSelf());
    EXPECT_TRUE(wheat.gameObject().child(1).activeSelf());
    EXPECT_EQ(harvestor->counter, 399);
    EXPECT_FLOAT_EQ(s.progress->value(), 399.0f);
    EXPECT_FALSE(s.gp->isLevelCompleted);
    EXPECT_EQ(rig.player->counter, 0); // its own counter

    // Shown by hand, so that completion has a visible bar to hide.
    s.progress->gameObject().SetActive(true);
    EXPECT_TRUE(Enter(*harvestor, wheat)); // a cut unit counts again
    EXPECT_EQ(harvestor->counter, 400);
    EXPECT_TRUE(s.gp->isLevelCompleted);
    EXPECT_FALSE(s.progress->gameObject().activeSelf());

    // Cleared to catch a second completion. The level completes when the count equals 400, not
    // from 400 upwards, so 401 leaves the flag alone.
    s.gp->isLevelCompleted = false;
    EXPECT_TRUE(Enter(*harvestor, wheat));
    EXPECT_EQ(harvestor->counter, 401);
    EXPECT_FALSE(s.gp->isLevelCompleted);
}

TEST_F(WorkUnitTest, HarvesterIgnoresOtherTagsAndStopsAtAMissingChild) {
    // Small letters do not match "WHEAT", so nothing is counted.
    EXPECT_TRUE(Enter(*harvestor, Volume("wheat")));
    EXPECT_EQ(harvestor->counter, 0);
    // With child 1 missing, the cut hides child 0, fails on showing the next one and never reaches
    // the count. The order is hide, show, count.
    fw::Collider &thin = VolumeWithChildren("WHEAT", 1);
    thin.gameObject().child(0).SetActive(true);
    EXPECT_FALSE(Enter(*harvestor, thin));
    EXPECT_FALSE(thin.gameObject().child(0).activeSelf()); // the step before stays done
    EXPECT_EQ(harvestor->counter, 0);
}

TEST_F(WorkUnitTest, UnitsCountOnTheVehicleScriptAndTheOneAtThreeHundredGoes) {
    ObjectEnabl *a = Unit();
    ObjectEnabl *b = Unit();
    engine.Step();
    fw::Collider &crop = Volume("greenwheat");
    // Three entries away from 300. Both units add to this one counter: a makes it 298, b 299 and a
    // again 300.
    rig.player->counter = 297;
    EXPECT_TRUE(Enter(*a, crop));
    EXPECT_TRUE(a->gameObject().child(0).activeSelf());
    EXPECT_EQ(rig.player->counter, 298);
    EXPECT_FLOAT_EQ(s.progress->value(), 298.0f);
    // Another tag leaves the shared count at 298.
    EXPECT_TRUE(Enter(*a, Volume("Untagged")));
    EXPECT_EQ(rig.player->counter, 298);
    EXPECT_TRUE(Enter(*b, crop));
    EXPECT_FALSE(s.gp->isLevelCompleted);

    s.progress->gameObject().SetActive(true);
    // Watches the unit from outside. It still exists when the call returns and is gone after the
    // next frame, so code running in the same frame can still meet it.
    const fw::Ref<fw::GameObject> last(&a->gameObject());
    EXPECT_TRUE(Enter(*a, crop)); // the same unit again
    EXPECT_EQ(rig.player->counter, 300);
    EXPECT_TRUE(s.gp->isLevelCompleted);
    EXPECT_FALSE(s.progress->gameObject().activeSelf());
    EXPECT_TRUE(last);
    engine.Step();
    EXPECT_TRUE(last.IsEmpty());

    // The other unit keeps counting, past the threshold.
    s.gp->isLevelCompleted = false;
    // Completion and removal belong to the count of exactly 300. At 301 this unit just counts on.
    EXPECT_TRUE(Enter(*b, crop));
    EXPECT_EQ(rig.player->counter, 301);
    EXPECT_FALSE(s.gp->isLevelCompleted);
}

TEST_F(WorkUnitTest, AUnitWithoutVehicleScriptOrChildStopsThere) {
    // Has no child 0 to show, and that step comes before the count, so the counter stays at 0.
    ObjectEnabl *bare = fw::GameObject::Create("Bare")->AddComponent<ObjectEnabl>();
    engine.Step();
    EXPECT_FALSE(Enter(*bare, Volume("greenwheat")));
    EXPECT_EQ(rig.player->counter, 0);

    ObjectEnabl *unit = Unit();
    engine.Step();
    const fw::Ref<Player> last = Player::Instance;
    // Without the vehicle script the child is already shown when the count fails. The script is
    // put back afterwards, so that its counter can be read and the static reference is whole
    // again.
    Player::Instance = nullptr;
    EXPECT_FALSE(Enter(*unit, Volume("greenwheat")));
    EXPECT_TRUE(unit->gameObject().child(0).activeSelf());
    Player::Instance = last;
    EXPECT_EQ(rig.player->counter, 0);
}

} // namespace
