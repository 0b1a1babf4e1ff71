// The target cube, the tool attach, trolley, tube-well and harvester sequences, and the vehicle
// package's trailer-hitch hook.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ShippedGameplay.h"
#include "gameplay/GameplayHooks.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/Trailer.h"

using namespace fw;

namespace {

// Compares world position per axis and the angle between the two rotations. The object's name is
// added to failures because a test may compare several objects.
void ExpectAt(const GameObject &o, const GameObject &marker) {
    const glm::vec3 p = o.transform().position();
    const glm::vec3 m = marker.transform().position();
    EXPECT_NEAR(p.x, m.x, 1e-3f) << o.name;
    EXPECT_NEAR(p.y, m.y, 1e-3f) << o.name;
    EXPECT_NEAR(p.z, m.z, 1e-3f) << o.name;
    EXPECT_NEAR(Quat::Angle(o.transform().rotation(), marker.transform().rotation()), 0.0f, 0.05f)
        << o.name;
}

// Neither member is filled until a level is built, so a test calls Play, or builds the scene
// itself, before it touches s or e.
struct AttachTest : GameplayTest {
    GameplayScene s;
    LevelEnd e;

    // The level placed, its engine started and OK pressed, with the driving controls shown.
    void Play(int level, const std::function<void(GameplayScene &)> &more = {}) {
        // Set before the build, so that the scene comes up with the level the test asked for.
        LevelSelection::LevelNo = level;
        // The extra step runs after LayLevelEnd, so a test can change what was laid, such as
        // shortening a list, before the first frame.
        s = BuildGameplayScene(engine, [&](GameplayScene &sc) {
            e = LayLevelEnd(sc);
            if (more)
                more(sc);
        });
        engine.Simulate(1.3f);
        s.gp->EngineStart();
        s.gp->Ok();
        engine.Simulate(0.5f); // the typing is done
        // From zero running sequences, later counts show just what the test itself started.
        ASSERT_EQ(s.gp->RunningSequenceCount(), 0);
        ASSERT_EQ(ErrorLines(), 0) << Errors();
    }
};

} // namespace

// ---- the target cube -------------------------------------------------------------------------

struct CubeCase {
    // The level doubles as the index of the cube's second place. The flag says whether moving the
    // cube there also starts a tool attach.
    int level;
    bool attaches;
};

class BluecubeByLevel : public AttachTest, public ::testing::WithParamInterface<CubeCase> {};

TEST_P(BluecubeByLevel, MovesTheCubeToItsSecondPlace) {
    // Level 0 is checked without starting the engine or pressing OK, so it cannot go through Play.
    if (GetParam().level == 0) {
        LevelSelection::LevelNo = 0;
        s = BuildGameplayScene(engine, [&](GameplayScene &sc) { e = LayLevelEnd(sc); });
        engine.Simulate(0.2f);
    } else {
        Play(GetParam().level);
    }
    s.gp->Bluecube();
    // Checked right after the call with no frame stepped: the move, the started sequence and the
    // black cover all happen inside Bluecube.
    ExpectAt(*s.cube, *e.cubePositions2.at(GetParam().level));
    EXPECT_EQ(s.gp->RunningSequenceCount(), GetParam().attaches ? 1 : 0);
    EXPECT_EQ(s.gp->BlackScreen->activeSelf(), GetParam().attaches);
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

// Levels 2, 3 and 5 attach a tool; the others here just move the cube. Level 4 has its trolley,
// but that hitch is started separately through TrollyAttachScene.
INSTANTIATE_TEST_SUITE_P(Levels, BluecubeByLevel,
                         ::testing::Values(CubeCase{0, false}, CubeCase{1, false},
                                           CubeCase{2, true}, CubeCase{3, true}, CubeCase{4, false},
                                           CubeCase{5, true}, CubeCase{6, false},
                                           CubeCase{7, false}, CubeCase{9, false}),
                         [](const auto &info) {
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(AttachTest, ACubeIndexBeyondTheListStartsNoAttach) {
    // Three entries leave the indexes 0 to 2, so level 5 asks beyond the end.
    Play(5, [](GameplayScene &sc) { sc.gp->BlueCubePosition2.resize(3); });
    const glm::vec3 before = s.cube->transform().position();
    // As from a trigger handler: inside the engine's boundary.
    EXPECT_FALSE(Engine::Guard("trigger", [&] { s.gp->Bluecube(); }));
    EXPECT_EQ(ErrorLines(), 1) << Errors();
    EXPECT_EQ(s.gp->RunningSequenceCount(), 0);
    EXPECT_FALSE(s.gp->BlackScreen->activeSelf());
    EXPECT_EQ(s.cube->transform().position(), before);
}

TEST_F(AttachTest, BlueCubeFalseHidesOnlyTheChosenVehiclesGuideLine) {
    Play(2);
    // Turned on by hand, so there is a second visible line that must survive. Vehicle 1 is the
    // chosen one.
    s.lines.at(0)->child(0).SetActive(true);
    ASSERT_TRUE(s.lines.at(1)->child(0).activeSelf());
    const glm::vec3 cube = s.cube->transform().position();
    s.gp->BlueCubeFalse();
    EXPECT_FALSE(s.lines.at(1)->child(0).activeSelf());
    EXPECT_TRUE(s.lines.at(0)->child(0).activeSelf());
    EXPECT_EQ(s.cube->transform().position(), cube);
}

// ---- tool attach -----------------------------------------------------------------------------

struct ToolCase {
    // The name serves just to label the test; the flag marks the tool that also moves the chase
    // camera back.
    int level;
    const char *name;
    bool movesCamera;
};

class ToolAttach : public AttachTest, public ::testing::WithParamInterface<ToolCase> {};

// Follows one attach through its stages. The cover comes at once and the swap to the attach scene
// by 0.1 s; at 2.5 s all is still covered, and at 2.6 s the tool is mounted and the controls are
// back.
TEST_P(ToolAttach, TheToolIsMountedBehindTheCoverAndTheControlsReturnAfter2_55s) {
    const int level = GetParam().level;
    Play(level);
    TestGamePlay &g = *s.gp;
    g.ControlButtons->SetActive(true);
    // Picks the list for the level; the last branch stands for level 5. Entry 1 belongs to the
    // chosen vehicle, so entry 0 must stay hidden.
    GamePlay::SceneObjects scenes = level == 2   ? g.RotvaterAttachScene
                                    : level == 3 ? g.SeedingAttachScene
                                                 : g.SepreyAttachScene;
    GameObject &marker = level == 2 ? *e.l3 : level == 3 ? *e.l4 : *e.l6;
    Player &script = *e.scripts.at(1);
    GameObject &tool = level == 2   ? *script.Rotavator
                       : level == 3 ? *script.Seeding
                                    : *script.Seprey;
    // Values different from the 13 and 3.5 checked at the end, so both a moved and an untouched
    // camera can be told apart.
    s.chase->distance = 7.0f;
    s.chase->height = 2.0f;
    GameObject &loose = s.levels.at(level)->child(1);
    ASSERT_TRUE(loose.activeSelf());

    g.Bluecube();
    EXPECT_TRUE(g.BlackScreen->activeSelf());
    // The controls are not hidden by the call itself but by a step of the sequence that follows
    // it.
    EXPECT_TRUE(g.ControlButtons->activeSelf());
    engine.Simulate(0.1f);
    EXPECT_FALSE(g.ControlButtons->activeSelf());
    EXPECT_TRUE(scenes.at(1)->activeSelf());
    EXPECT_FALSE(scenes.at(0)->activeSelf());
    EXPECT_FALSE(loose.activeSelf());
    EXPECT_FALSE(s.vehicle(1)->activeSelf());
    // The vehicle is already at the marker while it is hidden, so the jump is never seen.
    ExpectAt(*s.vehicle(1), marker);

    engine.Simulate(2.4f); // 2.5 s in
    EXPECT_TRUE(g.BlackScreen->activeSelf());
    EXPECT_FALSE(tool.activeSelf());
    engine.Simulate(0.1f); // 2.6 s in
    EXPECT_FALSE(g.BlackScreen->activeSelf());
    EXPECT_FALSE(scenes.at(1)->activeSelf());
    EXPECT_TRUE(s.vehicle(1)->activeSelf());
    // Checked again now that the vehicle is visible: it must not have left the marker while it was
    // put away.
    ExpectAt(*s.vehicle(1), marker);
    EXPECT_TRUE(tool.activeSelf());
    EXPECT_TRUE(g.ControlButtons->activeSelf());
    EXPECT_FALSE(loose.activeSelf()) << "the loose tool stays gone";
    EXPECT_EQ(s.chase->distance, GetParam().movesCamera ? 13.0f : 7.0f);
    EXPECT_EQ(s.chase->height, GetParam().movesCamera ? 3.5f : 2.0f);
    EXPECT_EQ(g.RunningSequenceCount(), 0);
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolAttach,
                         ::testing::Values(ToolCase{2, "Rotavator", false},
                                           ToolCase{3, "Seeding", false},
                                           ToolCase{5, "Sprayer", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AttachTest, PausingDuringAnAttachDelaysItsRemainingSteps) {
    Play(2);
    s.gp->Bluecube();
    // One second of game time passes before the pause. The five seconds while paused do not count,
    // so 1.0 + 1.4 = 2.4 s is still before the end at 2.55 s and another 0.2 s is past it.
    engine.Simulate(1.0f);
    s.gp->Pause();
    engine.Simulate(5.0f);
    s.gp->Resume();
    engine.Simulate(1.4f); // 2.4 s of game time in
    EXPECT_TRUE(s.gp->BlackScreen->activeSelf());
    engine.Simulate(0.2f);
    EXPECT_FALSE(s.gp->BlackScreen->activeSelf());
    EXPECT_TRUE(e.scripts.at(1)->Rotavator->activeSelf());
}

TEST_F(AttachTest, AttachStepsReadTheChosenVehicleAfresh) {
    Play(3);
    s.gp->Bluecube();
    engine.Simulate(0.1f);
    // Changed between two steps of the running sequence. Because the index is read again and not
    // kept from the start, the later step fails on it.
    Garage::_index = 5; // beyond the vehicles: the next step ends the sequence
    engine.Simulate(2.6f);
    // The failing step ends the sequence with a single error line. What it did before failing
    // stays done, and nothing is rolled back.
    EXPECT_EQ(ErrorLines(), 1) << Errors();
    EXPECT_FALSE(s.gp->BlackScreen->activeSelf()) << "the step's first action ran";
    EXPECT_TRUE(s.gp->SeedingAttachScene.at(1)->activeSelf()) << "the rest did not";
    EXPECT_FALSE(s.vehicle(1)->activeSelf()) << "what was hidden stays hidden";
    EXPECT_FALSE(e.scripts.at(1)->Seeding->activeSelf());
}

TEST_F(AttachTest, TwoCallsRunTwoInterleavedAttaches) {
    Play(2);
    s.gp->Bluecube();
    engine.Simulate(1.0f);
    // Starts 1.0 s after the first, so the two end at about 2.55 s and 3.55 s.
    s.gp->Bluecube();
    EXPECT_EQ(s.gp->RunningSequenceCount(), 2);
    engine.Simulate(0.1f);
    EXPECT_FALSE(s.vehicle(1)->activeSelf()) << "hidden by both";
    engine.Simulate(1.5f); // 2.6 s: the first ends and uncovers what the second still covers
    EXPECT_TRUE(s.vehicle(1)->activeSelf());
    EXPECT_FALSE(s.gp->BlackScreen->activeSelf());
    EXPECT_TRUE(s.gp->ControlButtons->activeSelf());
    EXPECT_FALSE(s.gp->RotvaterAttachScene.at(1)->activeSelf());
    // The second sequence is still waiting. It does not hide the vehicle or the controls again;
    // its last step repeats what the first one already did.
    EXPECT_EQ(s.gp->RunningSequenceCount(), 1);
    engine.Simulate(1.0f);
    EXPECT_TRUE(s.vehicle(1)->activeSelf());
    EXPECT_EQ(s.gp->RunningSequenceCount(), 0);
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

// ---- trolley ---------------------------------------------------------------------------------

TEST_F(AttachTest, TheTrolleyHitchPutsTheVehicleAtItsPoseAndKeepsTheMarkerHidden) {
    Play(4);
    TestGamePlay &g = *s.gp;
    // Turned on first, so that hiding and returning them can both be seen.
    g.ControlButtons->SetActive(true);
    g.TrollyAttachScene();
    // Everything from here to the missing cover is checked without a step, so the first part of
    // the hitch runs inside the call.
    EXPECT_FALSE(g.Attachcube->activeSelf());
    EXPECT_FALSE(g.ControlButtons->activeSelf());
    EXPECT_FALSE(g.Trolley->activeSelf());
    EXPECT_TRUE(g.TrollyAttched.at(1)->activeSelf());
    EXPECT_FALSE(s.vehicle(1)->activeSelf());
    EXPECT_FALSE(g.BlackScreen->activeSelf()) << "no cover";

    // The swap back comes about 2 s in: not yet at 1.9 s, done at 2.1 s.
    engine.Simulate(1.9f);
    EXPECT_FALSE(g.Trolley->activeSelf());
    engine.Simulate(0.2f);
    EXPECT_FALSE(g.TrollyAttched.at(1)->activeSelf());
    EXPECT_TRUE(g.Trolley->activeSelf());
    EXPECT_TRUE(s.vehicle(1)->activeSelf());
    ExpectAt(*s.vehicle(1), *e.attachpos);
    EXPECT_TRUE(g.ControlButtons->activeSelf());
    EXPECT_FALSE(g.Attachcube->activeSelf());

    // The second run hides the vehicle again before its first wait, so no frame is needed to see
    // it. It does not matter that the marker is already hidden.
    g.StartSequence(g.TrollyAttach()); // each entry of the volume runs it again
    EXPECT_FALSE(s.vehicle(1)->activeSelf());
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

// ---- tube-well -------------------------------------------------------------------------------

TEST_F(AttachTest, TheTubeWellSceneRunsOnTheVehicleAndLeavesTheCutSceneShowing) {
    Play(4);
    TestGamePlay &g = *s.gp;
    g.ControlButtons->SetActive(true);
    Player &script = *e.scripts.at(1);
    // Turned off beforehand, so finding it on at 1.05 s shows that the sequence enables it.
    s.car(1).SetEnabled(false);
    // The controller supplies the steps, but the vehicle's script runs them. The sequence
    // therefore counts on the script, not on the controller, and depends on the vehicle staying
    // active.
    script.StartSequence(g.TubeWailScene());
    // Set before the sequence first waits, so it holds as soon as StartSequence returns.
    EXPECT_EQ(s.body(1).drag, 15.0f);
    EXPECT_EQ(script.RunningSequenceCount(), 1);
    EXPECT_EQ(g.RunningSequenceCount(), 0);

    // The steps are about a second apart; the checks at 1.05, 2.05, 3.05 and 4.05 s each fall just
    // behind one.
    engine.Simulate(1.05f);
    EXPECT_TRUE(g.BlackPanel->activeSelf());
    EXPECT_TRUE(s.car(1).enabled());
    EXPECT_TRUE(s.rccCamera->enabled());

    engine.Simulate(1.0f);
    EXPECT_FALSE(s.rccCamera->enabled());
    EXPECT_TRUE(g.RccCamera->activeSelf()) << "only the camera component is off";
    EXPECT_FALSE(g.ControlButtons->activeSelf());
    EXPECT_TRUE(g.StartSceneCamera->activeSelf());
    ExpectAt(*s.vehicle(1), *e.tubewellAt);

    engine.Simulate(1.0f);
    EXPECT_FALSE(g.BlackPanel->activeSelf());
    EXPECT_FALSE(g.TubewailScene->activeSelf());
    engine.Simulate(1.0f);
    EXPECT_TRUE(g.TubewailScene->activeSelf());
    EXPECT_EQ(script.RunningSequenceCount(), 0);

    // Three more seconds after the sequence has ended bring nothing back: controls and camera stay
    // off, and the level does not count as completed.
    engine.Simulate(3.0f);
    EXPECT_FALSE(g.ControlButtons->activeSelf());
    EXPECT_FALSE(s.rccCamera->enabled());
    EXPECT_FALSE(g.CompletePanel->activeSelf());
    EXPECT_FALSE(g.isLevelCompleted);
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

TEST_F(AttachTest, PuttingTheVehicleAwayEndsTheTubeWellScene) {
    Play(4);
    Player &script = *e.scripts.at(1);
    script.StartSequence(s.gp->TubeWailScene());
    // Between the first timed step, which shows the black panel, and the second, which would turn
    // off the camera.
    engine.Simulate(1.5f);
    // Deactivating the vehicle ends the sequences on its script, so the later steps never run and
    // the camera stays on.
    s.vehicle(1)->SetActive(false);
    engine.Simulate(4.0f);
    EXPECT_TRUE(s.gp->BlackPanel->activeSelf()) << "steps done stay done";
    EXPECT_FALSE(s.gp->TubewailScene->activeSelf());
    EXPECT_TRUE(s.rccCamera->enabled());
}

// ---- harvester -------------------------------------------------------------------------------

TEST_F(AttachTest, TheHarvesterSceneCompletesTheLevel22sAfterItsTrigger) {
    Play(6);
    TestGamePlay &g = *s.gp;
    g.ControlButtons->SetActive(true);
    g.StartSequence(g.HarvestorScene());
    // On this level the driven body is the harvester's, although vehicle 1 is still the chosen
    // index.
    EXPECT_EQ(s.harvester->GetComponent<Rigidbody>()->drag, 20.0f) << "the driven vehicle";

    engine.Simulate(1.05f);
    EXPECT_TRUE(g.BlackPanel->activeSelf());
    // The trolley is still there under the black panel; it goes in the step at about 2 s, together
    // with the vehicle and the camera.
    EXPECT_TRUE(g.Trolley->activeSelf());

    engine.Simulate(1.0f);
    EXPECT_FALSE(g.Trolley->activeSelf());
    EXPECT_FALSE(s.vehicle(1)->activeSelf());
    EXPECT_FALSE(s.rccCamera->enabled());
    EXPECT_FALSE(g.ControlButtons->activeSelf());
    EXPECT_FALSE(g.BlackPanel->activeSelf());
    EXPECT_TRUE(g.StartSceneCamera->activeSelf());
    EXPECT_TRUE(g.HarvestorSscene->activeSelf());

    engine.Simulate(19.9f); // 21.95 s in
    EXPECT_FALSE(g.isLevelCompleted);
    // 2.05 + 19.9 + 0.1 = 22.05 s, just past the mark at 22 s.
    engine.Simulate(0.1f);
    EXPECT_TRUE(g.isLevelCompleted);
    // The panel and the stored result follow about 5 s after completion, as with any completed
    // level.
    engine.Simulate(5.1f);
    EXPECT_TRUE(g.CompletePanel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("Level6"), 1);
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

TEST_F(AttachTest, TheHarvesterSceneAskedForByTheVehicleRunsOnTheController) {
    Play(4);
    TestGamePlay &g = *s.gp;
    // Started on the controller, so hiding the vehicle does not stop it. The tube-well sequence
    // runs on the vehicle's script and would end there.
    g.StartSequence(g.HarvestorScene()); // what the vehicle's "CutScene9" entry does
    engine.Simulate(2.1f);
    EXPECT_FALSE(s.vehicle(1)->activeSelf()) << "hidden, yet the sequence goes on";
    engine.Simulate(20.0f);
    EXPECT_TRUE(g.isLevelCompleted);
}

// ---- the vehicle package's hooks -------------------------------------------------------------

TEST_F(AttachTest, ATrailerHitchMovesTheCubeOnThroughTheRunningController) {
    Trailer *trailer = nullptr;
    HitchPoint *hitch = nullptr;
    // Hitch and wagon are added while the scene is built, so they are present from the first
    // frame. The pointers are kept for the call below.
    Play(4, [&](GameplayScene &sc) {
        sc.vehicle(1)->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 4.0f});
        GameObject *h = GameObject::Create("Hitch", sc.vehicle(1));
        h->transform().SetLocalPosition({0.0f, 0.5f, -2.2f});
        hitch = h->AddComponent<HitchPoint>();
        GameObject *t = GameObject::Create("Wagon");
        // Far from the vehicle, so the wagon touches nothing before the test hitches it.
        t->transform().SetPosition({0.0f, 0.0f, 200.0f});
        auto *rb = t->AddComponent<Rigidbody>();
        rb->useGravity = false;
        t->AddComponent<BoxCollider>()->SetSize({1.6f, 0.8f, 3.0f});
        trailer = t->AddComponent<Trailer>();
        // Leaves HitchTo as the one way to hitch, so the hook fires when the test asks for it.
        trailer->autoHitch = false;
    });
    ASSERT_TRUE(VehicleHooks::trailerHitched) << "installed by the controller's creation";
    ASSERT_TRUE(trailer->HitchTo(*hitch));
    // No frame is stepped after HitchTo, so the hook moves the cube during that call. Level 4
    // starts no attach, which leaves just the move to check.
    ExpectAt(*s.cube, *e.cubePositions2.at(4));
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}

TEST_F(AttachTest, WithoutAControllerTheHitchCompletesAndCallsNothing) {
    // Done by hand, since no controller is created here to install the hooks.
    InstallGameplayHooks();
    Trailer *trailer = nullptr;
    HitchPoint *hitch = nullptr;
    engine.Build([&] {
        GameObject *car = GameObject::Create("Car");
        auto *body = car->AddComponent<Rigidbody>();
        body->useGravity = false;
        car->AddComponent<BoxCollider>();
        hitch = GameObject::Create("Hitch", car)->AddComponent<HitchPoint>();
        GameObject *t = GameObject::Create("Wagon");
        t->transform().SetPosition({0.0f, 0.0f, -6.0f});
        auto *rb = t->AddComponent<Rigidbody>();
        rb->useGravity = false;
        t->AddComponent<BoxCollider>();
        trailer = t->AddComponent<Trailer>();
        trailer->autoHitch = false;
    });
    // Gives the new bodies one frame before they are joined.
    engine.Step();
    ASSERT_FALSE(GamePlay::Instance);
    // The hook is installed but finds no controller. It must do nothing then, without an error, so
    // that the hitch itself still completes.
    EXPECT_TRUE(trailer->HitchTo(*hitch));
    EXPECT_TRUE(trailer->hitched());
    EXPECT_EQ(ErrorLines(), 0) << Errors();
}
