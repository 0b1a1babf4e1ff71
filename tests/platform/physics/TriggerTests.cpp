/*
 * Drives boxes into, out of and around trigger volumes and compares the enter and exit lines that
 * the listening sides write. Crossing sets up the common scene of a car passing through one
 * volume; EndingOverlap reuses it with a table of ways to cut the overlap short, while the plain
 * tests build their own scenes for moved volumes, children, failing or destroying handlers, pauses
 * and scene changes. Where a list is compared whole, a report too many fails the test as surely as
 * a missing one. Events is declared before Engine, so it is destroyed after it.
 */
#include "PhysicsFixture.h"
#include <btBulletDynamicsCommon.h>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace fw;

namespace {

// A box crossing a unit volume at the origin at 5 m/s: inside from about 0.4 s to 0.8 s.
struct Crossing : ::testing::Test {
    Events ev; // outlives the engine, which may report while tearing down
    Engine engine;
    GameObject *volume = nullptr;
    GameObject *car = nullptr;
    void SetUp() override {
        engine.Build([&] {
            volume = Volume("volume", {0, 0, 0});
            volume->tag = "lineR";
            car = Mover("car", {-3, 0, 0}, {5, 0, 0});
            Listen(volume, ev);
            Listen(car, ev);
        });
    }
};

} // namespace

TEST_F(Crossing, EnterAndExitReportedOnceEachToBothSides) {
    // At 0.3 s the car's centre is at x = -1.5, half a metre short of touching; at 0.6 s it is at
    // 0, and at 2 s at 7, long clear of the volume.
    engine.Simulate(0.3f);
    EXPECT_TRUE(ev.empty());
    engine.Simulate(0.3f);
    EXPECT_EQ(ev, (Events{"volume: enter car", "car: enter volume"}));
    engine.Simulate(1.4f);
    EXPECT_EQ(ev, (Events{"volume: enter car", "car: enter volume", "volume: exit car",
                          "car: exit volume"}));
    EXPECT_EQ(PhysicsWorld::Get().touchingPairCount(), 0u);
}

TEST_F(Crossing, OtherColliderCarriesItsObjectsTag) {
    std::string seen;
    car->GetComponent<Hearing>()->onEnter = [&](Collider &other) { seen = other.gameObject().tag; };
    engine.Simulate(1.0f);
    EXPECT_EQ(seen, "lineR");
    EXPECT_TRUE(car->GetComponent<Hearing>() != nullptr);
}

TEST_F(Crossing, ReEnteringReportsAgain) {
    // Takes the car through to x = 7; at -5 m/s the next 2 s bring it back across the volume to
    // -3.
    engine.Simulate(2.0f);
    car->GetComponent<Rigidbody>()->SetVelocity({-5, 0, 0});
    engine.Simulate(2.0f);
    EXPECT_EQ(Count(ev, "car: enter volume"), 2);
    EXPECT_EQ(Count(ev, "car: exit volume"), 2);
    EXPECT_EQ(ev.back(), "car: exit volume");
}

TEST_F(Crossing, StandingStillInsideReportsNothingMore) {
    // Stopped at the volume's centre, so the overlap lasts; an enter is told once and not on every
    // step.
    engine.Simulate(0.6f);
    car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    engine.Simulate(3.0f);
    EXPECT_EQ(ev, (Events{"volume: enter car", "car: enter volume"}));
}

// Each way an overlap can end early: the other side hears one exit, the side that left hears
// nothing while it is inactive or gone, and coming back reports a new enter.
struct EndCase {
    const char *name;
    std::function<void(Crossing &)> end;
    std::function<void(Crossing &)> back; // nullptr: cannot come back
    Events heard;                         // after the overlap began
    // GoogleTest finds this by name lookup and prints the case's name in failures; without it the
    // parameter would appear as raw bytes.
    friend void PrintTo(const EndCase &c, std::ostream *os) { *os << c.name; }
};

class EndingOverlap : public Crossing, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndingOverlap, ReportsTheExitOnce) {
    engine.Simulate(0.55f);
    car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    ASSERT_EQ(ev.size(), 2u);
    // The two enters are dropped, so heard covers only what follows the end.
    ev.clear();
    GetParam().end(*this);
    engine.Simulate(0.5f);
    EXPECT_EQ(ev, GetParam().heard);
    // An EndCase built with nullptr holds an empty std::function, which tests false here.
    if (GetParam().back) {
        ev.clear();
        GetParam().back(*this);
        engine.Simulate(0.5f);
        EXPECT_EQ(ev, (Events{"volume: enter car", "car: enter volume"}));
    }
}

// Who hears the exit follows from who is still active: an object deactivated or destroyed hears
// nothing about its own leaving, but a disabled collider leaves its object and its Hearing active,
// so both sides are told. The closing lambda names the tests after the cases.
INSTANTIATE_TEST_SUITE_P(
    Physics, EndingOverlap,
    ::testing::Values(
        EndCase{"VolumeDeactivated",
                [](Crossing &t) { t.volume->SetActive(false); },
                [](Crossing &t) { t.volume->SetActive(true); },
                {"car: exit volume"}},
        EndCase{"CarDeactivated",
                [](Crossing &t) { t.car->SetActive(false); },
                [](Crossing &t) { t.car->SetActive(true); },
                {"volume: exit car"}},
        EndCase{"VolumeDestroyed",
                [](Crossing &t) { Destroy(t.volume); },
                nullptr,
                {"car: exit volume"}},
        EndCase{"CarDestroyed", [](Crossing &t) { Destroy(t.car); }, nullptr, {"volume: exit car"}},
        EndCase{"VolumeColliderDisabled",
                [](Crossing &t) { t.volume->GetComponent<BoxCollider>()->SetEnabled(false); },
                [](Crossing &t) { t.volume->GetComponent<BoxCollider>()->SetEnabled(true); },
                {"volume: exit car", "car: exit volume"}},
        EndCase{"CarParentDeactivated",
                [](Crossing &t) {
                    auto *holder = GameObject::Create("holder");
                    t.car->SetParent(holder);
                    // The car itself is never switched off; it becomes inactive through its
                    // parent, and that must end the overlap in the same way.
                    holder->SetActive(false);
                },
                [](Crossing &t) { t.car->parent()->SetActive(true); },
                {"volume: exit car"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Triggers, BetweenTwoMovingBodies) {
    Events ev;
    Engine engine;
    engine.Build([&] {
        // A kinematic area carried past a dynamic body, and a dynamic body driven into it.
        auto *area = Mover("area", {-4, 0, 0}, {}, true);
        area->GetComponent<BoxCollider>()->SetTrigger(true);
        area->GetComponent<BoxCollider>()->SetSize({2, 2, 2});
        auto *farmer = Mover("farmer", {4, 0, 0}, {-4, 0, 0});
        Listen(area, ev);
        Listen(farmer, ev);
    });
    auto *area = GameObject::Find("area");
    for (int i = 0; i < 60; ++i) {
        area->transform().Translate({0.05f, 0, 0});
        engine.Step();
    }
    EXPECT_EQ(Count(ev, "area: enter farmer"), 1);
    EXPECT_EQ(Count(ev, "farmer: enter area"), 1);
    // At 4 m/s the farmer travels 12 m more, clear through the 2 m wide area.
    engine.Simulate(3.0f);
    EXPECT_EQ(Count(ev, "farmer: exit area"), 1);
    EXPECT_EQ(Count(ev, "area: exit farmer"), 1);
}

TEST(Triggers, TriggerOnAChildReportsToTheRigidbodysObjectToo) {
    Events ev;
    Engine engine;
    GameObject *vehicle = nullptr;
    engine.Build([&] {
        Volume("field", {0, 0, 0}, {2, 2, 2});
        vehicle = Mover("vehicle", {-5, 0, 0}, {6, 0, 0});
        auto *sensor = GameObject::Create("sensor", vehicle);
        sensor->transform().SetLocalPosition({0, 0, 3}); // off to the side: misses the field
        auto *c = sensor->AddComponent<BoxCollider>();
        c->SetTrigger(true);
        Listen(vehicle, ev);
        Listen(sensor, ev);
    });
    engine.Simulate(2.0f);
    // The body crosses the field; the sensor three metres aside never does.
    EXPECT_EQ(Count(ev, "vehicle: enter field"), 1);
    EXPECT_EQ(Count(ev, "sensor: enter field"), 0);
    // Moves the path 3 m over: the sensor now crosses the field at z = 0, while the body, at z =
    // -3, passes outside the field's edge at -1. The velocity from before carries the vehicle on.
    vehicle->transform().SetPosition({-5, 0, -3});
    engine.Simulate(2.0f);
    EXPECT_EQ(Count(ev, "sensor: enter field"), 1);
    EXPECT_EQ(Count(ev, "vehicle: enter field"), 2)
        << "the sensor's enter also reaches its rigidbody";
}

TEST(Triggers, StaticVolumeMovedByCodeIsFound) {
    Events ev;
    Engine engine;
    GameObject *cube = nullptr, *group = nullptr;
    engine.Build([&] {
        auto *car = Mover("car", {0, 0, 0}, {});
        Listen(car, ev);
        group = GameObject::Create("group");
        group->transform().SetPosition({100, 0, 0});
        cube = Volume("cube", {0, 0, 50});
        Volume("lifted", {100, 0, 0})->SetParent(group);
    });
    engine.Simulate(0.2f);
    EXPECT_TRUE(ev.empty());
    // Unit boxes overlap below 1 m between centres, so 0.9 just reaches the car.
    cube->transform().SetPosition({0, 0, 0.9f});
    engine.Simulate(0.1f);
    EXPECT_EQ(ev, (Events{"car: enter cube"}));
    group->transform().SetPosition({0, 0, 0}); // moves its child volume onto the car
    engine.Simulate(0.1f);
    EXPECT_EQ(ev, (Events{"car: enter cube", "car: enter lifted"}));
    cube->transform().SetLocalScale({0.1f, 0.1f, 0.1f}); // shrinks away from the car
    // At a tenth of its size the cube reaches only 0.05 m from its centre, ending at z = 0.85,
    // beyond the car's side at 0.5.
    engine.Simulate(0.2f);
    EXPECT_EQ(ev.back(), "car: exit cube");
    // Hung under another object, it follows that object's moves.
    auto *holder = GameObject::Create("holder");
    holder->transform().SetPosition({0, 0, 40});
    cube->transform().SetLocalScale({1, 1, 1});
    // With false the local position is kept, so the cube jumps to z = 40 + 0.9. It is back at full
    // size too, but no frame runs in between, so no enter is heard.
    cube->SetParent(holder, false);
    engine.Simulate(0.1f);
    EXPECT_EQ(ev.back(), "car: exit cube");
    holder->transform().SetPosition({0, 0, 0});
    engine.Simulate(0.1f);
    EXPECT_EQ(ev.back(), "car: enter cube");
}

// Two volumes on one object: the one that stays keeps following the object's moves, whichever
// of them leaves the world.
TEST(Triggers, VolumeFollowsItsObjectAfterASiblingColliderLeaves) {
    // Either the first or the second collider is taken away, since following must not depend on
    // which one was added first.
    for (int leaving = 0; leaving < 2; ++leaving) {
        SCOPED_TRACE(leaving);
        Events ev;
        Engine engine;
        GameObject *post = nullptr;
        BoxCollider *parts[2] = {};
        engine.Build([&] {
            Listen(Mover("car", {0, 0, 0}, {}), ev);
            post = GameObject::Create("post");
            post->transform().SetPosition({0, 0, 50});
            for (auto *&c : parts) {
                c = post->AddComponent<BoxCollider>();
                c->SetTrigger(true);
            }
        });
        engine.Simulate(0.1f);
        EXPECT_EQ(PhysicsWorld::Get().staticColliderCount(), 2u);
        parts[leaving]->SetEnabled(false);
        EXPECT_EQ(PhysicsWorld::Get().staticColliderCount(), 1u);
        post->transform().SetPosition({0, 0, 0.9f});
        engine.Simulate(0.1f);
        EXPECT_EQ(ev, (Events{"car: enter post"}));
        post->transform().SetPosition({0, 0, 50});
        engine.Simulate(0.1f);
        EXPECT_EQ(ev.back(), "car: exit post");
    }
}

TEST(Triggers, ReportsMayDestroyEitherObject) {
    Events ev;
    Engine engine;
    GameObject *car = nullptr, *a = nullptr, *b = nullptr;
    engine.Build([&] {
        a = Volume("a", {0, 0, 0});
        b = Volume("b", {0, 0, 0}); // entered at the same step as a
        car = Mover("car", {-3, 0, 0}, {5, 0, 0});
        // Runs for both enters, so the car is destroyed twice over; Destroy waits for the end of
        // the frame, which keeps both objects usable for the second report.
        Listen(car, ev)->onEnter = [&](Collider &other) {
            Destroy(&other.gameObject());
            Destroy(car);
        };
        Listen(a, ev);
        Listen(b, ev);
    });
    engine.Simulate(2.0f);
    EXPECT_EQ(GameObject::Find("car"), nullptr);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    EXPECT_EQ(GameObject::Find("b"), nullptr) << "both enters arrive before the end of the frame";
    EXPECT_EQ(Count(ev, "car: enter a") + Count(ev, "car: enter b"), 2);
    EXPECT_EQ(PhysicsWorld::Get().touchingPairCount(), 0u);
}

TEST(Triggers, AFailingHandlerEndsOnlyItsOwnCall) {
    Events ev;
    Engine engine;
    Log::Clear();
    engine.Build([&] {
        auto *volume = Volume("volume", {0, 0, 0});
        // The volume is told before the car, so its exception would cost the car its report if it
        // were not caught around the single call.
        Listen(volume, ev)->onEnter = [](Collider &) { throw std::out_of_range("index 3"); };
        auto *car = Mover("car", {-3, 0, 0}, {5, 0, 0});
        Listen(car, ev);
    });
    engine.Simulate(1.0f);
    EXPECT_EQ(Count(ev, "car: enter volume"), 1);
    EXPECT_TRUE(Log::Contains("Hearing.OnTriggerEnter: index 3"));
}

TEST(Triggers, VolumesNeitherMeetEachOtherNorTheGround) {
    Events ev;
    Engine engine;
    engine.Build([&] {
        Wall("ground", {0, -0.5f, 0}, {100, 1, 100});
        // Unit volumes every 0.5 m at height 0.2 overlap their neighbours and reach 0.3 m into the
        // ground, so the silence comes from the rules and not from distance.
        for (int i = 0; i < 50; ++i)
            Listen(Volume("v" + std::to_string(i), {static_cast<float>(i) * 0.5f, 0.2f, 0}), ev);
    });
    engine.Simulate(0.5f);
    EXPECT_TRUE(ev.empty());
    EXPECT_EQ(PhysicsWorld::Get().staticColliderCount(), 51u);
    // Zero pairs here means such volumes are filtered out before Bullet keeps a pair for them, and
    // not merely left unreported.
    EXPECT_EQ(PhysicsWorld::Get()
                  .bulletWorld()
                  .getBroadphase()
                  ->getOverlappingPairCache()
                  ->getNumOverlappingPairs(),
              0);
}

TEST(Triggers, PausedTimeStepsNothing) {
    Events ev;
    Engine engine;
    engine.Build([&] {
        Volume("volume", {0, 0, 0});
        Listen(Mover("car", {-3, 0, 0}, {5, 0, 0}), ev);
    });
    Time::timeScale = 0.0f;
    engine.Simulate(2.0f);
    EXPECT_EQ(PhysicsWorld::Get().stepCount(), 0);
    EXPECT_FLOAT_EQ(GameObject::Find("car")->transform().position().x, -3.0f);
    Time::timeScale = 1.0f;
    // 0.6 s of running time brings the car from -3 to the centre, as if the pause had not been.
    engine.Simulate(0.6f);
    EXPECT_EQ(ev, (Events{"car: enter volume"}));
}

TEST(Triggers, SceneUnloadEndsOverlapsSilently) {
    Events ev;
    Engine engine;
    GameObject *farmer = nullptr;
    engine.RegisterScene("Field", 1, [&] { Volume("area", {0, 0, 0}); });
    engine.LoadSceneNow(1);
    farmer = Mover("farmer", {0, 0, 0}, {});
    Listen(farmer, ev);
    // Keeps the farmer across the load, while the area made by the scene's builder is replaced.
    DontDestroyOnLoad(farmer);
    engine.Simulate(0.1f);
    ASSERT_EQ(ev, (Events{"farmer: enter area"}));
    engine.LoadScene("Field");
    engine.Step();
    // Destroying one volume, as in VolumeDestroyed, tells the other side of an exit; unloading its
    // scene does not.
    EXPECT_EQ(ev, (Events{"farmer: enter area"})) << "no exit from a scene being torn down";
    engine.Simulate(0.1f);
    EXPECT_EQ(ev, (Events{"farmer: enter area", "farmer: enter area"})) << "the new scene's area";
}
