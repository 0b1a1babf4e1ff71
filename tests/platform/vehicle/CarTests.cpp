/*
 * Puts a simulated car through driving, tuning, engine sound and removal from the world, then
 * checks what the physics made of it. A test sets an input override, a key or a tuning field,
 * advances simulated time, and reads speed, position or wheel forces. Input stays in force until
 * replaced, so later phases of a test start from the motion the earlier ones left. The Field tests
 * use the fixture's car and engine, while the CarTuning tests get a fresh world for each run
 * through SpeedAfter.
 */
#include <cmath>

#include "VehicleFixture.h"

using namespace fw;

TEST_F(Field, StandsOnFourWheelsAndIsThePlayersVehicle) {
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(car->WheelGrounded(i)) << "wheel " << i;
    EXPECT_NEAR(Pos().y, 0.65f, 0.1f) << "wheel radius plus loaded spring";
    EXPECT_NEAR(car->speed(), 0.0f, 0.1f);
    EXPECT_EQ(VehicleSceneManager::activePlayerVehicle.get(), car);
    EXPECT_EQ(&car->rigid(), car->GetComponent<Rigidbody>());
    // Wheel indices run from 0 to 3, so 4 is the first one out of range.
    EXPECT_THROW(car->WheelPosition(4), std::out_of_range);
}

// The phases depend on each other: the turn needs the speed gained on the straight, and reversing
// starts only after the brake has brought the car to rest.
TEST_F(Field, ThrottleDrivesForwardSteerTurnsRightAndBrakeStops) {
    Drive(1.0f, 0.0f, 3.0f);
    EXPECT_GT(Pos().z, 5.0f);
    EXPECT_NEAR(Pos().x, 0.0f, 0.1f);
    EXPECT_GT(car->speed(), 15.0f);
    Drive(0.5f, 1.0f, 1.5f);
    EXPECT_GT(Pos().x, 1.0f) << "steering right bends the path toward +x";
    EXPECT_GT(car->WheelSteerAngle(0), 30.0f);
    // The first two fields of the override are throttle and brake, so this is full brake with no
    // throttle.
    car->SetInputOverride({0.0f, 1.0f, 0.0f, 0.0f});
    engine.Simulate(4.0f);
    EXPECT_NEAR(car->speed(), 0.0f, 0.5f);
    Drive(-1.0f, 0.0f, 2.0f);
    EXPECT_LT(car->speed(), -5.0f) << "negative throttle reverses";
    // Speed is signed, so the reverse limit is a lower bound. The extra 2 allows a small
    // overshoot.
    EXPECT_GE(car->speed(), -car->maxReverseSpeed - 2.0f);
}

TEST_F(Field, KeyboardDrivesTheEnabledCarOnly) {
    Input::SetKey("w", true);
    engine.Simulate(2.0f);
    EXPECT_GT(car->speed(), 10.0f);
    Input::SetKey("w", false);
    Input::SetKey("s", true);
    // Short enough that the car is still rolling forward, so the key acts as the brake. The same
    // key, held on, becomes reverse once the car has stopped.
    engine.Simulate(0.2f);
    EXPECT_EQ(car->input().brake, 1.0f) << "down brakes while rolling forward";
    engine.Simulate(4.0f);
    EXPECT_LT(car->speed(), -1.0f) << "and reverses once stopped";
    Input::Clear();

    car->SetEnabled(false);
    // The key stays down until the end of the test, so the car must respond to it again as soon as
    // it is enabled, without a new press.
    Input::SetKey("up", true);
    engine.Simulate(3.0f);
    EXPECT_NEAR(car->speed(), 0.0f, 0.5f) << "a disabled car is parked";
    EXPECT_TRUE(car->WheelGrounded(0)) << "but still stands on its wheels";
    car->SetEnabled(true);
    engine.Simulate(1.0f);
    EXPECT_GT(car->speed(), 5.0f);
}

namespace {
// Speed after driving flat out for `seconds` with the tuning `tune` applies.
template <class F> float SpeedAfter(float seconds, F tune) {
    Engine engine;
    CarController *car = nullptr;
    engine.Build([&] {
        auto *ground = GameObject::Create("ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        // The box is 1 high and centred at -0.5, which puts its top at y = 0. It reaches from z =
        // -1000 to 1000, so a car starting at -900 has 1900 of runway; 12 seconds at 60 uses at
        // most 720.
        ground->AddComponent<BoxCollider>()->SetSize({2000, 1, 2000});
        car = MakeCar("car", {0, 1.0f, -900});
        tune(*car);
    });
    // Lets the car drop from its starting height and settle on its wheels before the throttle
    // opens.
    engine.Simulate(0.5f);
    car->SetInputOverride({1.0f, 0.0f, 0.0f, 0.0f});
    engine.Simulate(seconds);
    return car->speed();
}
} // namespace

TEST(CarTuning, MoreTorqueAcceleratesHarder) {
    const float weak = SpeedAfter(2.0f, [](CarController &c) { c.maxEngineTorque = 300.0f; });
    const float strong = SpeedAfter(2.0f, [](CarController &c) { c.maxEngineTorque = 1200.0f; });
    EXPECT_GT(weak, 5.0f);
    EXPECT_GT(strong, weak * 2.0f);
    const float none = SpeedAfter(2.0f, [](CarController &c) { c.maxEngineTorque = 0.0f; });
    EXPECT_NEAR(none, 0.0f, 0.5f);
}

TEST(CarTuning, MaximumSpeedCapsTheCar) {
    for (float cap : {20.0f, 40.0f, 60.0f}) {
        const float v = SpeedAfter(12.0f, [&](CarController &c) {
            // High torque makes the cap the limiting factor, so the car gets within 4 of even the
            // highest one in 12 seconds.
            c.maxEngineTorque = 2000.0f;
            c.maxSpeed = cap;
        });
        EXPECT_GT(v, cap - 4.0f) << "cap " << cap;
        EXPECT_LE(v, cap) << "cap " << cap << ": the engine never pulls past it";
    }
}

TEST_F(Field, TuningChangesTakeEffectAtTheNextStep) {
    struct Case {
        DriveType type;
        float frontShare;
    };
    car->SetInputOverride({1.0f, 0.0f, 0.0f, 0.0f});
    for (const Case c : {Case{DriveType::FrontWheel, 1.0f}, Case{DriveType::RearWheel, 0.0f},
                         Case{DriveType::AllWheel, 0.5f}, Case{DriveType::Biased, 0.3f}}) {
        car->driveType = c.type;
        car->maxEngineTorque = 400.0f;
        // Steps the physics once, directly, so the forces read below come from the tuning just
        // set.
        PhysicsWorld::Get().FixedStep(0.02f);
        const float total = 400.0f * car->gearRatio / car->wheelRadius;
        for (int w = 0; w < 4; ++w) {
            // Wheels 0 and 1 are the front axle, 2 and 3 the rear, and each wheel gets half its
            // axle's share. With Biased at 0.3, a front wheel carries 0.15 of the total and a rear
            // wheel 0.35.
            const float share = w < 2 ? c.frontShare : 1.0f - c.frontShare;
            EXPECT_NEAR(car->WheelEngineForce(w), total * share / 2.0f, 1.0f)
                << "drive type " << static_cast<int>(c.type) << ", wheel " << w;
        }
    }
    car->maxEngineTorque = 300.0f; // as the gameplay's trigger tuning sets it
    car->maxSpeed = 40.0f;
    car->driveType = DriveType::AllWheel;
    PhysicsWorld::Get().FixedStep(0.02f);
    EXPECT_NEAR(car->WheelEngineForce(3), 300.0f * car->gearRatio / car->wheelRadius / 4.0f, 1.0f);
}

TEST_F(Field, EngineStaysSilentUntilTheGateOpens) {
    bool engineStarted = false;
    // The gate reads the local flag by reference, so changing the flag opens or closes it without
    // setting the hook again.
    VehicleHooks::engineSoundGate = [&] { return engineStarted; };
    engine.Build([&] { car = MakeCar("tractor", {10, 1, 0}); }); // a new level's car
    Drive(1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(car->engineSound().playing);
    EXPECT_EQ(car->engineSound().volume, 0.0f);
    engineStarted = true;
    engine.Step();
    EXPECT_TRUE(car->engineSound().playing);
    EXPECT_NEAR(car->engineSound().volume, 1.0f, 1e-4f) << "full throttle";
    EXPECT_GT(car->engineSound().pitch, 0.8f) << "rises with speed";

    car->engineAudio = false; // the level's completion turns it off
    engine.Step();
    EXPECT_FALSE(car->engineSound().playing);
    car->engineAudio = true;
    engine.Step();
    EXPECT_TRUE(car->engineSound().playing);
    engineStarted = false; // a closed gate leaves the sound as it stood: the routine does nothing
    // Releasing the throttle would show up as a change in volume if the sound were still being
    // updated.
    car->SetInputOverride({});
    engine.Simulate(0.5f);
    EXPECT_NEAR(car->engineSound().volume, 1.0f, 1e-4f);
    car->SetEnabled(false);
    EXPECT_FALSE(car->engineSound().playing) << "a disabled car is silent";
}

TEST_F(Field, SurvivesLeavingAndReenteringTheWorld) {
    Drive(1.0f, 0.0f, 1.0f);
    car->gameObject().SetActive(false);
    engine.Simulate(0.5f);
    EXPECT_FALSE(car->hasVehicle());
    EXPECT_EQ(car->WheelEngineForce(0), 0.0f);
    car->gameObject().SetActive(true);
    // A yaw of 90 degrees turns forward from +z to +x, so the drive that follows shows up in x,
    // starting from 20.
    VehicleSceneManager::PlaceVehicle(*car, {20, 1, 0}, Transform::Euler({0, 90, 0}));
    engine.Simulate(1.0f);
    EXPECT_TRUE(car->hasVehicle());
    Drive(1.0f, 0.0f, 2.0f);
    EXPECT_GT(Pos().x, 24.0f) << "placed facing +x and driven on";
    Destroy(car->GetComponent<Rigidbody>());
    engine.Simulate(0.2f);
    EXPECT_FALSE(car->hasVehicle());
    EXPECT_THROW(car->rigid(), MissingReference);
}

TEST_F(Field, DampingTwentyBringsTheCarToRest) {
    Drive(1.0f, 0.0f, 3.0f);
    // Without real speed to lose, the check after damping would prove nothing.
    ASSERT_GT(car->speed(), 15.0f);
    car->SetInputOverride({}); // coasting, as the game leaves it when it damps the car
    VehicleSceneManager::activePlayerVehicle->rigid().drag = 20.0f;
    engine.Simulate(1.0f);
    EXPECT_LT(std::fabs(car->speed()), 0.5f);
}
