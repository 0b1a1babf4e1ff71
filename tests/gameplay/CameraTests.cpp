// The orbit camera, its drag area and the follow camera.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "gameplay/CameraDragArea.h"
#include "gameplay/CameraFollow.h"
#include "gameplay/SimpleCameraRotate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

using namespace fw;

namespace {

// Goes to SmoothDamp as its speed limit, so the smoothing that the tests repeat is shaped by the
// smoothing time alone.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares axis by axis, so tol bounds the error on each axis and not the distance between the
// points. A miss shows which axis is off.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The engine is a member, so it exists before SetUp creates the first object. Tests build a camera
// around target with a helper, step the engine and compare against positions worked out by hand or
// by OrbitPosition.
struct CameraTest : ::testing::Test {
    Engine engine;
    GameObject *target = nullptr;

    void SetUp() override {
        // The echo setting is static and outlives the fixture, which is why TearDown turns it on
        // again.
        Log::SetEcho(false);
        ResetProcessState();
        target = GameObject::Create("Farmer");
        // Off the origin on two axes, so a camera that ignored the target's position would miss
        // the expected points. Later tests write this place out as (2, 0, 3).
        target->transform().SetPosition({2.0f, 0.0f, 3.0f});
    }
    void TearDown() override { Log::SetEcho(true); }

    // An orbit camera whose own rotation starts at (pitch, yaw).
    SimpleCameraRotate *Orbit(float pitch, float yaw) {
        GameObject *o = GameObject::Create("OrbitCamera");
        // Must be in place before the first Step, after which the tests expect the wanted and the
        // smoothed angles to equal it.
        o->transform().SetRotation(Quat::Euler(pitch, yaw, 0.0f));
        auto *c = o->AddComponent<SimpleCameraRotate>();
        c->target = target;
        return c;
    }

    // Where the orbit camera sits for smoothed angles (pitch, yaw).
    glm::vec3 OrbitPosition(const SimpleCameraRotate &c, float pitch, float yaw) const {
        // The camera circles a point height above the target, not the target's own origin.
        const glm::vec3 pivot = target->transform().position() + glm::vec3(0, c.height, 0);
        // Turns the backward axis by the angles and scales it by distance. At pitch 0 and yaw 0
        // the camera sits distance behind the pivot on -z; at yaw 90 it sits on the -x side.
        return pivot + c.distance * (Quat::Euler(pitch, yaw, 0.0f) * glm::vec3(0, 0, -1));
    }
};

// ---- orbit camera ---------------------------------------------------------------------------

TEST_F(CameraTest, OrbitTakesItsFirstAnglesFromItsOwnRotation) {
    auto *c = Orbit(20.0f, 45.0f);
    engine.Step();
    EXPECT_NEAR(c->yaw, 45.0f, 1e-3f);
    EXPECT_NEAR(c->pitch, 20.0f, 1e-3f);
    // The smoothed angles start at the wanted ones, so the camera does not swing in from zero on
    // its first frame.
    EXPECT_NEAR(c->currentYaw, 45.0f, 1e-3f);
    EXPECT_NEAR(c->currentPitch, 20.0f, 1e-3f);
    ExpectNear(c->transform().position(), OrbitPosition(*c, 20.0f, 45.0f));
    // Looking at the pivot above the target.
    const glm::vec3 toPivot =
        target->transform().position() + glm::vec3(0, 2, 0) - c->transform().position();
    // The pivot height is written as 2 here while OrbitPosition reads c.height, so this check also
    // fixes the default height.
    ExpectNear(c->transform().forward(), glm::normalize(toPivot));
}

TEST_F(CameraTest, OrbitTiltedUpwardIsClampedAndTravelsTheLongWayDown) {
    auto *c = Orbit(-10.0f, 0.0f); // reads as 350
    engine.Step();
    // The clamp works on the 350 that was read, not on -10. Since 350 is above the upper limit it
    // becomes 60, although -10 would have been within -30 to 60.
    EXPECT_EQ(c->pitch, 60.0f);
    const float afterFirst = c->currentPitch;
    // The smoothed pitch started at 350 and has already made one step toward 60, so it lies
    // strictly between the two.
    EXPECT_LT(afterFirst, 350.0f);
    EXPECT_GT(afterFirst, 60.0f);
    float last = afterFirst;
    for (int i = 0; i < 60; ++i) {
        engine.Step();
        // The small allowance covers float rounding near the end. Together with the lower bound
        // below it rules out both a turn back and an overshoot past 60.
        EXPECT_LE(c->currentPitch, last + 1e-4f) << "falls steadily from 350 toward 60";
        EXPECT_GE(c->currentPitch, 60.0f);
        last = c->currentPitch;
    }
    EXPECT_NEAR(c->currentPitch, 60.0f, 0.01f);
}

TEST_F(CameraTest, DragsTurnTheWantedAnglesOnceAndPitchStaysClamped) {
    auto *c = Orbit(10.0f, 350.0f);
    // The start angles are taken in this step, before the first drag, so the cases count from yaw
    // 350 and pitch 10.
    engine.Step();
    // The expected angles add up from row to row, at 0.2 degrees per unit of drag. Row one gives
    // 350 + 100 * 0.2 = 370. Row three gives 0 - 1000 * 0.2 = -200, clamped to -30. Row four then
    // starts from -30, not -200: -30 + 400 = 370, clamped to 60. Reordering rows changes the
    // results.
    struct Case {
        glm::vec2 drag;
        float yaw;
        float pitch;
    };
    // Right raises yaw (never wrapped); up lowers pitch; pitch stops at -30 and 60.
    const std::vector<Case> cases = {
        {{100.0f, 0.0f}, 370.0f, 10.0f},   {{0.0f, 50.0f}, 370.0f, 0.0f},
        {{0.0f, 1000.0f}, 370.0f, -30.0f}, {{-50.0f, -2000.0f}, 360.0f, 60.0f},
        {{0.0f, 0.0f}, 360.0f, 60.0f},
    };
    for (const Case &k : cases) {
        c->SetInputDelta(k.drag);
        engine.Step();
        EXPECT_NEAR(c->yaw, k.yaw, 1e-3f) << k.drag.x << "," << k.drag.y;
        EXPECT_NEAR(c->pitch, k.pitch, 1e-3f) << k.drag.x << "," << k.drag.y;
        EXPECT_EQ(c->inputDelta, glm::vec2(0.0f)) << "each drag counts once";
    }
}

TEST_F(CameraTest, ClampHoldsEveryFrameEvenWithoutADrag) {
    auto *c = Orbit(0.0f, 0.0f);
    engine.Step();
    // No drag is pending, so a clamp applied just on input would leave 85 standing.
    c->pitch = 85.0f; // set from outside
    engine.Step();
    EXPECT_EQ(c->pitch, 60.0f);
}

TEST_F(CameraTest, SmoothedAnglesFollowTheEnginesSmoothDamp) {
    auto *c = Orbit(0.0f, 0.0f);
    engine.Step();
    c->SetInputDelta({150.0f, -100.0f}); // yaw +30, pitch +20
    // A second copy of the smoothing state, starting at rest like the camera's. The velocities
    // must carry over from frame to frame, because SmoothDamp updates them and reads them again.
    float yaw = 0.0f, pitch = 0.0f, yawVel = 0.0f, pitchVel = 0.0f;
    for (int i = 0; i < 5; ++i) {
        engine.Step();
        // Called after Step, so Time::deltaTime is the one the camera has just used. The 0.1 is
        // the smoothing time the camera must share.
        yaw = Mathf::SmoothDamp(yaw, 30.0f, yawVel, 0.1f, kInf, Time::deltaTime);
        pitch = Mathf::SmoothDamp(pitch, 20.0f, pitchVel, 0.1f, kInf, Time::deltaTime);
        // EXPECT_FLOAT_EQ allows just a few units in the last place, so the camera has to do the
        // same calculation and not merely reach a similar curve.
        EXPECT_FLOAT_EQ(c->currentYaw, yaw);
        EXPECT_FLOAT_EQ(c->currentPitch, pitch);
        EXPECT_FLOAT_EQ(c->yawVelocity, yawVel);
        ExpectNear(c->transform().position(), OrbitPosition(*c, pitch, yaw));
    }
    // After five frames the turn is still under way; the second simulated below lets it finish.
    EXPECT_GT(c->currentYaw, 0.0f);
    EXPECT_LT(c->currentYaw, 30.0f);
    engine.Simulate(1.0f);
    EXPECT_NEAR(c->currentYaw, 30.0f, 0.01f);
    EXPECT_NEAR(c->currentPitch, 20.0f, 0.01f);
}

TEST_F(CameraTest, WithoutDragsTheOrbitKeepsItsAnglesAndFollowsTheTarget) {
    auto *c = Orbit(15.0f, 90.0f);
    engine.Step();
    target->transform().SetPosition({-4.0f, 1.0f, 7.0f});
    engine.Step();
    EXPECT_NEAR(c->yaw, 90.0f, 1e-3f);
    EXPECT_NEAR(c->pitch, 15.0f, 1e-3f);
    // One step after the target jumped, the camera is at its full offset again. The angles are
    // smoothed, the pivot is not.
    ExpectNear(c->transform().position(), OrbitPosition(*c, 15.0f, 90.0f));
}

TEST_F(CameraTest, OrbitStopsQuietlyWhenItsTargetIsDestroyed) {
    auto *c = Orbit(15.0f, 0.0f);
    engine.Step();
    Destroy(target); // at the end of the frame
    // The target goes away in this step, so the place to be held is read after it.
    engine.Step();
    const glm::vec3 before = c->transform().position();
    // Would raise yaw by 20 if the camera still handled input without a target.
    c->SetInputDelta({100.0f, 0.0f});
    engine.Simulate(0.5f);
    ExpectNear(c->transform().position(), before);
    EXPECT_NEAR(c->yaw, 0.0f, 1e-3f);
    // Zero lines of any level, so the camera must test for the missing target and not run into an
    // error on each frame.
    EXPECT_EQ(Log::Count(), 0u);
}

TEST_F(CameraTest, TimeScaleZeroHoldsTheSmoothing) {
    auto *c = Orbit(0.0f, 0.0f);
    engine.Step();
    c->SetInputDelta({100.0f, 0.0f});
    // Set after the first step, so the start angles are taken while time runs normally.
    Time::timeScale = 0.0f;
    engine.Simulate(0.5f);
    // The drag still moves the wanted yaw, 100 * 0.2 = 20, because input does not depend on game
    // time. The smoothing gets a zero time step, so the angle and its velocity stay exactly 0.
    EXPECT_NEAR(c->yaw, 20.0f, 1e-3f);
    EXPECT_EQ(c->currentYaw, 0.0f);
    EXPECT_EQ(c->yawVelocity, 0.0f);
}

// ---- drag area ------------------------------------------------------------------------------

struct DragAreaTest : CameraTest {
    CameraDragArea *area = nullptr;
    SimpleCameraRotate *orbit = nullptr;

    void SetUp() override {
        // Must come first: it resets the process state and creates the target that Orbit hands to
        // the camera below.
        CameraTest::SetUp();
        GameObject *canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject *drag = GameObject::Create("DragImage", canvas);
        // Fills the canvas, so the presses at (500, 500) in the tests land on the drag image.
        RectTransform::Of(*drag).Stretch();
        drag->AddComponent<Image>();
        area = drag->AddComponent<CameraDragArea>();
        orbit = Orbit(0.0f, 0.0f);
        area->cameraScript = orbit;
        // Lets the camera take its zero start angles before a test sends pointer input.
        engine.Step();
    }
};

TEST_F(DragAreaTest, DragMovesTheOrbitCamera) {
    UISystem &ui = UISystem::Get();
    ui.PointerDown({500.0f, 500.0f});
    engine.Step();
    EXPECT_NEAR(orbit->yaw, 0.0f, 1e-3f) << "a press alone turns nothing";
    // Moves by (30, 10) from the press, so yaw gains 30 * 0.2 = 6 and pitch loses 10 * 0.2 = 2.
    ui.PointerDrag({530.0f, 510.0f});
    engine.Step();
    EXPECT_NEAR(orbit->yaw, 6.0f, 1e-3f);
    EXPECT_NEAR(orbit->pitch, -2.0f, 1e-3f);
    ui.PointerUp({530.0f, 510.0f});
    engine.Step();
    // The release adds no turn, and the earlier drag is not applied a second time.
    EXPECT_NEAR(orbit->yaw, 6.0f, 1e-3f);
}

TEST_F(DragAreaTest, SeveralDragsInOneFrameLeaveOnlyTheLast) {
    UISystem &ui = UISystem::Get();
    ui.PointerDown({500.0f, 500.0f});
    engine.Step();
    ui.PointerDrag({600.0f, 500.0f}); // +100
    ui.PointerDrag({610.0f, 500.0f}); // +10: replaces, does not add
    engine.Step();
    // The last drag alone gives 10 * 0.2 = 2; a sum of both would give 22.
    EXPECT_NEAR(orbit->yaw, 2.0f, 1e-3f);
}

TEST_F(DragAreaTest, WithoutACameraADragEndsWithoutEffect) {
    // Cuts just the link from the area. The orbit camera keeps running, so its unchanged yaw shows
    // that no drag reached it.
    area->cameraScript = nullptr;
    UISystem &ui = UISystem::Get();
    ui.PointerDown({500.0f, 500.0f});
    ui.PointerDrag({600.0f, 500.0f});
    engine.Step();
    EXPECT_NEAR(orbit->yaw, 0.0f, 1e-3f);
    EXPECT_EQ(orbit->inputDelta, glm::vec2(0.0f));
    EXPECT_TRUE(Log::Contains("missing reference"));
}

// ---- follow camera --------------------------------------------------------------------------

struct FollowTest : CameraTest {
    // The start place (0, 10, -20) is the reference for the checks that a camera has or has not
    // moved.
    CameraFollow *Follow(GameObject *t) {
        GameObject *o = GameObject::Create("FollowCamera");
        o->transform().SetPosition({0.0f, 10.0f, -20.0f});
        auto *c = o->AddComponent<CameraFollow>();
        c->target = t;
        return c;
    }
    // A body that keeps its speed: no gravity, no collider, no damping.
    Rigidbody *Moving(GameObject *o, glm::vec3 velocity) {
        // Tests add the body before the first Step, the frame in which the camera looks it up.
        auto *rb = o->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity(velocity);
        return rb;
    }
};

TEST_F(FollowTest, FollowsOnlyWhileTheTargetMovesFasterThanATenth) {
    // The limit is strict: a speed of exactly 0.1 does not follow, 0.11 does.
    const std::vector<std::pair<float, bool>> cases = {
        {0.0f, false}, {0.05f, false}, {0.1f, false}, {0.11f, true}, {5.0f, true}};
    for (const auto &[speed, follows] : cases) {
        GameObject *t = GameObject::Create("Tractor");
        t->transform().SetRotation(Quat::Euler(0.0f, 30.0f, 0.0f));
        Moving(t, glm::vec3(0.0f, 0.0f, speed));
        CameraFollow *c = Follow(t);
        // A facing that does not point at the target, so a look-at turn would show even if the
        // position stayed put.
        const glm::quat turned = Quat::Euler(5.0f, 5.0f, 0.0f);
        c->transform().SetRotation(turned);
        engine.Step();
        const bool moved = glm::distance(c->transform().position(), glm::vec3(0, 10, -20)) > 1e-4f;
        const bool turnedAway = Quat::Angle(c->transform().rotation(), turned) > 1e-3f;
        EXPECT_EQ(moved, follows) << "speed " << speed;
        EXPECT_EQ(turnedAway, follows) << "speed " << speed;
        Destroy(&c->gameObject());
        Destroy(t);
        // Carries out both removals, so the next speed starts without the previous camera and
        // tractor.
        engine.Step();
    }
}

TEST_F(FollowTest, NeverMovesForATargetWithoutARigidbody) {
    // The fixture's target has no body, so there is no speed to compare and the camera stays where
    // it was placed.
    CameraFollow *c = Follow(target);
    engine.Simulate(0.5f);
    ExpectNear(c->transform().position(), {0.0f, 10.0f, -20.0f});
}

TEST_F(FollowTest, StopsAsSoonAsTheTargetSlowsDown) {
    Rigidbody *rb = Moving(target, {0.0f, 0.0f, 3.0f});
    CameraFollow *c = Follow(target);
    engine.Simulate(0.5f);
    // Exactly at the limit, which counts as standing. The target still creeps on, so a camera that
    // kept looking at it would turn and fail the facing check.
    rb->SetVelocity(glm::vec3(0.0f, 0.0f, 0.1f));
    engine.Step();
    const glm::vec3 stopped = c->transform().position();
    const glm::quat facing = c->transform().rotation();
    engine.Simulate(0.5f);
    ExpectNear(c->transform().position(), stopped);
    EXPECT_NEAR(Quat::Angle(c->transform().rotation(), facing), 0.0f, 1e-3f);
}

TEST_F(FollowTest, AlwaysFollowingMovesAShareOfTheWayEachFrame) {
    target->transform().SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f)); // forward is +x
    CameraFollow *c = Follow(target);
    // Lifts the speed condition, so the target needs no Rigidbody.
    c->followWhenMoving = false;
    c->smoothSpeed = 6.0f;
    // Six units behind the target along its forward and three up: (2, 0, 3) - (6, 0, 0) + (0, 3,
    // 0) = (-4, 3, 3). The numbers are the camera's default offset, which the test leaves alone.
    const glm::vec3 wanted = glm::vec3(2, 0, 3) + glm::vec3(1, 0, 0) * -6.0f + glm::vec3(0, 3, 0);
    glm::vec3 expected{0.0f, 10.0f, -20.0f};
    for (int i = 0; i < 3; ++i) {
        engine.Step();
        // The share is smoothSpeed times the frame time; a frame of 1/60 s would cover 6/60 = 0.1
        // of what is left. The way shrinks each frame, so expected must be carried on from the
        // last result.
        expected += (wanted - expected) * (6.0f * Time::deltaTime);
        ExpectNear(c->transform().position(), expected);
    }
    // The camera looks at a point 1.5 above the target, measured from where it stands after the
    // move.
    const glm::vec3 look = glm::vec3(2, 1.5f, 3) - c->transform().position();
    ExpectNear(c->transform().forward(), glm::normalize(look));
    engine.Simulate(3.0f);
    ExpectNear(c->transform().position(), wanted, 1e-2f);
}

TEST_F(FollowTest, ShareIsClampedToTheWholeWay) {
    CameraFollow *c = Follow(target);
    c->followWhenMoving = false;
    // Any frame longer than 1 ms makes the raw share exceed 1. Unclamped, the camera would shoot
    // past the wanted place; clamped to 1 it lands on it in one step: (2, 0 + 3, 3 - 6).
    c->smoothSpeed = 1000.0f;
    engine.Step();
    ExpectNear(c->transform().position(), glm::vec3(2, 3, -3));
}

TEST_F(FollowTest, SidewaysOffsetChangesNothing) {
    // Fast enough for both cameras to follow, so equal positions cannot come from both standing
    // still.
    Moving(target, {1.0f, 0.0f, 0.0f});
    CameraFollow *a = Follow(target);
    CameraFollow *b = Follow(target);
    // The one difference between two cameras that start at the same place with the same target.
    b->offset.x = 10.0f;
    engine.Simulate(0.5f);
    ExpectNear(a->transform().position(), b->transform().position(), 1e-5f);
}

TEST_F(FollowTest, FindsTheRigidbodyOnItsFirstFrameAndStopsWhenTheTargetDies) {
    Moving(target, {0.0f, 0.0f, 2.0f});
    CameraFollow *c = Follow(target);
    EXPECT_FALSE(c->targetRb);
    engine.Step();
    // The camera fills targetRb by itself on its first frame; the test sets just target.
    EXPECT_EQ(c->targetRb.get(), target->GetComponent<Rigidbody>());
    Destroy(target);
    engine.Step();
    const glm::vec3 at = c->transform().position();
    engine.Simulate(0.5f);
    ExpectNear(c->transform().position(), at);
    EXPECT_EQ(Log::Count(), 0u);
}

} // namespace
