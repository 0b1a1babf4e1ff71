// The walk-in level on foot: the joystick, the farmer's walk and the parked-vehicle areas.
#include <cmath>

#include "ShippedGameplay.h"
#include "gameplay/CustomJoystick.h"
#include "gameplay/SimpleJoystickController.h"
#include "gameplay/TractorTrigger.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace {

// ---- joystick ---------------------------------------------------------------------------------

// Base centred at screen pixel (360, 240), 200 wide and 100 high, at canvas scale 1.
struct JoystickTest : GameplayTest {
    CustomJoystick *stick = nullptr;
    fw::RectTransform *knob = nullptr;

    void SetUp() override {
        GameplayTest::SetUp();
        engine.Build([&] {
            fw::GameObject *base = fw::GameObject::Create("JoystickBase");
            fw::RectTransform &r = fw::RectTransform::Of(*base);
            // The offset counts from (960, 540), the middle of the canvas: 960 - 600 = 360 and 540
            // - 300 = 240, the centre the pointer positions below are measured from.
            r.anchoredPosition = {-600.0f, -300.0f};
            r.sizeDelta = {200.0f, 100.0f};
            knob = &fw::RectTransform::Of(*fw::GameObject::Create("Knob", base));
            stick = base->AddComponent<CustomJoystick>();
            stick->background = &r;
            stick->handle = knob;
        });
        engine.Step();
    }
    // Fills in the position alone; the other fields of the event keep their defaults.
    static fw::PointerEventData At(glm::vec2 p) {
        fw::PointerEventData e;
        e.position = p;
        return e;
    }
};

TEST_F(JoystickTest, DeflectionIsThePointerOverHalfTheBase) {
    struct Case {
        glm::vec2 pointer;
        glm::vec2 vector;
    };
    // Expected vector: the pointer's offset from (360, 240) divided by (100, 50), then shortened
    // to length 1 if it is longer. The last case has offset (-300, 200), which gives (-3, 4),
    // length 5, and so (-0.6, 0.8). The corner (460, 290) gives (1, 1) and ends at the square root
    // of one half on both axes.
    const Case cases[] = {
        {{360.0f, 240.0f}, {0.0f, 0.0f}},  // centre
        {{410.0f, 240.0f}, {0.5f, 0.0f}},  // half way right
        {{360.0f, 215.0f}, {0.0f, -0.5f}}, // half way down: the height counts for y
        {{460.0f, 240.0f}, {1.0f, 0.0f}},  // on the rim
        {{760.0f, 240.0f}, {1.0f, 0.0f}},  // far beyond: stops at the rim
        {{460.0f, 290.0f}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {{60.0f, 440.0f}, {-0.6f, 0.8f}}, // (-3, 4) scaled onto the circle
    };
    for (const Case &c : cases) {
        fw::PointerEventData e = At(c.pointer);
        // Guard tells whether the handler ran to its end. A handler that fails gives false, as in
        // the test of a base without size.
        EXPECT_TRUE(fw::Engine::Guard("drag", [&] { stick->OnDrag(e); }));
        EXPECT_NEAR(stick->inputVector.x, c.vector.x, 1e-5f) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(stick->inputVector.y, c.vector.y, 1e-5f) << c.pointer.x << "," << c.pointer.y;
        // Scaling back to the circle may round a hair above 1, hence the small allowance.
        EXPECT_LE(glm::length(stick->inputVector), 1.0f + 1e-6f);
        // The knob is placed from the limited vector, not from the pointer, so it stays within the
        // base: (-0.6, 0.8) puts it at (-60, 40), since half the width is 100 and half the height
        // is 50.
        EXPECT_NEAR(knob->anchoredPosition.x, c.vector.x * 100.0f, 1e-3f);
        EXPECT_NEAR(knob->anchoredPosition.y, c.vector.y * 50.0f, 1e-3f);
        EXPECT_FLOAT_EQ(stick->Horizontal(), stick->inputVector.x);
        EXPECT_FLOAT_EQ(stick->Vertical(), stick->inputVector.y);
    }
}

TEST_F(JoystickTest, PressActsAsDragAndReleaseCentres) {
    // 25 pixels above the centre, over a half height of 50, is 0.5. No drag event is sent, so the
    // press alone has to set the vector.
    fw::PointerEventData e = At({360.0f, 265.0f});
    stick->OnPointerDown(e);
    EXPECT_NEAR(stick->inputVector.y, 0.5f, 1e-6f);
    // The event still holds the off-centre position. Release must ignore it and put both vector
    // and knob at exactly zero.
    stick->OnPointerUp(e);
    EXPECT_EQ(stick->inputVector, glm::vec2(0.0f));
    EXPECT_EQ(knob->anchoredPosition, glm::vec2(0.0f));
}

TEST_F(JoystickTest, ABaseWithoutSizeFailsTheEventInsteadOfDividingByZero) {
    // A value other than zero, so that a vector left alone can be told from one that was reset.
    stick->inputVector = {0.3f, 0.0f};
    // One side without length is enough to fail; the height is still valid.
    stick->background->sizeDelta = {0.0f, 100.0f};
    fw::PointerEventData e = At({400.0f, 240.0f});
    EXPECT_FALSE(fw::Engine::Guard("drag", [&] { stick->OnDrag(e); }));
    EXPECT_FLOAT_EQ(stick->inputVector.x, 0.3f);
    EXPECT_EQ(ErrorLines(), 1);
}

// ---- farmer ---------------------------------------------------------------------------------

struct FarmerTest : GameplayTest {
    CustomJoystick *stick = nullptr;
    SimpleJoystickController *walk = nullptr;
    fw::Rigidbody *body = nullptr;
    fw::Animator *anim = nullptr;
    fw::GameObject *view = nullptr;

    void SetUp() override {
        GameplayTest::SetUp();
        engine.Build([&] {
            // Has neither background nor handle. These tests write inputVector themselves and send
            // no pointer events.
            stick = fw::GameObject::Create("Joystick")->AddComponent<CustomJoystick>();
            view = fw::GameObject::Create("OrbitCamera");
            fw::GameObject *farmer = fw::GameObject::Create("Farmer");
            // Starts high up, because the walk tests expect a downward velocity and need the body
            // still in the air.
            farmer->transform().SetPosition({0.0f, 20.0f, 0.0f});
            body = farmer->AddComponent<fw::Rigidbody>();
            anim = farmer->AddComponent<fw::Animator>();
            anim->AddParameter("Speed");
            walk = farmer->AddComponent<SimpleJoystickController>();
            walk->joystick = stick;
            walk->animator = anim;
            walk->cameraTransform = view;
        });
        engine.Step();
    }
    // Sets the deflection directly and runs one frame, so the checks that follow see the effect of
    // a single frame. The deflection stays set, and a later Simulate keeps walking with it.
    void Push(glm::vec2 v) {
        stick->inputVector = v;
        engine.Step();
    }
};

TEST_F(FarmerTest, WalksAlongTheFlattenedViewAndKeepsFalling) {
    // The set-up never assigns rb; the controller has found the body on its own object.
    EXPECT_TRUE(walk->rb == body);
    // The camera looks along +x, tilted down 30 degrees.
    view->transform().SetRotation(fw::Quat::Euler(30.0f, 90.0f, 0.0f));
    // Lets a fall build up first, so that a walk which overwrote the vertical speed with zero
    // would be noticed.
    engine.Simulate(0.3f);
    const float falling = body->velocity().y;
    EXPECT_LT(falling, 0.0f);

    Push({0.0f, 1.0f});
    // Full deflection gives the whole default speed of 5. The tilt must not shorten it: a view
    // direction flattened but not brought back to length 1 would give 5 * cos 30, about 4.33.
    EXPECT_NEAR(body->velocity().x, 5.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-4f);
    EXPECT_LT(body->velocity().y, 0.0f);
    EXPECT_NEAR(anim->GetFloat("Speed"), 1.0f, 1e-5f);
    // Turned part of the way toward +x.
    const glm::quat target = fw::Quat::LookRotation({1.0f, 0.0f, 0.0f});
    // The farmer began facing +z, 90 degrees from the target. After one frame some of the turn is
    // done but not all of it, so the model neither snaps round nor stands still.
    const float left = fw::Quat::Angle(walk->transform().rotation(), target);
    EXPECT_GT(left, 1.0f);
    EXPECT_LT(left, 89.0f);
    engine.Simulate(1.0f);
    EXPECT_LT(fw::Quat::Angle(walk->transform().rotation(), target), 1.0f);

    // Half deflection at speed 2 gives 1 unit per second, while the animator receives 0.5: its
    // value does not include moveSpeed.
    walk->moveSpeed = 2.0f;
    Push({-0.5f, 0.0f}); // left of the view is +z
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().z, 1.0f, 1e-4f);
    EXPECT_NEAR(anim->GetFloat("Speed"), 0.5f, 1e-5f);
}

TEST_F(FarmerTest, ASmallDeflectionStopsAtOnceAndKeepsTheHeading) {
    Push({1.0f, 0.0f});
    engine.Simulate(0.5f);
    const glm::quat heading = walk->transform().rotation();
    // Walking needs a length above 0.1, so the threshold itself counts as standing still.
    Push({0.06f, 0.08f}); // length 0.1 exactly: not enough
    // Sideways speed drops to zero within the one frame, with no gliding, while the fall goes on.
    EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body->velocity().z, 0.0f);
    EXPECT_LT(body->velocity().y, 0.0f);
    // The animator is still told the small length, although the farmer does not walk.
    EXPECT_NEAR(anim->GetFloat("Speed"), 0.1f, 1e-5f);
    EXPECT_LT(fw::Quat::Angle(walk->transform().rotation(), heading), 1e-3f);
}

TEST_F(FarmerTest, ACameraLookingStraightDownOnlyLetsItSidestep) {
    // Looking straight down, the view's forward direction has no part left on the ground, so
    // pushing up gives no direction to walk in.
    view->transform().SetRotation(fw::Quat::Euler(90.0f, 0.0f, 0.0f));
    Push({0.0f, 1.0f});
    EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body->velocity().z, 0.0f);
    // The stick is fully pushed, yet the value is 0: the animator gets the length of the direction
    // on the ground, not the stick's deflection.
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 0.0f);
    // The forward half drops out again and the sideways half remains with length 1, hence the full
    // speed of 5.
    Push({1.0f, 1.0f});
    EXPECT_NEAR(body->velocity().x, 5.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-4f);
}

TEST_F(FarmerTest, WithoutAnimatorTheWalkStillHappensAndEachFrameReportsIt) {
    walk->animator = nullptr;
    Push({0.0f, 1.0f});
    // The velocity is set before the animator is reached, so the failure there does not stop the
    // walk.
    EXPECT_NEAR(body->velocity().z, 5.0f, 1e-4f);
    engine.Step();
    // One error from the frame inside Push and one from the extra frame: the script keeps running
    // after it fails.
    EXPECT_EQ(ErrorLines(), 2);
}

// ---- parked-vehicle areas -------------------------------------------------------------------

struct ParkedAreaTest : GameplayTest {
    GameplayScene s;
    fw::GameObject *driveBtn = nullptr;
    TractorTrigger *a = nullptr;
    TractorTrigger *b = nullptr;

    void SetUp() override {
        GameplayTest::SetUp();
        // Both values are static and belong to no scene, so they are set to a known start before
        // the scene is built.
        LevelSelection::LevelNo = 0;
        Garage::_index = 0;
        s = BuildGameplayScene(engine, [&](GameplayScene &sc) {
            driveBtn = Hidden("DriveBtn");
            sc.gp->DriveBtn = driveBtn;
            a = fw::GameObject::Create("AreaA")->AddComponent<TractorTrigger>();
            // The choice starts at 0, so entering A is a visible change to 1 and entering B
            // afterwards a visible change back.
            a->TrctorIndex = 1;
            b = fw::GameObject::Create("AreaB")->AddComponent<TractorTrigger>();
            b->TrctorIndex = 0;
        });
        engine.Step();
    }
};

TEST_F(ParkedAreaTest, OverlappingAreasChooseTheLastEnteredAndAnyExitHidesTheButton) {
    fw::Collider &farmer = Volume("Char");
    EXPECT_TRUE(Enter(*a, farmer));
    EXPECT_EQ(Garage::_index, 1);
    EXPECT_TRUE(driveBtn->activeSelf());
    // A has not been left yet, so the farmer is now in both areas; the later entry wins.
    EXPECT_TRUE(Enter(*b, farmer));
    EXPECT_EQ(Garage::_index, 0);
    EXPECT_TRUE(Exit(*a, farmer));
    EXPECT_FALSE(driveBtn->activeSelf()); // though the farmer still stands in B
    EXPECT_EQ(Garage::_index, 0);
    EXPECT_TRUE(Exit(*b, farmer));
    EXPECT_EQ(Garage::_index, 0); // leaving keeps the choice
    EXPECT_TRUE(Enter(*a, farmer));
    EXPECT_TRUE(driveBtn->activeSelf());
}

TEST_F(ParkedAreaTest, OnlyTheFarmerCounts) {
    // The tag must match exactly: even "char" with a small c is refused.
    for (const char *tag : {"char", "Player", "Untagged"}) {
        EXPECT_TRUE(Enter(*a, Volume(tag)));
        EXPECT_EQ(Garage::_index, 0) << tag;
        EXPECT_FALSE(driveBtn->activeSelf()) << tag;
    }
    // Shown by hand, so that an exit which wrongly hid it would be seen.
    driveBtn->SetActive(true);
    EXPECT_TRUE(Exit(*a, Volume("Untagged")));
    EXPECT_TRUE(driveBtn->activeSelf());
}

TEST_F(ParkedAreaTest, WithoutTheControllerOnlyTheChoiceChanges) {
    // Kept so that the static reference can be put back before the test ends.
    const fw::Ref<GamePlay> controller = GamePlay::Instance;
    GamePlay::Instance = nullptr;
    // The choice is stored before the controller is asked for its button, so the entry fails and
    // yet the index has become 1.
    EXPECT_FALSE(Enter(*a, Volume("Char")));
    EXPECT_EQ(Garage::_index, 1);
    // Leaving has to reach the button through the controller as well, and fails in the same way.
    EXPECT_FALSE(Exit(*a, Volume("Char")));
    GamePlay::Instance = controller;
    EXPECT_FALSE(driveBtn->activeSelf());
}

} // namespace
