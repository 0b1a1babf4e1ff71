// One physics step with a field of static trigger volumes (2 m apart) and one car driving
// through them, counting its entries. The cost should follow the pairs that change near the
// car, not the number of volumes in the field.
#include <cmath>

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/CarController.h"

namespace {

struct EntryCounter : fw::Behaviour {
    long long entries = 0;
    void OnTriggerEnter(fw::Collider &other) override { entries += other.CompareTag("lineR"); }
};

void PhysicsStep(benchmark::State &state) {
    const int volumes = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(volumes))));
    const float length = static_cast<float>(side) * 2.0f;
    fw::Engine engine;
    fw::CarController *car = nullptr;
    EntryCounter *counter = nullptr;
    engine.Build([&] {
        auto *ground = fw::GameObject::Create("ground");
        ground->transform().SetPosition({length / 2, -0.5f, length / 2});
        ground->AddComponent<fw::BoxCollider>()->SetSize({length + 40, 1, length + 40});
        for (int i = 0; i < volumes; ++i) {
            auto *v = fw::GameObject::Create("line");
            v->tag = "lineR";
            v->transform().SetPosition({static_cast<float>(i % side) * 2.0f + 1.0f, 0.5f,
                                        static_cast<float>(i / side) * 2.0f + 1.0f});
            auto *c = v->AddComponent<fw::BoxCollider>();
            c->SetTrigger(true);
        }
        auto *o = fw::GameObject::Create("tractor");
        o->transform().SetPosition({length / 2 + 1.0f, 1.0f, -5.0f});
        o->AddComponent<fw::Rigidbody>()->mass = 1200.0f;
        auto *body = o->AddComponent<fw::BoxCollider>();
        body->SetSize({1.8f, 0.6f, 4.0f});
        body->SetCenter({0, 0.3f, 0});
        car = o->AddComponent<fw::CarController>();
        car->maxSpeed = 40.0f;
        counter = o->AddComponent<EntryCounter>();
    });
    fw::PhysicsWorld &world = fw::PhysicsWorld::Get();
    car->SetInputOverride({1.0f, 0.0f, 0.0f, 0.0f});
    auto lap = [&] {
        // Back to the start of the field at the same speed, so it keeps crossing volumes.
        const glm::vec3 p = car->transform().position();
        if (p.z > length + 2.0f)
            car->transform().SetPosition({p.x, p.y, -3.0f});
    };
    for (int i = 0; i < 400; ++i) { // settle, reach speed, let the broadphase tidy its trees
        world.FixedStep(0.02f);
        lap();
    }
    const long long before = counter->entries;
    long long steps = 0;
    for (auto _ : state) {
        world.FixedStep(0.02f);
        lap();
        ++steps;
    }
    const double entries = static_cast<double>(counter->entries - before);
    state.counters["volumes"] = volumes;
    state.counters["entries"] = entries;
    state.counters["entries_per_100_steps"] =
        steps ? entries * 100.0 / static_cast<double>(steps) : 0;
    state.counters["km_h"] = car->speed();
}

} // namespace

BENCHMARK(PhysicsStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
