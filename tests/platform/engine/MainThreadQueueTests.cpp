#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PendingWork.h"
#include "platform/engine/ThreadCheck.h"
#include "platform/engine/Time.h"

using namespace fw;

// Work posted from other threads runs on the main thread at the next frame, in posting order
// per thread; jobs in flight hold a headless frame back. Built and run under ThreadSanitizer in
// CI.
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
    for (auto &th : threads)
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

// A job on another thread that the game waits for lands on the frame after it was handed out,
// however long the thread takes: the frame waits for it first.
TEST(PendingWork, AHeadlessFrameWaitsForTheJobsInFlight) {
    Engine engine;
    std::vector<std::int64_t> landed; // main thread only
    std::vector<std::thread> workers;
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    for (int delayMs : {0, 50, 200}) {
        PendingJob job;
        workers.emplace_back([&landed, started, delayMs, job = std::move(job)]() mutable {
            started.wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs)); // a slow server
            Engine::PostToMainThread([&landed] { landed.push_back(Time::frameCount); });
            job.Done();
        });
    }
    EXPECT_EQ(pending_work::InFlight(), 3);
    go.set_value();
    engine.Step();
    EXPECT_EQ(landed, (std::vector<std::int64_t>{1, 1, 1}));
    EXPECT_EQ(pending_work::InFlight(), 0);
    for (auto &w : workers)
        w.join();
}

TEST(PendingWork, AJobEndsWhenItsOwnerDropsIt) {
    {
        PendingJob a;
        PendingJob b = std::move(a);
        EXPECT_EQ(pending_work::InFlight(), 1) << "moved, not doubled";
        PendingJob c;
        c = std::move(b);
        EXPECT_EQ(pending_work::InFlight(), 1);
    }
    EXPECT_EQ(pending_work::InFlight(), 0);
    EXPECT_TRUE(pending_work::WaitIdle(std::chrono::milliseconds(0)));
}

TEST(PendingWork, ARealTimeFrameDoesNotWaitAndAQuitEndsTheWait) {
    Engine engine;
    PendingJob stuck; // never done while the frames run
    engine.SetRealTime(true);
    engine.Step();
    EXPECT_EQ(Time::frameCount, 1);
    engine.SetRealTime(false);
    Application::Quit();
    engine.Step(); // would wait the 60 s safety bound without the quit
    EXPECT_EQ(Time::frameCount, 2);
}

// In debug and test builds the engine's entry points refuse other threads.
TEST(ThreadCheck, EngineEntryPointsOffTheMainThreadAreCaught) {
    Engine engine;
    static std::vector<std::string> caught; // written by the checking thread, read after join
    caught.clear();
    thread_check::SetHandler([](const char *where) { caught.push_back(where); });
    GameObject *o = GameObject::Create("o");
    EXPECT_TRUE(caught.empty()) << "the main thread passes";
    std::thread([o] {
        o->SetActive(false);
        (void)Log::Count();
        Engine::Get().LoadScene("none");
    }).join();
    thread_check::SetHandler(nullptr);
#ifdef FURROW_THREAD_CHECKS
    EXPECT_EQ(caught, (std::vector<std::string>{"GameObject::SetActive", "Log::Count",
                                                "SceneManager::LoadScene"}));
#else
    EXPECT_TRUE(caught.empty());
#endif
}
