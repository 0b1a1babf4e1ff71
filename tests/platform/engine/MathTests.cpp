/*
 * Checks the Mathf, Vec3 and Quat helpers against values worked out by hand, with the weight on
 * edge cases: zero frame time, angle wrap-around, integer limits and degenerate directions.
 * SmoothDamp keeps its velocity in a variable of the caller, so the tests pass the same one from
 * step to step and check it as well as the result. Rotations are compared through the angle
 * between them, which should be near zero, rather than by component. One test also runs a failing
 * division inside an Engine to see the exception logged and the component kept.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/MathUtil.h"

using namespace fw;

TEST(Mathf, SmoothDampApproachesWithoutOvershootAndHonoursMaxSpeed) {
    float v = 0.0f, x = 0.0f;
    float prev = x;
    for (int i = 0; i < 120; ++i) {
        // 120 steps of 1/60 s make two simulated seconds, ample for a smoothing time of 0.1 s to
        // settle within the tolerance.
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.1f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(x, 10.0f);
        ASSERT_GE(x, prev);
        prev = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    // The camera case: from 350 down to a clamped pitch of 60, not through 0 as an angle would.
    float pv = 0.0f, pitch = 350.0f;
    pitch = Mathf::SmoothDamp(pitch, 60.0f, pv, 0.1f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_LT(pitch, 350.0f);
    EXPECT_GT(pitch, 60.0f);
    // With a speed limit each step moves at most maxSpeed * dt.
    v = 0.0f;
    x = 0.0f;
    for (int i = 0; i < 10; ++i) {
        const float before = x;
        // The limit is 5 * 0.02 = 0.1 per step. The target of 1000 is far enough away for the
        // limit to matter in all ten steps.
        x = Mathf::SmoothDamp(x, 1000.0f, v, 0.1f, 5.0f, 0.02f);
        EXPECT_LE(x - before, 5.0f * 0.02f + 1e-4f);
    }
}

TEST(Mathf, SmoothDampOnAPausedFrameLeavesItsStateAlone) {
    // At the target with a frame time of 0, the textbook overshoot guard computes 0 / 0.
    float v = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, v, 0.1f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(v, 0.0f);
    // Away from the target, a zero frame must keep the velocity too. Resetting it to 0 would make
    // motion restart from rest after a pause.
    v = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, v, 0.1f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(v, 3.0f);
    glm::vec3 vv(0.0f);
    EXPECT_EQ(Vec3::SmoothDamp(glm::vec3(1), glm::vec3(1), vv, 0.1f, Mathf::Infinity, 0.0f),
              glm::vec3(1));
    EXPECT_FALSE(std::isnan(vv.x));
}

TEST(Mathf, AngleHelpers) {
    struct Case {
        float a, b, delta;
    };
    // The result is the signed shorter turn: 350 to 10 is +20 and the reverse is -20. A half turn
    // comes out as +180, and whole turns drop out first: 720 to -90 is -810, which reduces to -90.
    for (const Case &c : {Case{0, 90, 90}, Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180},
                          Case{0, 540, 180}, Case{720, -90, -90}, Case{0, 0, 0}}) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.delta) << c.a << " -> " << c.b;
    }
    // The turn is +20, half of it is 10, and 350 + 10 gives 360: the result is not wrapped back to
    // 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0, 90, 2.0f), 90.0f) << "t is clamped";
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, -1), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 2), 6.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(61.0f, -30.0f, 60.0f), 60.0f);
    EXPECT_EQ(Mathf::Clamp(-3, 0, 5), 0);
    // An empty range has no position within it; the answer is 0 instead of 0 / 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10, 360), 350.0f);
}

TEST(Mathf, DivisionByZeroThrowsAndTheEngineContainsIt) {
    EXPECT_THROW(Mathf::SafeDiv(1.0f, 0.0f), DivideByZero);
    EXPECT_THROW(Mathf::SafeDiv(1, 0), DivideByZero);
    EXPECT_THROW(Mathf::SafeMod(1, 0), DivideByZero);
    // The quotient 2147483648 does not fit in an int, so SafeDiv throws. The remainder is simply
    // 0, so SafeMod returns it, although the built-in % is undefined for these operands.
    EXPECT_THROW(Mathf::SafeDiv(INT_MIN, -1), std::overflow_error);
    EXPECT_THROW(Mathf::Repeat(1.0f, 0.0f), DivideByZero);
    EXPECT_EQ(Mathf::SafeDiv(7, 2), 3);
    EXPECT_EQ(Mathf::SafeMod(INT_MIN, -1), 0);

    struct Divider : Behaviour {
        int calls = 0;
        int zero = 0;
        void Update() override {
            ++calls;
            // Only the throw matters, so the result is dropped. The exception leaves Update and
            // reaches the engine, which logs it once per Step.
            Mathf::SafeDiv(10, zero);
        }
    };
    Log::SetEcho(false);
    Log::Clear();
    Engine engine;
    auto *d = GameObject::Create("d")->AddComponent<Divider>();
    engine.Step();
    engine.Step();
    EXPECT_EQ(d->calls, 2) << "each frame's call ends alone; the component lives on";
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_NE(Log::Lines()[0].text.find("integer division by zero"), std::string::npos);
    Log::SetEcho(true);
}

TEST(Quat, SlerpLerpAndLookRotation) {
    const glm::quat a = Quat::Euler(0, 0, 0);
    const glm::quat b = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Quat::Angle(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Quat::Angle(Quat::Slerp(a, b, 3.0f), b), 0.0f, 0.05f) << "t is clamped";
    EXPECT_NEAR(Quat::Angle(Quat::Lerp(a, b, 1.0f), b), 0.0f, 0.05f);
    // The shorter way round: from 10 to 350 degrees passes through 0, not 180.
    const glm::quat mid = Quat::Slerp(Quat::Euler(0, 10, 0), -Quat::Euler(0, 350, 0), 0.5f);
    EXPECT_NEAR(Quat::Angle(mid, a), 0.0f, 0.05f);
    // Equal rotations have no angle between them, where the usual slerp formula would divide by a
    // sine of zero.
    EXPECT_NEAR(Quat::Angle(Quat::Slerp(b, b, 0.3f), b), 0.0f, 0.05f);

    const glm::vec3 dir = glm::normalize(glm::vec3(1, 0, 1));
    const glm::quat look = Quat::LookRotation(dir);
    const glm::vec3 fwd = look * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::length(fwd - dir), 0.0f, 1e-5f);
    EXPECT_NEAR((look * glm::vec3(0, 1, 0)).y, 1.0f, 1e-5f);
    // A zero vector gives no direction to face, so the identity is returned; glm::quat takes w
    // first.
    EXPECT_EQ(Quat::LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0));
    const glm::vec3 down = Quat::LookRotation({0, -1, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(down.y, -1.0f, 1e-5f) << "forward along up still works";
    // The full turn is 90 degrees, so a step of 30 stops a third of the way.
    EXPECT_NEAR(Quat::Angle(Quat::RotateTowards(a, b, 30.0f), Quat::Euler(0, 30, 0)), 0.0f, 0.05f);
}
