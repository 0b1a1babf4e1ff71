#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/Engine.h"

using namespace fw;

// Work posted from other threads runs on the main thread at the next frame, in posting order
// per thread. Built and run under ThreadSanitizer in CI.
TEST(MainThreadQueue, WorkFromThreadsRunsOnMainThreadInOrder) {
    Engine engine;
    const auto mainId = std::this_thread::get_id();
    std::vector<int> seen; // touched only on the main thread
    bool allOnMain = true;
    constexpr int kThreads = 4, kPerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                Engine::PostToMainThread([&, t, i] {
                    allOnMain &= std::this_thread::get_id() == mainId;
                    seen.push_back(t * kPerThread + i);
                });
        });
    for (auto& th : threads)
        th.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs before the next frame";
    engine.Step();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_TRUE(allOnMain);
    std::vector<int> last(kThreads, -1);
    for (int v : seen) {
        int t = v / kPerThread;
        EXPECT_GT(v, last[t]);
        last[t] = v;
    }
}

TEST(MainThreadQueue, PostedWhileRunningWaitsForTheNextFrame) {
    Engine engine;
    int runs = 0;
    Engine::PostToMainThread([&] {
        ++runs;
        Engine::PostToMainThread([&] { ++runs; });
    });
    engine.Step();
    EXPECT_EQ(runs, 1);
    engine.Step();
    EXPECT_EQ(runs, 2);
}
