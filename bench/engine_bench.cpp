// Frame and sequence costs of the engine core.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace fw;

namespace {

struct Spinner : Behaviour {
    float angle = 0;
    void Update() override { angle += 90.0f * Time::deltaTime; }
};

struct Waiter : Behaviour {
    std::int64_t resumes = 0;
    Sequence Loop() {
        // Never finishes by itself, so the number of waiting sequences stays the same from frame
        // to frame while timing runs.
        for (;;) {
            ++resumes;
            co_await NextFrame();
        }
    }
};

} // namespace

// One frame of 1,000 objects, each with an Update.
static void BM_Frame1000Updates(benchmark::State &state) {
    Log::SetEcho(false);
    Engine engine;
    for (int i = 0; i < 1000; ++i)
        GameObject::Create("o" + std::to_string(i))->AddComponent<Spinner>();
    // Steps once before timing, so that work done only on the first frame is not measured.
    engine.Step();
    for (auto _ : state)
        engine.Step();
    // Must match the object count above: 50 iterations report 50 * 1000 = 50,000 updates.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000Updates);

// 10,000 sequences waiting and resuming every frame; items are resumes.
static void BM_SequenceResume10000(benchmark::State &state) {
    Log::SetEcho(false);
    Engine engine;
    std::vector<Waiter *> waiters;
    for (int i = 0; i < 100; ++i)
        waiters.push_back(GameObject::Create("w")->AddComponent<Waiter>());
    // Deals the sequences out in turn: waiter 0 gets i = 0, 100, 200 and so on, 100 in all, which
    // share its one resumes counter.
    for (int i = 0; i < 10000; ++i)
        waiters[i % 100]->StartSequence(waiters[i % 100]->Loop());
    engine.Step();
    for (auto _ : state)
        engine.Step();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SequenceResume10000);

BENCHMARK_MAIN();
