/*
 * Runs Tween, which moves a float from a start to a target through a setter, on a headless engine.
 * The fixture supplies the host object and a setter that writes into value, so the tests watch
 * value while Step or Simulate moves time on. A tween is a component on its host and goes when it
 * finishes or when the host does.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/Tween.h"

using namespace fw;

namespace {

constexpr float kFrame = Engine::kHeadlessFrame;

struct TweenTest : ::testing::Test {
    Engine engine;
    GameObject *host = nullptr;
    // No tween here writes -1, so this value shows that the setter has not run.
    float value = -1.0f;
    TweenTest() {
        Log::SetEcho(false);
        Log::Clear();
        host = GameObject::Create("Bar");
    }
    // The setter captures the fixture, so it must not be called after the test ends.
    Tween::Setter Into() {
        return [this](float v) { value = v; };
    }
};

TEST(TweenEase, EveryCurveRunsFromZeroToOneAndClamps) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutQuad}) {
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -2.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 3.0f), 1.0f);
        float last = 0.0f;
        for (float t = 0.05f; t <= 1.0f; t += 0.05f) {
            EXPECT_GE(Evaluate(e, t), last);
            last = Evaluate(e, t);
        }
    }
    // One minus the square of 0.5 gives 0.75, where a linear curve would be at 0.5.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f) << "fast start, the default";
}

TEST_F(TweenTest, ReachesExactlyTheTargetOnTheFrameItsDurationEndsThenStops) {
    Tween *t = Tween::To(*host, Into(), 0.0f, 0.85f, 3.0f);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(value, 0.0f) << "the start value at once";
    const double start = Time::time;
    std::vector<float> seen;
    // Exact comparison works because the last frame writes the target itself; the limit of 4
    // seconds ends the loop if that does not happen.
    while (value != 0.85f && Time::time - start < 4.0) {
        engine.Step();
        seen.push_back(value);
    }
    EXPECT_NEAR(Time::time - start, 3.0, 1.5 * kFrame);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_NE(std::fmod(seen[seen.size() / 2], 1.0f), 0.0f) << "not snapped";
    engine.Step();
    EXPECT_EQ(host->GetComponent<Tween>(), nullptr) << "removed once finished";
}

TEST_F(TweenTest, HoldsStillAtTimeScaleZero) {
    Tween::To(*host, Into(), 0.0f, 1.0f, 1.0f, Ease::Linear);
    engine.Simulate(0.25f);
    const float at = value;
    Time::timeScale = 0.0f;
    // Two seconds would finish this one-second tween if it ignored the time scale.
    engine.Simulate(2.0f);
    EXPECT_EQ(value, at);
    Time::timeScale = 1.0f;
    engine.Simulate(1.0f);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ANonPositiveDurationWritesTheTargetAtOnce) {
    // NaN is in the list because a plain "d <= 0" test is false for it.
    for (float d : {0.0f, -1.0f, std::nanf("")}) {
        value = -1.0f;
        EXPECT_EQ(Tween::To(*host, Into(), 0.0f, 5.0f, d), nullptr);
        EXPECT_EQ(value, 5.0f);
    }
    EXPECT_EQ(host->GetComponent<Tween>(), nullptr);
}

TEST_F(TweenTest, SnappingWritesWholeValues) {
    Tween::To(*host, Into(), 0.0f, 10.0f, 1.0f, Ease::Linear, true);
    for (int i = 0; i < 70; ++i) {
        engine.Step();
        EXPECT_EQ(value, std::round(value));
    }
    EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, KillStopsItWhereItStandsAndItEndsWithItsHost) {
    Tween *t = Tween::To(*host, Into(), 0.0f, 1.0f, 1.0f);
    engine.Simulate(0.2f);
    t->Kill();
    const float at = value;
    engine.Simulate(1.0f);
    EXPECT_EQ(value, at);

    Tween::To(*host, Into(), 0.0f, 1.0f, 1.0f);
    Destroy(host);
    engine.Step();
    // Put back to the marker value, so any write after the host is gone would show.
    value = -1.0f;
    engine.Simulate(1.0f);
    EXPECT_EQ(value, -1.0f);
}

TEST_F(TweenTest, AFailingSetterFailsOnceNotEveryFrame) {
    int calls = 0;
    Tween::To(
        *host,
        [&](float) {
            // The first call is the start value written by To itself. The second, on the next
            // frame, throws, and a count that stays at 2 shows the tween stopped there.
            if (++calls > 1)
                throw MissingReference("slider gone");
        },
        0.0f, 1.0f, 1.0f);
    engine.Simulate(1.0f);
    EXPECT_EQ(calls, 2);
    int errors = 0;
    for (const auto &l : Log::Lines())
        errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

} // namespace
