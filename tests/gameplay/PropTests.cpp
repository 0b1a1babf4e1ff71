// The rotating props: the rotavator axle and the any-axis spinner.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/ObjectRotation.h"
#include "gameplay/RotateObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MathUtil.h"
#include "platform/engine/Time.h"

using namespace fw;

namespace {

// Lets a headless engine turn a single prop and compares its rotation with one worked out by hand.
// The fixture creates the prop with a tilted start, and each test adds one spinner, sets its
// fields and lets frames pass. Expected turns are multiplied onto the right of the start rotation,
// which makes them turns about the prop's own axes. Speeds are degrees per second of game time.
constexpr float kFrame = Engine::kHeadlessFrame;

// Compares by the angle between the two rotations, with a little slack for rounding that adds up
// over many frames.
void ExpectSameRotation(const glm::quat &a, const glm::quat &b) {
    EXPECT_NEAR(Quat::Angle(a, b), 0.0f, 0.05f);
}

struct PropTest : ::testing::Test {
    Engine engine;
    GameObject *prop = nullptr;
    // Tilted about all three axes: from an unrotated start, a first turn about the prop's own axis
    // and one about the world's would look the same.
    glm::quat start = Quat::Euler(10.0f, 20.0f, 30.0f);

    void SetUp() override {
        prop = GameObject::Create("Axle");
        prop->transform().SetRotation(start);
    }
};

TEST_F(PropTest, RotateObjectTurnsFiftyDegreesASecondAboutItsOwnX) {
    auto *r = prop->AddComponent<RotateObject>();
    EXPECT_EQ(RotateObject::instance.get(), r);
    engine.Simulate(1.0f);
    ExpectSameRotation(prop->transform().rotation(),
                       start * Quat::AngleAxis(50.0f, glm::vec3(1, 0, 0)));
}

TEST_F(PropTest, RotateObjectHoldsWhileDisabledOrPaused) {
    auto *r = prop->AddComponent<RotateObject>();
    r->SetEnabled(false);
    engine.Simulate(0.5f);
    ExpectSameRotation(prop->transform().rotation(), start);
    r->SetEnabled(true);
    // The component is enabled again before time is stopped, so this second check tests the time
    // scale alone.
    Time::timeScale = 0.0f;
    engine.Simulate(0.5f);
    ExpectSameRotation(prop->transform().rotation(), start);
}

TEST_F(PropTest, RotateObjectWithANegativeSpeedTurnsBack) {
    // -90 degrees a second over 0.5 s gives the -45 degrees expected below.
    prop->AddComponent<RotateObject>()->rotationSpeed = -90.0f;
    engine.Simulate(0.5f);
    ExpectSameRotation(prop->transform().rotation(),
                       start * Quat::AngleAxis(-45.0f, glm::vec3(1, 0, 0)));
}

TEST_F(PropTest, ObjectRotationWithItsDefaultsStandsStill) {
    prop->AddComponent<ObjectRotation>();
    engine.Simulate(0.5f);
    ExpectSameRotation(prop->transform().rotation(), start);
}

struct Axes {
    bool x, y, z;
    float speed;
};

class ObjectRotationAxes : public PropTest, public ::testing::WithParamInterface<Axes> {};

// Each frame turns about x, then y, then z, each about the axes the previous turn left.
TEST_P(ObjectRotationAxes, TurnsPerAxisOneAfterAnother) {
    const Axes a = GetParam();
    auto *r = prop->AddComponent<ObjectRotation>();
    r->x = a.x;
    r->y = a.y;
    r->z = a.z;
    r->speed = a.speed;
    glm::quat expected = start;
    for (int i = 0; i < 20; ++i) {
        engine.Step();
        // The expected rotation is built up frame by frame, since turning about several axes in
        // small steps differs from one large turn about each.
        const float angle = a.speed * kFrame;
        if (a.x)
            expected = expected * Quat::AngleAxis(angle, {1, 0, 0});
        if (a.y)
            expected = expected * Quat::AngleAxis(angle, {0, 1, 0});
        if (a.z)
            expected = expected * Quat::AngleAxis(angle, {0, 0, 1});
    }
    ExpectSameRotation(prop->transform().rotation(), expected);
}

// Small turns about different axes give nearly the same result in either order; the 1800 degrees a
// second of the last case make a wrong order show.
INSTANTIATE_TEST_SUITE_P(Props, ObjectRotationAxes,
                         ::testing::Values(Axes{true, false, false, 90},
                                           Axes{false, true, false, 90},
                                           Axes{false, false, true, 90},
                                           Axes{true, false, true, -45},
                                           Axes{true, true, true, 1800}));

TEST_F(PropTest, AllThreeAxesAreNotOneCombinedTurn) {
    auto *r = prop->AddComponent<ObjectRotation>();
    r->x = r->y = r->z = true;
    r->speed = 90.0f / kFrame; // 90 degrees about each axis in one frame
    engine.Step();
    const glm::quat perAxis = start * Quat::AngleAxis(90.0f, {1, 0, 0}) *
                              Quat::AngleAxis(90.0f, {0, 1, 0}) * Quat::AngleAxis(90.0f, {0, 0, 1});
    const glm::quat combined = start * Quat::Euler(90.0f, 90.0f, 90.0f);
    // Guards the test itself: the two readings must lie clearly apart, or the final comparison
    // could not tell them from each other.
    ASSERT_GT(Quat::Angle(perAxis, combined), 10.0f);
    ExpectSameRotation(prop->transform().rotation(), perAxis);
}

TEST_F(PropTest, ObjectRotationStandsStillAtTimeScaleZero) {
    auto *r = prop->AddComponent<ObjectRotation>();
    r->x = r->y = r->z = true;
    r->speed = 200.0f;
    Time::timeScale = 0.0f;
    engine.Simulate(1.0f);
    ExpectSameRotation(prop->transform().rotation(), start);
}

} // namespace
