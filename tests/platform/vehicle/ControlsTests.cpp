/*
 * Checks how on-screen controls reach the car, how the chase camera trails it, and which car
 * counts as the player's. Pointer events change the state of a button or the wheel, and the car's
 * input shows the result after an engine step. UIControl stores the chosen mode in the shared
 * VehicleSettings and shows the matching set of steering controls. The camera and player-vehicle
 * tests need only the base Field fixture and build their extra objects themselves.
 */
#include "VehicleFixture.h"
#include "platform/engine/Time.h"
#include "platform/ui/PointerEventData.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/DrivingControls.h"

using namespace fw;

namespace {

// Gas and brake hang directly under the canvas, while left and right sit in their own group.
// Switching between touch buttons and steering wheel therefore swaps only the steering and leaves
// the pedals in place.
struct Controls : Field {
    DrivingButton *gas = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr;
    SteeringWheelControl *wheel = nullptr;
    UIControl *choice = nullptr;
    GameObject *buttons = nullptr, *wheelGroup = nullptr;

    void SetUp() override {
        // The base fixture comes first because it provides the engine and the car that the
        // controls act on.
        Field::SetUp();
        engine.Build([&] {
            auto *canvas = GameObject::Create("Canvas");
            buttons = GameObject::Create("TouchButtons", canvas);
            auto button = [&](const char *n, DrivingButton::Role role, GameObject *parent) {
                auto *b = GameObject::Create(n, parent)->AddComponent<DrivingButton>();
                b->role = role;
                return b;
            };
            gas = button("Gas", DrivingButton::Role::Gas, canvas);
            brake = button("Brake", DrivingButton::Role::Brake, canvas);
            left = button("Left", DrivingButton::Role::Left, buttons);
            right = button("Right", DrivingButton::Role::Right, buttons);
            wheelGroup = GameObject::Create("Wheel", canvas);
            wheel = wheelGroup->AddComponent<SteeringWheelControl>();
            choice = canvas->AddComponent<UIControl>();
            choice->touchControls = buttons;
            choice->steeringWheelControls = wheelGroup;
        });
        engine.Step();
    }
};

} // namespace

TEST_F(Controls, TouchButtonsDriveInTouchScreenMode) {
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_FALSE(wheelGroup->activeSelf()) << "the control choice shows the set in use";
    PointerEventData e;
    gas->OnPointerDown(e);
    // Both buttons stay held with no further events until each gets its own pointer up, so
    // throttle and steering act together.
    right->OnPointerDown(e);
    engine.Simulate(2.0f);
    EXPECT_EQ(car->input().throttle, 1.0f);
    EXPECT_EQ(car->input().steer, 1.0f);
    EXPECT_GT(Pos().x, 0.5f);
    right->OnPointerUp(e);
    left->OnPointerDown(e);
    engine.Step();
    EXPECT_EQ(car->input().steer, -1.0f);
    buttons->SetActive(false); // hidden buttons let go
    engine.Step();
    // The left button never received a pointer up; hiding its group alone is what releases the
    // steering.
    EXPECT_EQ(car->input().steer, 0.0f);
    // Gas is outside the hidden group, so it has been held all this time and needs its own
    // release.
    gas->OnPointerUp(e);
    brake->OnPointerDown(e);
    engine.Step();
    EXPECT_EQ(car->input().brake, 1.0f);
}

TEST_F(Controls, SteeringWheelModeSteersByDragAndSpringsBack) {
    choice->SteeringWheel();
    EXPECT_EQ(VehicleSettings::mobileController, MobileController::SteeringWheel);
    // The numeric values are pinned as well as the names: 2 for the steering wheel here and 0 for
    // the touch screen below. Reordering the enum would break these checks.
    EXPECT_EQ(static_cast<int>(VehicleSettings::mobileController), 2);
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_TRUE(wheelGroup->activeSelf());
    engine.Step();

    PointerEventData e;
    wheel->OnPointerDown(e);
    e.delta = {-180.0f, 0.0f}; // 135 wheel degrees of 270: half lock to the left
    wheel->OnDrag(e);
    engine.Step();
    EXPECT_NEAR(car->input().steer, -0.5f, 1e-4f);
    // At 0.75 degrees per unit of drag this asks for 7500 degrees, far beyond the 270 of full
    // lock, so the angle has to be clamped.
    wheel->Drag(-10000.0f);
    engine.Step();
    EXPECT_EQ(car->input().steer, -1.0f) << "the wheel stops at full lock";
    wheel->OnPointerUp(e);
    engine.Simulate(1.0f);
    // An exact comparison: the spring must land on zero, not merely approach it, or the car would
    // keep a slight pull.
    EXPECT_EQ(wheel->angle(), 0.0f);
    EXPECT_EQ(car->input().steer, 0.0f);

    right->Press(); // hidden with its set, and ignored in this mode anyway
    engine.Step();
    EXPECT_EQ(car->input().steer, 0.0f);

    choice->TouchScreen();
    EXPECT_EQ(static_cast<int>(VehicleSettings::mobileController), 0);
    // Pressed again now that the group is visible, since the press made while it was hidden had no
    // effect on steering.
    right->Press();
    engine.Step();
    EXPECT_EQ(car->input().steer, 1.0f);
}

TEST_F(Controls, ControlChoiceIsNotCalledByName) {
    EXPECT_EQ(choice->Methods().Find("SteeringWheel"), nullptr);
    // Moves away from the touch screen mode first; otherwise a call by name that did go through
    // would leave no visible change.
    choice->SteeringWheel();
    EXPECT_EQ(VehicleSettings::mobileController, MobileController::SteeringWheel);
    choice->Invoke("TouchScreen", 0.1f);
    // Runs past the 0.1 second delay, so a call that had been queued would have happened by now.
    engine.Simulate(0.2f);
    EXPECT_EQ(VehicleSettings::mobileController, MobileController::SteeringWheel)
        << "refused at the call";
}

TEST_F(Field, ChaseCameraFollowsThePlayersVehicleFromBehind) {
    ChaseCamera *cam = nullptr;
    engine.Build([&] {
        cam = GameObject::Create("RccCamera")->AddComponent<ChaseCamera>();
        cam->distance = 14.0f;
        cam->height = 5.0f;
    });
    engine.Step();
    // Works out the ideal spot afresh at each use, from the car's current pose: 14 behind it along
    // its forward axis and 5 above.
    auto expected = [&] { return Pos() - car->transform().forward() * 14.0f + glm::vec3(0, 5, 0); };
    EXPECT_LT(glm::length(cam->transform().position() - expected()), 0.2f) << "placed at once";

    Drive(1.0f, 0.0f, 2.0f);
    const float lag = glm::length(cam->transform().position() - expected());
    EXPECT_GT(lag, 0.2f) << "it trails a moving car smoothly";
    car->SetInputOverride({0.0f, 1.0f, 0.0f, 0.0f});
    // Once the car stands still the smoothing has time to close the gap, hence the tighter bound
    // of 0.1.
    engine.Simulate(4.0f);
    EXPECT_LT(glm::length(cam->transform().position() - expected()), 0.1f);
    // Both directions are unit vectors, so a dot product above 0.9 means they differ by less than
    // about 26 degrees.
    EXPECT_GT(glm::dot(cam->transform().forward(), car->transform().forward()), 0.9f)
        << "looking the car's way";

    cam->distance = 13.0f; // set mid-level by the sprayer attach
    cam->height = 3.5f;
    engine.Simulate(3.0f);
    // Measures only in the ground plane, because distance and height are separate settings; height
    // gets its own check.
    EXPECT_NEAR(glm::length(glm::vec2(cam->transform().position().x - Pos().x,
                                      cam->transform().position().z - Pos().z)),
                13.0f, 0.1f);
    EXPECT_NEAR(cam->transform().position().y - Pos().y, 3.5f, 0.1f);

    Time::timeScale = 0.0f;
    // Moving the car 30 sideways gives the camera a reason to move, so staying exactly in place
    // shows that the pause holds it.
    car->transform().SetPosition(Pos() + glm::vec3(30, 0, 0));
    const glm::vec3 held = cam->transform().position();
    engine.Simulate(0.5f);
    EXPECT_EQ(cam->transform().position(), held) << "paused";
    // The time scale is global, so it is put back rather than left at zero for whatever runs next.
    Time::timeScale = 1.0f;
}

TEST_F(Field, PlayerVehicleIsTheOneLastTakenEnabledOrPlaced) {
    CarController *other = nullptr;
    engine.Build([&] {
        other = MakeCar("other", {10, 1, 0});
        other->SetEnabled(false); // parked, as the scene leaves the cars not driven
    });
    EXPECT_EQ(VehicleSceneManager::activePlayerVehicle.get(), car);
    // The change of player vehicle shows at once, with no engine step in between.
    other->SetEnabled(true);
    EXPECT_EQ(VehicleSceneManager::activePlayerVehicle.get(), other);
    VehicleSceneManager::PlaceVehicle(*car, {0, 1, 30}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(VehicleSceneManager::activePlayerVehicle.get(), car);
    VehicleSceneManager::RegisterPlayerVehicle(other);
    EXPECT_EQ(VehicleSceneManager::activePlayerVehicle.get(), other);
    Destroy(&other->gameObject());
    engine.Step();
    // After the destroyed car is gone the reference tests as false, and going through it throws
    // instead of touching a dead object.
    EXPECT_FALSE(VehicleSceneManager::activePlayerVehicle);
    EXPECT_THROW(VehicleSceneManager::activePlayerVehicle->rigid(), MissingReference);
}
