/*
 * Backs a car up to a trailer and checks when they join, when they part, and how often the
 * trailerHitched hook runs. The fixture places both bodies and counts hook calls, and BackUp
 * reverses until the trailer reports a hitch or the step limit runs out. Tests then drive on,
 * detach, or remove a body and look at the trailer's state again.
 */
#include "VehicleFixture.h"
#include "platform/vehicle/Trailer.h"

using namespace fw;

namespace {

// A floating trailer 1.3 m short of the car's hitch; reversing the car 0.7 m brings them
// within the hitch distance.
struct Hitching : Field {
    Trailer *trailer = nullptr;
    HitchPoint *hitch = nullptr;
    int calls = 0;

    void SetUp() override {
        Field::SetUp();
        VehicleHooks::trailerHitched = [this] { ++calls; };
        // Read before building so the trailer gets the car's resting height. With gravity off it
        // stays level with the hitch, and the gap is purely along z: hitch at -2.2, hook at -6 +
        // 2.5 = -3.5.
        const float y = Pos().y;
        engine.Build([&] {
            auto *h = GameObject::Create("Hitch", &car->gameObject());
            h->transform().SetLocalPosition({0, 0.5f, -2.2f});
            hitch = h->AddComponent<HitchPoint>();
            auto *t = GameObject::Create("Trolley");
            t->transform().SetPosition({0, y, -6.0f});
            auto *rb = t->AddComponent<Rigidbody>();
            rb->mass = 300.0f;
            rb->useGravity = false;
            t->AddComponent<BoxCollider>()->SetSize({1.6f, 0.8f, 3.0f});
            trailer = t->AddComponent<Trailer>();
            trailer->hookPoint = {0, 0.5f, 2.5f};
        });
    }
    float Gap() const {
        return glm::length(trailer->HookWorldPosition() - hitch->transform().position());
    }
    void BackUp() {
        car->SetInputOverride({-0.3f, 0.0f, 0.0f, 0.0f});
        // The step limit keeps a hitch that never happens from hanging the test, so callers must
        // check hitched() themselves. The brake set afterwards stays on until the input is
        // replaced.
        for (int i = 0; i < 600 && !trailer->hitched(); ++i)
            engine.Step();
        car->SetInputOverride({0.0f, 1.0f, 0.0f, 0.0f});
    }
};

} // namespace

TEST_F(Hitching, JoinsWhenTheyMeetAndCallsTheHookOnce) {
    engine.Simulate(0.5f);
    EXPECT_FALSE(trailer->hitched());
    EXPECT_EQ(calls, 0);
    BackUp();
    ASSERT_TRUE(trailer->hitched());
    EXPECT_EQ(trailer->hitchedTo(), hitch);
    EXPECT_EQ(calls, 1);
    // Joining happens anywhere within the hitch distance, so the gap may still be that wide here.
    // Only after the drive must the joint have closed it.
    EXPECT_LE(Gap(), trailer->hitchDistance + 0.05f);

    Drive(1.0f, 0.0f, 3.0f);
    EXPECT_EQ(calls, 1) << "once per hitch";
    EXPECT_GT(trailer->transform().position().z, 0.0f) << "the trailer is pulled along";
    EXPECT_LT(Gap(), 0.1f) << "the joint holds hook and hitch together";
}

TEST_F(Hitching, HitchWithoutAHookSetStillCompletes) {
    VehicleHooks::trailerHitched = nullptr;
    BackUp();
    EXPECT_TRUE(trailer->hitched());
}

TEST_F(Hitching, AFailingHookDoesNotUndoTheHitch) {
    // The exception must not escape the engine step either, or BackUp would end the test early.
    VehicleHooks::trailerHitched = [] { throw MissingReference("missing reference to GamePlay"); };
    BackUp();
    EXPECT_TRUE(trailer->hitched());
}

TEST_F(Hitching, EachNewHitchCallsAgain) {
    BackUp();
    ASSERT_EQ(calls, 1);
    trailer->Detach();
    engine.Simulate(0.2f);
    EXPECT_FALSE(trailer->hitched()) << "a detached trailer does not hitch again where it stands";
    const glm::vec3 at = trailer->transform().position();
    trailer->transform().SetPosition(at + glm::vec3(0, 0, -3));
    // The trailer has to be seen out of reach before it comes back; only then does it hitch again.
    engine.Simulate(0.1f);
    trailer->transform().SetPosition(at);
    engine.Simulate(0.1f);
    EXPECT_TRUE(trailer->hitched());
    EXPECT_EQ(calls, 2);
}

TEST_F(Hitching, RefusedHitchCallsNothing) {
    Destroy(trailer->GetComponent<Rigidbody>());
    engine.Step();
    EXPECT_FALSE(trailer->HitchTo(*hitch));
    // Closes the 1.3 gap completely, so only the missing body can prevent the hitch, both here and
    // in the direct call above.
    trailer->transform().SetPosition(trailer->transform().position() + glm::vec3(0, 0, 1.3f));
    engine.Simulate(0.5f);
    EXPECT_FALSE(trailer->hitched());
    EXPECT_EQ(calls, 0);
}

TEST_F(Hitching, ABodyLeavingTheWorldEndsTheHitch) {
    BackUp();
    ASSERT_TRUE(trailer->hitched());
    car->gameObject().SetActive(false);
    engine.Simulate(0.2f);
    EXPECT_FALSE(trailer->hitched());
    EXPECT_EQ(trailer->hitchedTo(), nullptr);
    // Destroying the trailer after its hitch has ended must also go through the next step without
    // an exception.
    Destroy(&trailer->gameObject());
    engine.Step();
}
