/*
 * Runs rigidbodies, colliders and rays through the physics world and compares the outcome with
 * figures worked out by hand. Scenes are set up inside engine.Build, mostly with the Wall, Mover
 * and Listen helpers; time then moves by Simulate, by Step, or by a direct FixedStep call where a
 * single step's effect matters. Collision reports are read from an Events list that is declared
 * before the Engine, so that it is destroyed after it. Settings written between frames, such as a
 * transform's position or isKinematic, are expected to reach the body when time next moves.
 */
#include <cmath>

#include "platform/engine/MathUtil.h"

#include "PhysicsFixture.h"

using namespace fw;

TEST(Collisions, ReportedOnceToBothSidesWithTheContact) {
    Events ev; // outlives the engine, which may report while tearing down
    Engine engine;
    Hearing *crate = nullptr, *ground = nullptr;
    engine.Build([&] {
        ground = Listen(Wall("ground", {0, -0.5f, 0}, {20, 1, 20}), ev);
        auto *o = Mover("crate", {0, 3, 0}, {});
        // Mover switches gravity off, and this crate has no starting velocity, so without this it
        // would hang at 3 m.
        o->GetComponent<Rigidbody>()->useGravity = true;
        crate = Listen(o, ev);
    });
    engine.Simulate(3.0f);
    // The crate rests on the ground for the remainder of the 3 s, yet the lasting contact adds no
    // further line.
    EXPECT_EQ(ev, (Events{"ground: hit crate", "crate: hit ground"}));
    ASSERT_EQ(crate->hits.size(), 1u);
    const Collision &c = crate->hits[0];
    EXPECT_EQ(&c.gameObject(), &ground->gameObject());
    EXPECT_EQ(c.rigidbody(), nullptr);
    // The velocity is the other object's relative to the listener: the crate's underside drops 2.5
    // m, reaching sqrt(2 * 9.81 * 2.5), about 7 m/s downward, so the ground moves at about +7 in y
    // as seen from it.
    EXPECT_GT(c.relativeVelocity.y, 5.0f) << "the ground rises toward a crate falling at ~7 m/s";
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "from the ground toward the crate";
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.15f) << "one step of a fast fall may sink in";
    EXPECT_EQ(ground->hits.at(0).rigidbody(), crate->GetComponent<Rigidbody>());
    // The same contact seen from the other side: the normal points toward the listener, so its
    // sign flips.
    EXPECT_NEAR(ground->hits.at(0).contacts.at(0).normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f) << "resting on the ground";
}

TEST(Collisions, BetweenTwoBodiesAndAfterABounceAgain) {
    Events ev;
    Engine engine;
    engine.Build([&] {
        Listen(Mover("left", {-3, 0, 0}, {4, 0, 0}), ev);
        Listen(Mover("right", {3, 0, 0}, {-4, 0, 0}), ev);
    });
    // The facing sides start 5 m apart and close at 8 m/s, so they meet after about 0.63 s.
    engine.Simulate(1.5f);
    EXPECT_EQ(Count(ev, "left: hit right"), 1);
    EXPECT_EQ(Count(ev, "right: hit left"), 1);
    // Push them together once more: a new contact is a new report.
    GameObject::Find("left")->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    GameObject::Find("right")->GetComponent<Rigidbody>()->SetVelocity({-4, 0, 0});
    engine.Simulate(1.5f);
    EXPECT_EQ(Count(ev, "left: hit right"), 2);
}

TEST(Collisions, KinematicAgainstStaticIsNoCollision) {
    Events ev;
    Engine engine;
    engine.Build([&] {
        Listen(Wall("wall", {0, 0, 0}, {1, 4, 4}), ev);
        Listen(Mover("door", {-3, 0, 0}, {}, true), ev);
    });
    auto *door = GameObject::Find("door");
    // 60 moves of 0.1 m carry the door from x = -3 to 3, straight through the wall, and neither
    // side reports it.
    for (int i = 0; i < 60; ++i) {
        door->transform().Translate({0.1f, 0, 0});
        engine.Step();
    }
    EXPECT_TRUE(ev.empty());
    EXPECT_NEAR(door->transform().position().x, 3.0f, 1e-4f)
        << "a kinematic body goes where it is put";
}

TEST(Bodies, KinematicCanBeSwitchedAtRunTime) {
    Engine engine;
    Rigidbody *rb = nullptr;
    engine.Build([&] {
        Wall("ground", {0, -0.5f, 0}, {50, 1, 50});
        auto *o = Mover("tractor", {0, 5, 0}, {}, true);
        rb = o->GetComponent<Rigidbody>();
        rb->useGravity = true;
    });
    Transform &t = rb->transform();
    engine.Simulate(1.0f);
    EXPECT_FLOAT_EQ(t.position().y, 5.0f) << "kinematic: gravity does not move it";

    t.SetPosition({10, 4, 0});
    engine.Simulate(0.1f);
    EXPECT_EQ(t.position(), glm::vec3(10, 4, 0)) << "kinematic: follows its transform";
    RaycastHit hit;
    // The ray finds the collider at the new place, so the physics world has taken up the move too:
    // centre 4 plus half the unit box gives the top at 4.5.
    ASSERT_TRUE(PhysicsWorld::Get().Raycast({10, 10, 0}, {0, -1, 0}, 20, &hit));
    EXPECT_EQ(&hit.collider->gameObject(), &rb->gameObject());
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-3f);

    rb->isKinematic = false;
    engine.Simulate(0.5f);
    EXPECT_LT(t.position().y, 3.5f) << "dynamic: falls";
    engine.Simulate(2.0f);
    EXPECT_NEAR(t.position().y, 0.5f, 0.05f);

    // Put in the air again, so that a body still dynamic would fall visibly in the next half
    // second.
    t.SetPosition({10, 6, 0});
    rb->isKinematic = true;
    engine.Simulate(0.5f);
    EXPECT_FLOAT_EQ(t.position().y, 6.0f) << "kinematic again: holds still";
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
}

TEST(Bodies, DragTwentyBringsTenMetresASecondToRestWithinASecond) {
    struct Case {
        float drag;
        // One step divides the velocity by 1 + drag * dt: drag 20 at 0.02 s gives 10 / 1.4, about
        // 7.14, where multiplying by 1 - drag * dt would give 6.
        float afterOneStep;
        float afterOneSecondBelow;
    };
    for (const Case c : {Case{20.0f, 10.0f / 1.4f, 0.001f}, Case{0.0f, 10.0f, 10.0001f},
                         Case{0.1f, 10.0f / 1.002f, 10.0f}}) {
        Engine engine;
        Rigidbody *rb = nullptr;
        engine.Build([&] {
            rb = Mover("body", {0, 0, 0}, {10, 0, 0})->GetComponent<Rigidbody>();
            rb->drag = c.drag;
        });
        PhysicsWorld::Get().FixedStep(0.02f);
        EXPECT_NEAR(rb->velocity().x, c.afterOneStep, 1e-4f) << "drag " << c.drag;
        engine.Simulate(0.98f);
        EXPECT_LT(rb->velocity().x, c.afterOneSecondBelow) << "drag " << c.drag;
    }
}

TEST(Bodies, TeleportKeepsVelocity) {
    Engine engine;
    Rigidbody *rb = nullptr;
    engine.Build([&] { rb = Mover("car", {0, 0, 0}, {2, 0, 0})->GetComponent<Rigidbody>(); });
    engine.Simulate(0.5f);
    rb->transform().SetPositionAndRotation({50, 1, 50}, Transform::Euler({0, 90, 0}));
    engine.Simulate(0.5f);
    // 2 m/s for 0.5 s adds 1 m along world x; the quarter turn does not turn the velocity.
    EXPECT_NEAR(rb->transform().position().x, 51.0f, 0.05f);
    EXPECT_NEAR(rb->transform().eulerAngles().y, 90.0f, 0.01f);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3f);
}

TEST(Bodies, ForcesGravityAndMass) {
    Engine engine;
    Rigidbody *light = nullptr, *heavy = nullptr, *falling = nullptr;
    engine.Build([&] {
        light = Mover("light", {0, 0, 0}, {})->GetComponent<Rigidbody>();
        heavy = Mover("heavy", {0, 0, 10}, {})->GetComponent<Rigidbody>();
        heavy->mass = 4.0f;
        falling = Mover("falling", {0, 0, 20}, {})->GetComponent<Rigidbody>();
        falling->useGravity = true;
    });
    for (int i = 0; i < 50; ++i) {
        // A force acts for one step and has to be added again before the next. Over 50 steps of
        // 0.02 s, 8 N brings a mass of 1 to 8 m/s and a mass of 4 to 2 m/s.
        light->AddForce({8, 0, 0});
        heavy->AddForce({8, 0, 0});
        PhysicsWorld::Get().FixedStep(0.02f);
    }
    EXPECT_NEAR(light->velocity().x, 8.0f, 1e-3f);
    EXPECT_NEAR(heavy->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    heavy->AddForce({0, 3, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(heavy->velocity().y, 3.0f, 1e-4f);
    // An impulse is divided by the mass, so 4 / 4 adds 1 to the 3 m/s above, while VelocityChange
    // ignores the mass. Both show in velocity() without a step in between.
    heavy->AddForce({0, 4, 0}, ForceMode::Impulse);
    EXPECT_NEAR(heavy->velocity().y, 4.0f, 1e-4f);
}

TEST(Bodies, CollidersJoinTheirRigidbodyWhateverTheOrder) {
    Events ev;
    Engine engine;
    Rigidbody *rb = nullptr;
    engine.Build([&] {
        Listen(Wall("ground", {0, -0.5f, 0}, {50, 1, 50}), ev);
        auto *o = GameObject::Create("cart");
        o->transform().SetPosition({0, 3, 0});
        o->AddComponent<BoxCollider>(); // before the rigidbody
        auto *wheel = GameObject::Create("wheel", o);
        wheel->transform().SetLocalPosition({0, -1, 0});
        wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
        // Added after both colliders, yet it takes over the box on its own object and the sphere
        // on the child.
        rb = o->AddComponent<Rigidbody>();
        Listen(o, ev);
    });
    EXPECT_EQ(GameObject::Find("cart")->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    EXPECT_EQ(GameObject::Find("wheel")->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
    EXPECT_EQ(PhysicsWorld::Get().staticColliderCount(), 1u);
    engine.Simulate(3.0f);
    // The sphere's centre is 1 m below the cart's and its radius is 0.5, so the cart comes to rest
    // at 1.5.
    EXPECT_NEAR(rb->transform().position().y, 1.5f, 0.1f) << "standing on the child sphere";
    // The child that touched is the collider reported; the rigidbody's object hears it too.
    EXPECT_EQ(ev, (Events{"ground: hit wheel", "cart: hit ground"}));

    Destroy(rb);
    // Destroy takes effect by the end of a frame, so the count is read after a step: the ground
    // plus the box and the sphere.
    engine.Step();
    EXPECT_EQ(PhysicsWorld::Get().staticColliderCount(), 3u) << "its colliders stay, as statics";
}

// Wheel rays are short and the ground slab is kilometres wide: the hit must still be exact, or
// a car on its springs bounces on a surface that seems to move by decimetres.
TEST(Bodies, RaysHitBoxesExactlyWhateverTheirSize) {
    struct Case {
        const char *what;
        glm::vec3 size;
        glm::quat rotation;
        glm::vec3 from, direction;
        float expectedY;
        glm::vec3 normal;
    };
    const glm::quat flat(1, 0, 0, 0);
    // Turning about y leaves the top face level, so the expected height stays 0.
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    const Case cases[] = {
        {"2 km slab, from above",
         {2000, 1, 2000},
         flat,
         {3.7f, 0.9f, -21.3f},
         {0, -1, 0},
         0.0f,
         {0, 1, 0}},
        {"2 km slab, turned",
         {2000, 1, 2000},
         turned,
         {40.2f, 0.85f, 17.9f},
         {0, -1, 0},
         0.0f,
         {0, 1, 0}},
        {"2 km slab, slanting ray",
         {2000, 1, 2000},
         flat,
         {0, 0.6f, 0},
         {0.3f, -1, 0.2f},
         0.0f,
         {0, 1, 0}},
        {"small box", {4, 1, 4}, flat, {0.3f, 2, 0.2f}, {0, -1, 0}, 0.0f, {0, 1, 0}},
    };
    for (const Case &c : cases) {
        Engine engine;
        engine.Build([&] {
            GameObject *g = GameObject::Create("ground");
            g->transform().SetPosition({0, -0.5f, 0});
            g->transform().SetRotation(c.rotation);
            g->AddComponent<BoxCollider>()->SetSize(c.size);
        });
        engine.Step();
        for (float dx : {0.0f, 0.37f, 1.13f}) {
            RaycastHit hit;
            ASSERT_TRUE(
                PhysicsWorld::Get().Raycast(c.from + glm::vec3(dx, 0, 0), c.direction, 5.0f, &hit))
                << c.what;
            EXPECT_NEAR(hit.point.y, c.expectedY, 1e-4f) << c.what << ", dx " << dx;
            EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-4f) << c.what;
            // Distance is in metres even when the direction is not of unit length, as with the
            // slanting ray.
            EXPECT_NEAR(hit.distance, glm::length(hit.point - (c.from + glm::vec3(dx, 0, 0))),
                        1e-4f)
                << c.what;
        }
    }
}

// Wheel rays take boxes in closed form; they must agree with Bullet's own ray test (which game
// raycasts use) on turned boxes, and leave other shapes to it.
TEST(Rays, SolidRayOnBoxesAgreesWithTheGeneralRayTest) {
    Engine engine;
    GameObject *tilted = nullptr;
    engine.Build([&] {
        tilted = Wall("tilted", {0, 0, 0}, {4, 1, 6});
        tilted->transform().SetRotation(Quat::Euler(20.0f, 35.0f, -10.0f));
        auto *ball = GameObject::Create("ball");
        ball->transform().SetPosition({10, 0, 0});
        ball->AddComponent<SphereCollider>();
    });
    engine.Step();
    PhysicsWorld &w = PhysicsWorld::Get();
    struct Ray {
        glm::vec3 from, to;
    };
    // The set includes a ray passing the box at z = 9, beyond its farthest corner at about 3.6 m,
    // and one starting inside it, 0.1 above the centre.
    const Ray rays[] = {
        {{0, 5, 0}, {0, -5, 0}},       {{0.5f, 5, 1}, {-0.3f, -5, 0.2f}},
        {{-6, 0.2f, 0}, {6, 0.2f, 0}}, {{1, 3, 2.5f}, {1, -3, 2.5f}},
        {{0, 5, 9}, {0, -5, 9}},       {{10, 5, 0}, {10, -5, 0}},
        {{9, 0, -5}, {9.2f, 0, 5}},    {{0, 0.1f, 0}, {0, 5, 0}},
    };
    for (const Ray &r : rays) {
        glm::vec3 point{}, normal{};
        float fraction = 1.0f;
        const btCollisionObject *hit = w.SolidRay(r.from, r.to, nullptr, point, normal, fraction);
        RaycastHit ref;
        const float len = glm::length(r.to - r.from);
        const bool refHit = w.Raycast(r.from, r.to - r.from, len, &ref);
        const std::string what = "ray from " + std::to_string(r.from.x) + "," +
                                 std::to_string(r.from.y) + "," + std::to_string(r.from.z);
        ASSERT_EQ(hit != nullptr, refHit) << what;
        if (!refHit)
            continue;
        EXPECT_NEAR(glm::length(point - ref.point), 0.0f, 0.02f) << what;
        EXPECT_NEAR(glm::dot(normal, ref.normal), 1.0f, 1e-3f) << what;
        // SolidRay reports a fraction of the ray, Raycast a length, so the fraction is scaled
        // first.
        EXPECT_NEAR(fraction * len, ref.distance, 0.02f) << what;
    }
}
